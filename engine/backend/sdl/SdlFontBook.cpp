/*
 * Finds a font for a piece of text by turning the requested name into a file, opening it at the
 * wanted size, and changing to a Japanese fallback when glyphs are missing. Results of both the
 * name lookup and the opening are cached, failures included, so drawing the same text each frame
 * costs no new search. The fonts handed out stay owned by this object and are closed with it.
 */
#include "engine/backend/sdl/SdlFontBook.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <sys/stat.h>

#include <cctype>

#include "engine/base/Log.h"

namespace engine {

SdlFontBook::SdlFontBook() {
    if (!TTF_WasInit() && TTF_Init() != 0) ENGINE_LOG("SDL_ttf: %s", TTF_GetError());
}

SdlFontBook::~SdlFontBook() {
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

#ifdef __EMSCRIPTEN__
// No fontconfig in the browser: the page provides one Latin and one Japanese face at fixed
// paths, and a request for Japanese (the fallback asks ":lang=ja") gets the latter.
std::string SdlFontBook::resolveSystemFont(const std::string& pattern) {
    return pattern.find("lang=ja") != std::string::npos ? kWebJapaneseFont : kWebSansFont;
}
#else
std::string SdlFontBook::resolveSystemFont(const std::string& pattern) {
    std::string out;
    FcConfig* cfg = FcInitLoadConfigAndFonts();
    if (!cfg) return out;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (pat) {
        // The configured rules and the defaults have to be filled into the pattern before
        // FcFontMatch can choose well.
        FcConfigSubstitute(cfg, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcPattern* match = FcFontMatch(cfg, pat, &res);
        if (match) {
            FcChar8* file = nullptr;
            // The file string belongs to the match, so it is copied before the pattern is
            // destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                out = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    FcConfigDestroy(cfg);
    return out;
}
#endif

TTF_Font* SdlFontBook::open(const std::string& file, int px) {
    auto key = std::make_pair(file, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), px);
    if (!f && failed_.insert(file).second) ENGINE_LOG("Font: cannot open %s: %s", file.c_str(), TTF_GetError());
    // A null result is stored as well, so a file that does not open is not tried again at this
    // size.
    fonts_[key] = f;
    return f;
}

bool SdlFontBook::covers(TTF_Font* f, const std::string& text) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text.c_str());
    size_t i = 0, n = text.size();
    while (i < n) {
        // Decodes one UTF-8 character. The bytes E3 81 82 start as 3, become 0xC1 and end as
        // 0x3042. A sequence cut off by the end of the text stops at the last byte.
        uint32_t cp = s[i];
        size_t len = 1;
        if (cp >= 0xF0) { cp &= 0x07; len = 4; }
        else if (cp >= 0xE0) { cp &= 0x0F; len = 3; }
        else if (cp >= 0xC0) { cp &= 0x1F; len = 2; }
        for (size_t k = 1; k < len && i + k < n; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        i += len;
        // Line breaks and other control characters have no glyph, and would otherwise force the
        // fallback for any text of several lines.
        if (cp < 0x20) continue;
        if (!TTF_GlyphIsProvided32(f, cp)) return false;
    }
    return true;
}

namespace {

// A name of a font file (the game's own fonts), as opposed to a system font name.
bool namesFontFile(const std::string& font) {
    if (font.find('/') != std::string::npos) return true;
    const size_t dot = font.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::string ext = font.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

}  // namespace

TTF_Font* SdlFontBook::fontFor(const std::string& font, int px, const std::string& text) {
    if (px < 1) px = 1;
    std::string file;
    struct stat st {};
    const bool gameFont = namesFontFile(font);
    bool missing = false;
    // Only an absolute path that exists is used as it stands. Other names, relative file names
    // included, go through the system lookup, once per name.
    if (!font.empty() && font.front() == '/' && stat(font.c_str(), &st) == 0) {
        file = font;
    } else {
        // A font file that is not there: fontconfig answers with some system font.
        missing = gameFont;
        auto it = resolved_.find(font);
        if (it == resolved_.end()) it = resolved_.emplace(font, resolveSystemFont(font.empty() ? "sans" : font)).first;
        file = it->second;
    }
    TTF_Font* f = file.empty() ? nullptr : open(file, px);
    TTF_Font* chosen = f;
    std::string chosenFile = file;
    if (!f || !covers(f, text)) {
        if (fallback_.empty()) fallback_ = resolveSystemFont(":lang=ja");
        // If the fallback does not open, the first font stays chosen even though it lacks glyphs.
        // The fallback itself is not checked against the text.
        if (TTF_Font* fb = fallback_.empty() ? nullptr : open(fallback_, px)) {
            chosen = fb;
            chosenFile = fallback_;
        }
    }
    // The text then looks unlike the game: say so once per font asked for.
    if (gameFont && (missing || !f) && substituted_.insert(font).second) {
        ENGINE_LOG("Font: the game's font %s cannot be opened; drawing with the system font %s instead",
                   font.c_str(), chosen ? chosenFile.c_str() : "(none found)");
    }
    return chosen;
}

}  // namespace engine
