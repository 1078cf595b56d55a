#pragma once
// What the game asks of the operating system: quitting, opening an address, the clipboard.

#include <optional>
#include <string>
#include <vector>

namespace platform {

class Application {
  public:
    /// Asks the runner to end after the current frame.
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void resetQuit() { quitRequested_ = false; }
    /// Opens the address in the system browser; false when the platform cannot.
    static bool OpenURL(const std::string& url);
    static std::string clipboardText();
    static void setClipboardText(const std::string& text);
    /// The user's preferred languages, most preferred first, as lower-case language codes
    /// ("ru", "en"); empty when the system names none.
    static std::vector<std::string> preferredLanguages();

    // A replay plays on another system: it answers with the recorded run's languages and
    // opens no browser.
    static void pinPreferredLanguages(std::optional<std::vector<std::string>> languages) {
        pinnedLanguages_ = std::move(languages);
    }
    static void setOpensUrls(bool opens) { opensUrls_ = opens; }

  private:
    static inline bool quitRequested_ = false;
    static inline std::optional<std::vector<std::string>> pinnedLanguages_;
    static inline bool opensUrls_ = true;
};

}  // namespace platform
