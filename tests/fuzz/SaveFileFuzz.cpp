// The save file from any bytes, through one load, save and reload: what the first
// load read must read back the same after the game saved a change, and the change
// must be there too.

#include "FuzzSupport.h"

#include "services/SaveXml.h"
#include "services/UserData.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

const char kChangedKey[] = "fuzzChangedKey";

std::map<std::string, std::string> loadedValues() {
    UserData::resetForTests();
    UserData* data = UserData::share();
    data->Load();
    std::map<std::string, std::string> values;
    for (const auto& entry : SaveXml::LoadAll()) {
        const std::string value = data->get_string(entry.first, "");
        if (!value.empty()) values[entry.first] = value;
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SaveXml::destroyInstance();
    fuzz::writeInputFile("com_ro_vel.xml", data, size);

    std::map<std::string, std::string> first = loadedValues();
    UserData::share()->write_string(kChangedKey, "changed");
    UserData::share()->save();

    std::map<std::string, std::string> second = loadedValues();
    first[kChangedKey] = "changed";
    for (const auto& [key, value] : first) {
        auto found = second.find(key);
        if (found == second.end() || found->second != value) {
            std::fprintf(stderr, "key %s read \"%s\" before the save and %s after it\n", key.c_str(), value.c_str(),
                         found == second.end() ? "nothing" : ("\"" + found->second + "\"").c_str());
            std::abort();
        }
    }
    UserData::resetForTests();
    SaveXml::destroyInstance();
    return 0;
}
