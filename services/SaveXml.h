#pragma once
// The save file store: one XML file "com_ro_vel.xml" in the writable directory,
// root "ro_vel", one element per key whose text is the value. Nothing is cached:
// every read parses the file, every write parses, edits and replaces it whole.
//
// Writes replace the file atomically (temporary file, sync, rename), so a crash or a
// full disk leaves the previous file intact; temporary files of an unfinished write
// are removed when the store starts. A write keeps only the declaration and the root
// element, so whatever loads is written back as a file that loads again. A store file
// that exists but does not parse is moved aside to "com_ro_vel.xml.bad" (".bad.2",
// ".bad.3", ... when earlier copies are kept) and a fresh file is started, so saving
// works again. The file is read and written by its full path in the writable
// directory only. Keys must be usable as element names (first character a
// letter, digit, '_' or ':', then also '-' and '.'); other keys are refused.

#include "engine/base/Ref.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class SaveXml : private engine::Ref {
public:
    static SaveXml* getInstance();
    static void destroyInstance();
    static void setDelegate(SaveXml* store);

    static std::string getXMLFilePath();
    static void initXMLFilePath();
    static bool isXMLFileExist();
    static bool createXMLFile();
    // Every entry of the file; empty when the file is missing or has no root.
    static std::map<std::string, std::string> LoadAll();

    // Whether a key can be stored (see above).
    static bool isValidKey(const char* key);

    ~SaveXml() override;

    virtual bool getBoolForKey(const char* key, bool defaultValue);
    virtual int getIntegerForKey(const char* key, int defaultValue);
    virtual float getFloatForKey(const char* key, float defaultValue);
    virtual double getDoubleForKey(const char* key, double defaultValue);
    virtual std::string getStringForKey(const char* key, const std::string& defaultValue);
    virtual void setBoolForKey(const char* key, bool value);
    virtual void setIntegerForKey(const char* key, int value);
    virtual void setFloatForKey(const char* key, float value);
    virtual void setDoubleForKey(const char* key, double value);
    virtual void setStringForKey(const char* key, const std::string& value);
    virtual void flush();
    virtual void deleteValueForKey(const char* key);

    bool getBoolForKey(const char* key) { return getBoolForKey(key, false); }
    int getIntegerForKey(const char* key) { return getIntegerForKey(key, 0); }
    float getFloatForKey(const char* key) { return getFloatForKey(key, 0.f); }
    double getDoubleForKey(const char* key) { return getDoubleForKey(key, 0.0); }
    std::string getStringForKey(const char* key) { return getStringForKey(key, std::string()); }

    // Stores all pairs with one replacement of the file. When the file is missing or
    // damaged (removed or spoilt from outside since it was loaded) the write starts a
    // fresh file, and allValues, when given, supplies every value the file should hold;
    // the pairs go on top. Answers the keys that are now on disk: every valid key when
    // the file was written, none when it was not.
    using AllValues = std::function<std::map<std::string, std::string>()>;
    std::vector<std::string> setStringsForKeys(const std::map<std::string, std::string>& values,
                                               const AllValues& allValues = nullptr);

protected:
    SaveXml() = default;
};
