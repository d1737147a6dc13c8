/*
 * Keeps the player's values as text in three maps and works out from their differences what has to
 * be written. Load() fills all three alike, the setters touch only data, save() compares data with
 * dataSave and brings dataSource up to date, and reset() copies dataSource back. The maps and the
 * encoder belong to this source file rather than to the object, which is why the static test hooks
 * can reach them. The typed getters and setters all end in get_string() and write_string().
 */
#include "services/UserData.h"

#include "engine/base/Log.h"
#include "platform/KvUtils.h"
#include "services/GameConstants.h"
#include "services/SaveXml.h"

#include <exception>

namespace {

const char* const kMapIndex = "dsnfsdgapIdexsssfetMdf";

using TextMap = std::map<std::string, std::string>;

TextMap data;       // current values
TextMap dataSource; // values as last loaded or saved
TextMap dataSave;   // values the save file holds

UserData* instance = nullptr;
UserData::Encoder encoder;

std::string encode(const std::string& value) {
    return encoder ? encoder(value) : KvUtils::getInstance()->compress(value);
}

std::string numbered(const char* prefix, int level) { return std::string(prefix) + intToStr(level); }

} // namespace

UserData* UserData::share() {
    if (!instance) instance = new UserData();
    return instance;
}

void UserData::setEncoderForTests(Encoder replacement) { encoder = std::move(replacement); }

void UserData::resetForTests() {
    data.clear();
    dataSource.clear();
    dataSave.clear();
}

void UserData::Load() {
    SaveXml* store = SaveXml::getInstance();
    if (!store) return;
    for (const auto& [key, stored] : SaveXml::LoadAll()) {
        // A value that decodes to empty text is dropped, so its key reads as absent and the
        // getters answer their defaults.
        std::string value = KvUtils::getInstance()->deCompress(stored);
        if (!value.empty()) dataSource[key] = std::move(value);
    }
    // Right after loading, the three maps are equal, so nothing is pending until a setter changes
    // a value.
    data = dataSource;
    dataSave = dataSource;
}

TextMap UserData::pendingChanges() const {
    // Both maps are ordered by key: one walk side by side.
    TextMap changed;
    auto saved = dataSave.begin();
    for (const auto& [key, value] : data) {
        while (saved != dataSave.end() && saved->first < key) ++saved;
        const bool known = saved != dataSave.end() && saved->first == key;
        // A known key is pending when its text differs, an unknown one when it has text. With a=1
        // and c=3 in the file and a=1, b empty and c=4 in memory, only c is returned.
        if (known ? value != saved->second : !value.empty()) changed.emplace_hint(changed.end(), key, value);
    }
    return changed;
}

void UserData::save() {
    const TextMap changed = pendingChanges();
    // Without changes the store is not even asked for, so such a save leaves the file alone.
    SaveXml* store = changed.empty() ? nullptr : SaveXml::getInstance();
    if (store) writeChanged(*store, changed);
    // Every key that is not left pending now matches the file (a key never stored
    // counts as empty text), so it also becomes the value reset() goes back to.
    // All three maps are ordered by key: walked side by side.
    auto saved = dataSave.begin();
    auto source = dataSource.begin();
    for (const auto& [key, value] : data) {
        while (saved != dataSave.end() && saved->first < key) ++saved;
        if (saved == dataSave.end() || saved->first != key) {
            // Text under a key the file lacks is still pending, so reset() must not adopt it yet.
            if (!value.empty()) continue;
            // Inserting into a std::map leaves other iterators valid, and the returned one points
            // at the new entry, so the walk goes on from there.
            saved = dataSave.emplace_hint(saved, key, std::string());
        }
        // Coins loaded as 500 and changed to 50 become 50 in dataSource only if the write
        // succeeded; otherwise dataSave still says 500 and reset() returns to 500.
        if (saved->second != value) continue;
        while (source != dataSource.end() && source->first < key) ++source;
        if (source == dataSource.end() || source->first != key) {
            source = dataSource.emplace_hint(source, key, value);
        } else if (source->second != value) {
            source->second = value;
        }
    }
}

TextMap UserData::encodeAll(const TextMap& values) {
    TextMap encoded;
    for (const auto& [key, value] : values) {
        // The try block surrounds a single value, so one failure does not keep the others from
        // being encoded.
        try {
            encoded.emplace_hint(encoded.end(), key, encode(value));
        } catch (const std::exception& e) {
            // Left pending: tried again at the next save.
            engine::log("save: value of %s not encoded (%s)", key.c_str(), e.what());
        } catch (...) {
            engine::log("save: value of %s not encoded", key.c_str());
        }
    }
    return encoded;
}

void UserData::writeChanged(SaveXml& store, const TextMap& changed) {
    // Should the file have gone since it was loaded, a fresh one gets every value
    // held in memory, not only the changed ones: the rest would never reach it again.
    const auto everything = [] {
        TextMap values;
        for (const auto& [key, value] : data) {
            if (!value.empty()) values.emplace_hint(values.end(), key, value);
        }
        return encodeAll(values);
    };
    // Only the keys the store returns are copied to dataSave; a key it leaves out keeps its old
    // entry there and so stays pending.
    for (const std::string& key : store.setStringsForKeys(encodeAll(changed), everything)) dataSave[key] = data[key];
}

// The whole map is replaced, so keys added since the last successful save disappear as well.
void UserData::reset() { data = dataSource; }

void UserData::clear() {
    if (SaveXml* store = SaveXml::getInstance()) {
        // The keys to delete come from data, so this loop has to run before the maps are emptied.
        // Without a store only the memory is cleared.
        for (const auto& entry : data) store->deleteValueForKey(entry.first.c_str());
    }
    data.clear();
    dataSource.clear();
    dataSave.clear();
}

void UserData::write_string(const std::string& key, const std::string& value) { data[key] = value; }

std::string UserData::get_string(const std::string& key, const std::string& defaultValue) {
    auto it = data.find(key);
    // The default stands in for an absent key only; a key holding empty text answers that empty
    // text.
    return it == data.end() ? defaultValue : it->second;
}

int UserData::getLevelPassed() { return get<int>(SAVE_LEVEL_PASSED, 0); }
void UserData::setLevelPassed(int value) { write<int>(SAVE_LEVEL_PASSED, value); }
int UserData::getCoin() { return get<int>(SAVE_COIN, 0); }
void UserData::setCoin(int value) { write<int>(SAVE_COIN, value); }
int UserData::getScore(int level) { return get<int>(numbered(SAVE_SCORE_PREFIX, level), 0); }
void UserData::setScore(int level, int value) { write<int>(numbered(SAVE_SCORE_PREFIX, level), value); }
int UserData::getNumberStar(int level) { return get<int>(numbered(SAVE_NUMBER_STAR_PREFIX, level), 0); }
void UserData::setNumberStar(int level, int value) { write<int>(numbered(SAVE_NUMBER_STAR_PREFIX, level), value); }
int UserData::getTotalScore() { return get<int>(SAVE_TOTAL_SCORE, 0); }
void UserData::setTotalScore(int value) { write<int>(SAVE_TOTAL_SCORE, value); }
int UserData::getTotalStar() { return get<int>(SAVE_TOTAL_STAR, 0); }
void UserData::setTotalStar(int value) { write<int>(SAVE_TOTAL_STAR, value); }
int UserData::getItem(const std::string& key) { return get<int>(SAVE_ITEM_PREFIX + key, 0); }
void UserData::setItem(const std::string& key, int value) { write<int>(SAVE_ITEM_PREFIX + key, value); }
// The map index starts at 1, unlike the other numbers here, which start at 0.
int UserData::getMapIndex() { return get<int>(kMapIndex, 1); }
void UserData::setMapIndex(int value) { write<int>(kMapIndex, value); }
