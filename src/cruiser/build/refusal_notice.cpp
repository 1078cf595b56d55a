#include "cruiser/build/refusal_notice.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "core/common_grid.h"
#include "core/services/service.h"
#include "cruiser/build/build_text_keys.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/node.h"

namespace build {

MLString Filled(MLString text, const std::string& name, const std::string& value) {
    const std::string mark = "{" + name + "}";
    for (std::string& t : text.textInLangs) {
        for (auto at = t.find(mark); at != std::string::npos; at = t.find(mark, at + value.size()))
            t.replace(at, mark.size(), value);
    }
    return text;
}

}  // namespace build

namespace {

const texts::TextKey& keyOf(Refusal why) {
    using namespace build::text;
    switch (why) {
        case Refusal::CellTaken:
            return kCellTaken;
        case Refusal::NothingToTouch:
            return kNothingToTouch;
        case Refusal::NeighbourMissing:
            return kNeighbourMissing;
        case Refusal::TooLittleMoney:
            return kTooLittleMoney;
        case Refusal::CoreNotForSale:
            return kCoreNotForSale;
        case Refusal::NoEnergyNode:
            return kNoEnergyNode;
        case Refusal::WireSameBlock:
            return kWireSameBlock;
        case Refusal::WireAlreadyJoined:
            return kWireAlreadyJoined;
        case Refusal::WireTooLong:
            return kWireTooLong;
    }
    return kCellTaken;
}

}  // namespace

void RefusalNotice::awake() {
    if (platform::RectTransform* shown = banner.get()) shown->setAnchoredPosition(hiddenPosition);
    if (platform::SpriteRenderer* mark = flash.get()) mark->node()->setActive(false);
}

void RefusalNotice::onDestroy() {
    services::Service<RefusalDisplay>::uninstall(*this);
}

std::string RefusalNotice::lastText() const {
    const MultiLangText* text = message.get();
    const platform::TextLabel* label = text ? text->thisText.get() : nullptr;
    return label ? label->text() : std::string{};
}

void RefusalNotice::Refuse(Refusal why, Vector2Int cell) {
    MLString text = texts::Get(keyOf(why));
    if (why == Refusal::WireTooLong) {
        const long cells = std::lround(maxWireCells);
        text = build::Filled(std::move(text), "length", std::to_string(cells));
    }
    show(text, cell);
}

void RefusalNotice::RefuseMoney(std::int64_t price, Vector2Int cell) {
    show(build::Filled(texts::Get(build::text::kTooLittleMoney), "price", std::to_string(price)),
         cell);
}

void RefusalNotice::show(const MLString& text, Vector2Int cell) {
    // The log file keeps what the player was told, in English, for bug reports; the banner
    // is the player's, so the console line stays out of it.
    platform::Log::info("Refused: " + text.textInLangs[static_cast<std::size_t>(Language::Eng)]);
    if (MultiLangText* shown = message.get()) {
        shown->textInLanguages = text.textInLangs;
        shown->startStep();
    }
    placeBanner(cell);
    shownFor_ = showSeconds;
    if (platform::SpriteRenderer* mark = flash.get()) {
        const glm::vec3 centre = Common::CellToWorld(cell);
        platform::Node* node = mark->node();
        node->setActive(true);
        node->setPosition({centre.x, centre.y, node->position().z});
        mark->color = flashColor;
        flashFor_ = flashSeconds;
    }
}

void RefusalNotice::placeBanner(Vector2Int cell) {
    platform::RectTransform* shown = banner.get();
    if (!shown) return;
    shown->setAnchoredPosition(shownPosition);
    // It answers the press just made: drawn over the rest of the HUD, a dialogue box included.
    shown->node()->setAsLastSibling();
    const platform::Camera* cam = camera.get();
    if (!cam || shown->sizeDelta().y <= 0) return;
    // The square of check cells on the screen, in pixels, like the banner's corners.
    const glm::vec3 centre = Common::CellToWorld(cell);
    const glm::vec3 reach(core::gridGeometry().cellSize * cellsAround, 0);
    const glm::vec3 a = cam->WorldToScreenPoint(centre - reach);
    const glm::vec3 b = cam->WorldToScreenPoint(centre + reach);
    const glm::vec2 cellsLo = glm::min(glm::vec2(a), glm::vec2(b));
    const glm::vec2 cellsHi = glm::max(glm::vec2(a), glm::vec2(b));
    const auto corners = shown->worldCorners();
    const glm::vec2 lo(corners[0]);
    const glm::vec2 hi(corners[2]);
    const auto hides = [&](float down) {
        return hi.x > cellsLo.x && lo.x < cellsHi.x && hi.y - down > cellsLo.y &&
               lo.y - down < cellsHi.y;
    };
    if (!hides(0)) return;
    // The player is building high on the screen: the banner goes low, above the build bar,
    // unless the cells reach down there too.
    const float pixelsPerUnit = (hi.y - lo.y) / shown->sizeDelta().y;
    const float down = lo.y - lowEdge * pixelsPerUnit;
    if (down <= 0 || hides(down)) return;
    shown->setAnchoredPosition(shownPosition - glm::vec2(0, down / pixelsPerUnit));
}

void RefusalNotice::update() {
    const float dt = platform::engine().time().unscaledDeltaTime();
    if (shownFor_ > 0) {
        shownFor_ -= dt;
        if (shownFor_ <= 0) {
            shownFor_ = 0;
            if (platform::RectTransform* shown = banner.get())
                shown->setAnchoredPosition(hiddenPosition);
        }
    }
    platform::SpriteRenderer* mark = flash.get();
    if (!mark || flashFor_ <= 0) return;
    flashFor_ -= dt;
    if (flashFor_ <= 0) {
        flashFor_ = 0;
        mark->node()->setActive(false);
        return;
    }
    // Two quick blinks while it fades.
    const float t = flashFor_ / std::max(flashSeconds, 1e-3f);
    const float blink = 0.55f + 0.45f * std::cos(t * 4 * 3.14159265f);
    mark->color = {flashColor.r, flashColor.g, flashColor.b, flashColor.a * t * blink};
}
