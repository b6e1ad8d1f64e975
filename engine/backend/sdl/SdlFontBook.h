#pragma once
// Fonts for the SDL renderer: opens TTF/OTF files by path, resolves system
// font names with fontconfig, and falls back to a font that covers Japanese
// when the chosen one lacks glyphs of a text. A game font file that cannot be opened is
// replaced by a system font, logged once per font.
#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>

namespace engine {

class SdlFontBook {
public:
    SdlFontBook();
    ~SdlFontBook();
    // A font able to draw `text` at `pixelSize`; nullptr if no font at all is found.
    TTF_Font* fontFor(const std::string& font, int pixelSize, const std::string& text);
    // File that fontconfig picks for a pattern such as "IPAGothic" or ":lang=ja".
    static std::string resolveSystemFont(const std::string& pattern);
    // Where the browser build finds its two system faces (the page links them there).
    static constexpr const char* kWebSansFont = "/system-fonts/sans";
    static constexpr const char* kWebJapaneseFont = "/system-fonts/ja";

private:
    TTF_Font* open(const std::string& file, int pixelSize);
    static bool covers(TTF_Font* f, const std::string& text);
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, std::string> resolved_;
    std::string fallback_;
    // Game fonts already reported as replaced by a system font, and files that did not open
    // (reported once, whatever the size).
    std::set<std::string> substituted_;
    std::set<std::string> failed_;
};

}  // namespace engine
