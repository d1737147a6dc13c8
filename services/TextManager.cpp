/*
 * Builds a table from text key to localised text and picks font files to suit the stored country.
 * initWithFile gets the country code, reads the base file and then the country file, and stores
 * one final text per key in texts_, which getValue and getKey search. A code set later therefore
 * changes the texts only when initWithFile runs again, whereas resolveLayoutFont reads the stored
 * code at each call.
 */
#include "services/TextManager.h"

#include "engine/layout/LayoutLoader.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Text.h"
#include "platform/KvPlatform.h"
#include "platform/Kvlog.h"
#include "services/JsonUtils.h"

namespace {
const char* const kCountryKey = "cocoi1546368undstry";

// The country member's text when it is a non-empty text.
bool countryText(const engine::Value& entry, const std::string& code, std::string& out) {
    if (code.empty() || entry.getType() != engine::Value::Type::MAP) return false;
    const engine::ValueMap& members = entry.asValueMap();
    auto it = members.find(code);
    if (it == members.end()) return false;
    std::string text = it->second.asString();
    if (text.empty()) return false;
    out = std::move(text);
    return true;
}

std::string memberText(const engine::Value& entry, const char* member) {
    if (entry.getType() != engine::Value::Type::MAP) return std::string();
    const engine::ValueMap& members = entry.asValueMap();
    auto it = members.find(member);
    return it == members.end() ? std::string() : it->second.asString();
}
} // namespace

TextManager* TextManager::ms_instance = nullptr;

TextManager* TextManager::getInstance() {
    if (!ms_instance) ms_instance = new TextManager();
    return ms_instance;
}

bool TextManager::isUsableCountryCode(const std::string& code) {
    if (code.size() < 2 || code.size() > 3) return false;
    // Plain ranges keep the test independent of the locale and shut out "/" and ".", so the code
    // can only lengthen a file name.
    for (char c : code) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

std::string TextManager::getCountryCode() {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    std::string code = store->getStringForKey(kCountryKey, "");
    if (!isUsableCountryCode(code)) {
        code = KvPlatform::getInstance()->getCountryCode();
        // The host's answer is stored even when unusable; the check then fails again on the next
        // call and the host is asked once more.
        store->setStringForKey(kCountryKey, code);
    }
    return isUsableCountryCode(code) ? code : std::string();
}

// Stored unchecked; getCountryCode tests it when reading.
void TextManager::setCountryCode(const std::string& code) {
    engine::SettingsStore::getInstance()->setStringForKey(kCountryKey, code);
}

void TextManager::initWithFile(const std::string& path) {
    const std::string code = getCountryCode();
    const engine::ValueMap base = JsonUtils::getValueMapFromJsonFile(path);

    // Cuts the five characters of ".json": "data/text.json" with code "TH" becomes
    // "data/textTH.json". With an empty code the path is the base file again, whose second pass
    // changes nothing because countryText refuses an empty code.
    const std::string stem = path.size() >= 5 ? path.substr(0, path.size() - 5) : std::string();
    const std::string countryPath = stem + code + ".json";
    Kvlog::i("%s", countryPath.c_str());
    engine::ValueMap country;
    if (engine::FileUtils::getInstance()->isFileExist(countryPath)) {
        country = JsonUtils::getValueMapFromJsonFile(countryPath);
    }

    // The country's own text wins over "value". Keys from earlier loads stay unless they are
    // overwritten here.
    for (const auto& [key, entry] : base) {
        std::string text;
        texts_[key] = countryText(entry, code, text) ? text : memberText(entry, "value");
    }
    // Runs second so that the country file overrides the base; an entry without text for the code
    // leaves the base text in place, and new keys are added.
    for (const auto& [key, entry] : country) {
        std::string text;
        if (countryText(entry, code, text)) texts_[key] = text;
    }
}

std::string TextManager::getValue(const std::string& key) const {
    auto it = texts_.find(key);
    // A missing key and an empty text look the same to the caller.
    return it == texts_.end() ? std::string() : it->second;
}

void TextManager::initWithValueMap(const engine::ValueMap& map) {
    // Takes only the "value" member, whatever the country, and overwrites keys already loaded.
    for (const auto& [key, entry] : map) texts_[key] = memberText(entry, "value");
}

std::string TextManager::getKey(const std::string& text) const {
    // Goes through the keys in sorted order, so when "a" and "b" share a text the answer is "a".
    for (const auto& [key, value] : texts_) {
        if (value == text) return key;
    }
    return std::string();
}

std::string TextManager::decryptStringXX_TEA(const std::string& text, const std::string&) { return text; }

std::string TextManager::resolveLayoutFont(const std::string& fontPath) {
    std::string path = fontPath;
    // Read straight from the store, so the host is not asked here; the comparison is exact and
    // "th" does not match.
    const std::string code = engine::SettingsStore::getInstance()->getStringForKey(kCountryKey, "");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (code == "TH" || code == "IR" || code == "JP") {
        // Drops the four characters of ".ttf" before the code is added; a missing candidate leaves
        // the original path to be checked below.
        const std::string stem = path.size() >= 4 ? path.substr(0, path.size() - 4) : path;
        const std::string candidate = stem + code + ".ttf";
        if (files->isFileExist(candidate)) path = candidate;
    }
    if (!path.empty() && files->isFileExist(path)) return path;
    return std::string();
}

void TextManager::installLayoutFontRule() {
    engine::LayoutLoader::setTextWidgetHook([](engine::ui::Text* text) {
        if (!text) return;
        const std::string font = resolveLayoutFont(text->getFontName());
        // Without a usable file the layout's own font name stays.
        if (!font.empty() && font != text->getFontName()) text->setFontName(font);
    });
}
