#pragma once
// The game's font (DejaVu Sans, which has Cyrillic) at any pixel size, opened on first use.
// Kerning is off so that a run of text is exactly as wide as its characters' advances.

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace platform::ui {

class Fonts {
  public:
    static Fonts& instance();
    ~Fonts();
    /// Null (after one logged error) when the font file cannot be found or opened.
    TTF_Font* get(int pixelSize);
    /// Horizontal advance of a character at a size, in pixels (cached).
    int advance(char32_t code, int pixelSize);
    int lineSkip(int pixelSize);
    int ascent(int pixelSize);
    /// Where the font file was found ("" when it was not).
    const std::string& path();

  private:
    Fonts() = default;
    struct Impl;
    Impl* impl();
    Impl* impl_ = nullptr;
};

}  // namespace platform::ui
