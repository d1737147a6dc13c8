#pragma once
// Saved progress: text values under string keys, read once from the save file at
// start-up, changed in memory, and written by save() - only the keys whose text
// changed, each in the codec's stored form, in one replacement of the file.
//
// A key whose value cannot be encoded, or that the file cannot hold, stays pending
// and is tried again by the next save; a failed write changes nothing, so the whole
// change is retried at the next save point. When the file was removed or damaged
// from outside since it was loaded, the save writes every value held in memory.

#include "engine/base/Ref.h"
#include "services/TextForms.h"

#include <functional>
#include <map>
#include <string>

class SaveXml;

class UserData : public engine::Ref {
public:
    static UserData* share();

    void Load();
    void save();
    void reset();
    void clear();

    void write_string(const std::string& key, const std::string& value);
    std::string get_string(const std::string& key, const std::string& defaultValue);

    template <typename T>
    T get(const std::string& key, const T& defaultValue) {
        return strTo<T>(get_string(key, toStr(defaultValue)));
    }
    template <typename T>
    void write(const std::string& key, const T& value) {
        write_string(key, toStr(value));
    }

    int getLevelPassed();
    void setLevelPassed(int value);
    int getCoin();
    void setCoin(int value);
    int getScore(int level);
    void setScore(int level, int value);
    int getNumberStar(int level);
    void setNumberStar(int level, int value);
    int getTotalScore();
    void setTotalScore(int value);
    int getTotalStar();
    void setTotalStar(int value);
    int getItem(const std::string& key);
    void setItem(const std::string& key, int value);
    int getMapIndex();
    void setMapIndex(int value);

    // Keys whose value differs from what the save file holds (tests, diagnostics).
    std::map<std::string, std::string> pendingChanges() const;
    // Forgets everything in memory (tests start a fresh run with it).
    static void resetForTests();
    // Replaces the codec's encoder (tests make it fail); nullptr restores the codec.
    using Encoder = std::function<std::string(const std::string& value)>;
    static void setEncoderForTests(Encoder encoder);

private:
    UserData() = default;
    // Encodes and stores the changed keys; dataSave follows what reached the file.
    void writeChanged(SaveXml& store, const std::map<std::string, std::string>& changed);
    // The codec's stored form of each value; a value that cannot be encoded is left out.
    static std::map<std::string, std::string> encodeAll(const std::map<std::string, std::string>& values);
};
