/*
 * Stores settings as text in a map mirrored to one JSON file in the writable directory. The first
 * access loads the file, typed getters convert the text through Value, and each setter rewrites
 * the whole file at once. One mutex guards the map, the path and the flags; the methods ending in
 * Locked expect it to be held already and must not take it again.
 */
#include "engine/services/SettingsStore.h"

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/services/FileUtils.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>

namespace engine {

namespace {

const char kFileName[] = "settings.json";

// Shortest text that reads back to the same number.
std::string numberText(const char* format, double v) {
    // Ample room: the longest "%.17g" result, such as -1.7976931348623157e+308, has 24 characters.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

} // namespace

SettingsStore* SettingsStore::getInstance() {
    static SettingsStore instance;
    return &instance;
}

void SettingsStore::loadLocked() {
    if (loaded_) return;
    // Set before reading, so a missing or damaged file is not read again on every access. Only
    // reset() makes the next access load afresh.
    loaded_ = true;
    dirty_ = false;
    values_.clear();
    FileUtils* files = FileUtils::getInstance();
    path_ = files->getWritablePath() + kFileName;
    // Left by a run that ended in the middle of a write; the store file itself is whole.
    files->removeStaleTemporaries(path_);
    std::string text;
    // No file, or an empty one, simply means an empty store and is not logged.
    if (!files->readFileAtPath(path_, text) || text.empty()) return;
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        log("SettingsStore: %s is damaged; starting with an empty store", path_.c_str());
        return;
    }
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        // Entries of other JSON types are skipped, and since saving writes only values_, they
        // vanish from the file at the next save.
        if (!it->value.IsString()) continue;
        // Explicit lengths keep text with embedded zero characters whole. If a name occurs twice,
        // the later member wins.
        values_[std::string(it->name.GetString(), it->name.GetStringLength())] =
            std::string(it->value.GetString(), it->value.GetStringLength());
    }
}

bool SettingsStore::saveLocked() {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& entry : values_) {
        writer.Key(entry.first.data(), static_cast<rapidjson::SizeType>(entry.first.size()));
        writer.String(entry.second.data(), static_cast<rapidjson::SizeType>(entry.second.size()));
    }
    writer.EndObject();
    const std::string text(buffer.GetString(), buffer.GetSize());
    const bool ok = FileUtils::getInstance()->writeStringToFile(text + "\n", path_);
    // Remembers a failed write so that flush() knows there is something to retry. Any later
    // successful save clears it, because each save writes the complete map.
    dirty_ = !ok;
    if (!ok) log("SettingsStore: could not write %s; kept in memory, retried on the next write", path_.c_str());
    return ok;
}

void SettingsStore::setText(const char* key, std::string text) {
    if (!key) return;
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    values_[key] = std::move(text);
    // The result is not passed on: after a failed write the new value is still readable from
    // memory.
    saveLocked();
}

// Leaves out untouched when the key is null or absent, which is how the typed getters know to use
// their default.
bool SettingsStore::getText(const char* key, std::string& out) {
    if (!key) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    out = it->second;
    return true;
}

bool SettingsStore::getBoolForKey(const char* key, bool defaultValue) {
    std::string text;
    // The default covers only a missing key. Stored text that is no boolean still goes through
    // Value's conversion; the number getters work the same way.
    return getText(key, text) ? Value(text).asBool() : defaultValue;
}

int SettingsStore::getIntegerForKey(const char* key, int defaultValue) {
    std::string text;
    return getText(key, text) ? Value(text).asInt() : defaultValue;
}

float SettingsStore::getFloatForKey(const char* key, float defaultValue) {
    std::string text;
    return getText(key, text) ? Value(text).asFloat() : defaultValue;
}

double SettingsStore::getDoubleForKey(const char* key, double defaultValue) {
    std::string text;
    return getText(key, text) ? Value(text).asDouble() : defaultValue;
}

std::string SettingsStore::getStringForKey(const char* key, const std::string& defaultValue) {
    std::string text;
    return getText(key, text) ? text : defaultValue;
}

void SettingsStore::setBoolForKey(const char* key, bool value) { setText(key, value ? "true" : "false"); }

void SettingsStore::setIntegerForKey(const char* key, int value) { setText(key, std::to_string(value)); }

void SettingsStore::setFloatForKey(const char* key, float value) {
    // Nine significant digits identify any float and seventeen any double: 0.1f is stored as
    // 0.100000001 and reads back as the same float.
    setText(key, numberText("%.9g", static_cast<double>(value)));
}

void SettingsStore::setDoubleForKey(const char* key, double value) { setText(key, numberText("%.17g", value)); }

void SettingsStore::setStringForKey(const char* key, const std::string& value) { setText(key, value); }

bool SettingsStore::hasKey(const char* key) {
    std::string ignored;
    return getText(key, ignored);
}

void SettingsStore::deleteValueForKey(const char* key) {
    if (!key) return;
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    // Erasing an absent key changes nothing, so the file is not rewritten.
    if (values_.erase(key)) saveLocked();
}

bool SettingsStore::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    // Writes only after an earlier save failed; with nothing outstanding it answers true without
    // touching the disk.
    return dirty_ ? saveLocked() : true;
}

std::string SettingsStore::filePath() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Loading is what sets path_, so the path is known even if no setting was used before.
    loadLocked();
    return path_;
}

void SettingsStore::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Values whose write failed are dropped here without another attempt, and the file on disk is
    // left as it is.
    loaded_ = false;
    dirty_ = false;
    path_.clear();
    values_.clear();
}

} // namespace engine
