/*
 * Measures text through SDL_ttf, using a cache of open fonts keyed by file and whole-number size.
 * metrics and measure go through fontFor, which tries the wanted file and then the fallback, both
 * by way of openLocked; isFontUsable asks openLocked directly. These entry points lock the mutex
 * in the shared state and the helpers count on it being held, so a helper must not call an entry
 * point: the mutex is not recursive.
 */
#include "engine/render/TTFFont.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace engine {
namespace ttf {
namespace {

struct OpenFont {
    std::vector<unsigned char> bytes;  // SDL_ttf reads from them for the font's life
    TTF_Font* font = nullptr;
    ~OpenFont() {
        // A destructor's body runs before its members are destroyed, so the font closes while the
        // bytes it reads still exist.
        if (font) TTF_CloseFont(font);
    }
};

struct State {
    std::mutex mutex;
    std::map<std::pair<std::string, int>, std::unique_ptr<OpenFont>> fonts;  // nullptr entry = unusable
    std::set<std::string> reported;
    std::string fallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
};

State& state() {
    static State s;
    return s;
}

bool ensureInit() {
    if (TTF_WasInit()) return true;
    return TTF_Init() == 0;
}

TTF_Font* openLocked(const std::string& fontFile, int size) {
    State& s = state();
    auto key = std::make_pair(fontFile, size);
    auto it = s.fonts.find(key);
    // A stored null is a remembered failure: the file is not tried again at this size until
    // closeAll.
    if (it != s.fonts.end()) return it->second ? it->second->font : nullptr;
    std::unique_ptr<OpenFont> entry;
    if (ensureInit() && !fontFile.empty()) {
        auto candidate = std::make_unique<OpenFont>();
        candidate->bytes = FileUtils::getInstance()->getDataFromFile(fontFile);
        if (!candidate->bytes.empty()) {
            // The stream reads the vector's memory in place, and moving the owning pointer
            // afterwards does not move that memory. The 1 in the next call hands the stream to
            // SDL_ttf, which then closes it.
            SDL_RWops* rw = SDL_RWFromConstMem(candidate->bytes.data(), static_cast<int>(candidate->bytes.size()));
            candidate->font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
            if (candidate->font) entry = std::move(candidate);
        }
    }
    TTF_Font* font = entry ? entry->font : nullptr;
    s.fonts[key] = std::move(entry);
    return font;
}

// The font itself or the fallback; logs a missing font once per file.
TTF_Font* fontFor(const std::string& fontFile, float fontSize) {
    State& s = state();
    // Sizes from data files are clamped: 0, negative or absurd sizes still measure.
    float clamped = std::isfinite(fontSize) ? std::clamp(fontSize, 1.0f, 1024.0f) : 12.0f;
    // Rounding happens before the size becomes part of the key, so 11.6 and 12.2 share one font of
    // size 12. A size of 0.3 has already been raised to 1, and NaN or infinity replaced by 12.
    int size = static_cast<int>(std::lround(clamped));
    TTF_Font* font = openLocked(fontFile, size);
    if (font) return font;
    if (s.reported.insert(fontFile).second)
        log("Label: font \"%s\" cannot be opened; measuring with the fallback font", fontFile.c_str());
    return s.fallback.empty() ? nullptr : openLocked(s.fallback, size);
}

} // namespace

bool metrics(const std::string& fontFile, float fontSize, Metrics& out) {
    std::lock_guard<std::mutex> lock(state().mutex);
    out = Metrics();
    TTF_Font* font = fontFor(fontFile, fontSize);
    if (!font) return false;
    out.height = TTF_FontHeight(font);
    out.lineSkip = TTF_FontLineSkip(font);
    out.ascent = TTF_FontAscent(font);
    return true;
}

bool measure(const std::string& fontFile, float fontSize, const std::string& text, Size& out) {
    std::lock_guard<std::mutex> lock(state().mutex);
    out = Size();
    TTF_Font* font = fontFor(fontFile, fontSize);
    if (!font) return false;
    if (text.empty()) return true;
    int widest = 0, lines = 0;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int w = 0, h = 0;
        // An empty line, or one that SDL_ttf cannot measure, adds no width but still counts
        // towards the height.
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        ++lines;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // With a font height of 20 and a line skip of 24, "ab\n\ncd" has three lines and is 20 + 2 *
    // 24 = 68 high. A trailing newline counts as one more line.
    out = Size(float(widest), float(TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font)));
    return true;
}

bool isFontUsable(const std::string& fontFile) {
    std::lock_guard<std::mutex> lock(state().mutex);
    return openLocked(fontFile, 12) != nullptr;
}

void setFallbackFont(const std::string& fullPath) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().fallback = fullPath;
}

const std::string& getFallbackFont() { return state().fallback; }

void closeAll() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().fonts.clear();
    // Forgetting the reports lets a font that is still missing be logged once more.
    state().reported.clear();
}

} // namespace ttf
} // namespace engine
