// The settings store from any file bytes: every value it loads reads back the same
// after a write of another key, from the file it wrote.

#include "FuzzSupport.h"

#include "engine/services/SettingsStore.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeInputFile("settings.json", data, size);
    auto* store = engine::SettingsStore::getInstance();
    store->reset();
    // Typed reads of the keys the game uses, whatever the file holds under them.
    for (const char* key : {"music", "sound", "language", "lastTime", "version"}) {
        store->getBoolForKey(key);
        store->getIntegerForKey(key);
        store->getFloatForKey(key);
        store->getDoubleForKey(key);
        store->getStringForKey(key);
    }
    // The keys the file names (as a JSON reader sees them), with what the store answers.
    std::map<std::string, std::string> before;
    rapidjson::Document doc;
    doc.Parse(reinterpret_cast<const char*>(data), size);
    if (!doc.HasParseError() && doc.IsObject()) {
        for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
            const std::string key(it->name.GetString(), it->name.GetStringLength());
            if (key.find('\0') != std::string::npos) continue;  // not reachable through a C-string key
            before[key] = store->getStringForKey(key.c_str(), "<none>");
        }
    }
    store->setIntegerForKey("fuzzWritten", 7);
    store->reset();
    bool same = store->getIntegerForKey("fuzzWritten") == 7;
    for (const auto& [key, value] : before) {
        if (key != "fuzzWritten" && store->getStringForKey(key.c_str(), "<none>") != value) same = false;
    }
    if (!same) {
        std::fprintf(stderr, "the store did not read back what it held before the write\n");
        std::abort();
    }
    store->reset();
    return 0;
}
