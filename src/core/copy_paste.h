/*
 * Passes clipboard text to and from the platform application, keeping no copy of its own.
 */
#pragma once
// The system clipboard as text.

#include <string>

#include "platform/application.h"

class CopyPaste {
  public:
    static std::string ClipBoard() { return platform::Application::clipboardText(); }
    static void SetClipBoard(const std::string& text) {
        platform::Application::setClipboardText(text);
    }
};
