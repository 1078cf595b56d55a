/*
 * Fades the cover out in unscaled time, then tells the menu and switches its own node off.
 */
#include "presentation/menu/menu_intro.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/node.h"
#include "presentation/menu/menu_buttons.h"

void MenuIntro::update() {
    elapsed_ += platform::engine().time().unscaledDeltaTime();
    // After 0.2 of 0.8 seconds left is 0.75.
    const float left = seconds > 0 ? std::max(0.0f, 1 - elapsed_ / seconds) : 0;
    if (platform::Image* image = cover.get()) image->color.a = left;
    if (left > 0) return;
    if (MenuButtons* buttons = menu.get()) buttons->CheckIntroAsPlayed();
    node()->setActive(false);
}
