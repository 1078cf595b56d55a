#pragma once
// Answers a refused press where it happened: the notification banner says why in the player's
// language for a few seconds, clear of the cells around the refused one, and a red mark
// flashes over the cell. Both count real time, so
// they behave the same in slowed cruiser time and at full speed.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "cruiser/build/build_services.h"
#include "help/multi_lang.h"
#include "platform/behaviour.h"
#include "platform/clone.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"

class RefusalNotice : public platform::Cloneable<RefusalNotice>, public RefusalDisplay {
  public:
    std::string_view typeName() const override { return "RefusalNotice"; }

    /// The notification banner and its two-language text.
    platform::Ref<platform::RectTransform> banner;
    platform::Ref<MultiLangText> message;
    /// Where the banner stands while it shows, and where it waits off the screen.
    glm::vec2 shownPosition{0, 280};
    glm::vec2 hiddenPosition{0, -5000};
    /// The camera that shows the cells, and how far the square of check cells reaches from
    /// the refused cell (in cells, half its side): a banner that would hide that square moves
    /// low on the screen, its lower edge lowEdge banner units over the screen's bottom.
    platform::Ref<platform::Camera> camera;
    float cellsAround = 2.5f;
    float lowEdge = 160;
    /// The mark laid over the refused cell.
    platform::Ref<platform::SpriteRenderer> flash;
    glm::vec4 flashColor{1, 0.1f, 0.08f, 1};
    /// Real seconds the banner stays and the mark takes to fade.
    float showSeconds = 2.5f;
    float flashSeconds = 0.8f;
    /// The longest wire the wire tool lays, in cells; the text of a too long wire names it.
    float maxWireCells = 0;

    /// The last answer given, for scripts and tests to read.
    std::string lastText() const;
    bool bannerShown() const { return shownFor_ > 0; }

    void Refuse(Refusal why, Vector2Int cell) override;
    void RefuseMoney(std::int64_t price, Vector2Int cell) override;

    void awake() override;
    void update() override;
    void onDestroy() override;

  private:
    float shownFor_ = 0;
    float flashFor_ = 0;
    void show(const MLString& text, Vector2Int cell);
    void placeBanner(Vector2Int cell);
};

namespace build {
/// A text with every "{name}" replaced by value, in each language.
MLString Filled(MLString text, const std::string& name, const std::string& value);
}  // namespace build
