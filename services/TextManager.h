#pragma once
// The game's localised texts: one text per key from "data/text.json", chosen for
// the device's country, with a per-country file beside it ("data/textTH.json").
// The country code comes from the settings store, or from the Java host the first
// time; only a code of two or three ASCII letters is ever used in a file path.

#include "engine/base/Value.h"

#include <map>
#include <string>

class TextManager {
public:
    static TextManager* getInstance();
    virtual ~TextManager() = default;

    void initWithFile(const std::string& path);
    std::string getValue(const std::string& key) const;
    void initWithValueMap(const engine::ValueMap& map);
    std::string getKey(const std::string& text) const;

    // The stored code (settings key "cocoi1546368undstry"); asks the host when it is
    // empty and stores the answer. A code that is not 2-3 ASCII letters reads as "".
    static std::string getCountryCode();
    static void setCountryCode(const std::string& code);
    static std::string getTextFontExtra() { return "TH"; }
    // Deciphers nothing; kept for callers of the old interface.
    static std::string decryptStringXX_TEA(const std::string& text, const std::string& key);

    static bool isUsableCountryCode(const std::string& code);

    // The per-country font rule of layout text widgets: for a stored code "TH", "IR"
    // or "JP", "fonts/arial.ttf" becomes "fonts/arialTH.ttf" when that file exists.
    // Answers the font file to use, or "" when the layout's font name should be used.
    static std::string resolveLayoutFont(const std::string& fontPath);
    // Installs the rule into the engine's layout loader (start-up does this once).
    static void installLayoutFontRule();

    static TextManager* ms_instance;

private:
    TextManager() = default;
    std::map<std::string, std::string> texts_;
};
