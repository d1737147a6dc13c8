#pragma once
// The persistent key/value settings store: typed get with a default, set, flush.
//
// Kept as "settings.json" in the writable directory: one JSON object mapping each
// key to the text form of its value, read and written by its full path only. Every
// set writes the whole file through atomically, so a crash never leaves a
// half-written store; temporary files of an unfinished write are removed at loading. Values are stored as text
// and read back by the getter's kind (see engine/docs/services.md).

#include <map>
#include <mutex>
#include <string>

namespace engine {

class SettingsStore {
public:
    static SettingsStore* getInstance();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.0f);
    double getDoubleForKey(const char* key, double defaultValue = 0.0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = std::string());

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    bool hasKey(const char* key);
    void deleteValueForKey(const char* key);

    // Writes the store if a previous write failed (every set already writes through).
    // True when the file on disk holds the current content.
    bool flush();

    // Full path of the store's file (in the writable directory at the time of loading).
    std::string filePath();

    // Forgets the loaded content; the next access reads the file again from the
    // current writable directory.
    void reset();

private:
    SettingsStore() = default;
    void loadLocked();
    bool saveLocked();
    void setText(const char* key, std::string text);
    bool getText(const char* key, std::string& out);

    std::mutex mutex_;
    bool loaded_ = false;
    bool dirty_ = false;
    std::string path_;
    std::map<std::string, std::string> values_;
};

} // namespace engine
