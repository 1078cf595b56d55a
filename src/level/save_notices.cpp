/*
 * Queues notices about save files and shows them one after another on a tinted label. On each
 * update new notices are drained from saves::TakeNotices, logged and queued; once the previous
 * line's time is up, the oldest one is put on the label and flashed. buildSaveNotices creates the
 * label, its tint and this behaviour on one node and links them.
 */
#include "level/save_notices.h"

#include "core/common_log.h"
#include "level/save_text_keys.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_builder.h"
#include "presentation/hud_widgets.h"

namespace {

// Settings leaves the switch and shares the final return, so a value outside the enumeration still
// gets a key.
const texts::TextKey& kindKey(saves::SaveKind kind) {
    switch (kind) {
        case saves::SaveKind::Campaign:
            return save_text::kCampaign;
        case saves::SaveKind::CampaignDialogues:
            return save_text::kDialogues;
        case saves::SaveKind::Endless:
            return save_text::kEndless;
        case saves::SaveKind::General:
            return save_text::kGeneral;
        case saves::SaveKind::Settings:
            break;
    }
    return save_text::kSettings;
}

}  // namespace

std::string SaveNotices::Text(const saves::Notice& notice) {
    const texts::TextKey& head =
        notice.what == saves::Notice::What::Reset ? save_text::kReset : save_text::kWriteFailed;
    return texts::Text(head) + texts::Text(kindKey(notice.kind));
}

void SaveNotices::update() {
    for (const saves::Notice& n : saves::TakeNotices()) {
        Common::DebugLogWarning(Text(n));
        state_->queue.push_back(n);
    }
    // Real time keeps the notices moving while the time scale is 0.
    const double now = platform::engine().time().realTime();
    if (state_->queue.empty() || now < state_->shownUntil) return;
    // The text is built when the line is shown, so a queued notice takes the language in use by
    // then.
    const std::string text = Text(state_->queue.front());
    state_->queue.erase(state_->queue.begin());
    // With the default hold of 4 the next notice waits 6 seconds.
    state_->shownUntil = now + holdSeconds + 2;  // tinting in and out take a second each
    if (platform::TextLabel* l = label.get()) l->setText(text);
    if (UIColorTint* t = tint.get()) t->Flash(holdSeconds);
}

namespace level {

SaveNotices* buildSaveNotices(platform::Node* canvas) {
    platform::TextLabel* label =
        platform::ui::createLabel(canvas, "SaveNotice", "", {640, 560}, {900, 30}, 18,
                                  platform::TextAnchor::MiddleCenter, {0, 0});
    // The label must not catch pointer input meant for what lies beneath it.
    label->raycastTarget = false;
    label->color = {1, 0.75f, 0.3f, 0};
    auto* tint = label->node()->addBehaviour<UIColorTint>();
    tint->thisElement = label;
    tint->firstColor = {1, 0.75f, 0.3f, 0};
    tint->secondColor = {1, 0.75f, 0.3f, 1};
    auto* notices = label->node()->addBehaviour<SaveNotices>();
    notices->label = label;
    notices->tint = tint;
    return notices;
}

}  // namespace level
