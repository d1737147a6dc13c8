// Saved progress on a save file of 200 keys: one save point that changed 5 keys, and
// the start-up load of the whole file.
#include "engine/services/FileUtils.h"
#include "engine/services/ServicesReset.h"
#include "services/SaveXml.h"
#include "services/UserData.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A writable directory holding a save file of 200 keys, removed afterwards.
class SaveFile200 {
public:
    // The writable path must be set after the services reset and before restart, whose Load then
    // looks in the new directory. The 200 values, 1000 to 1199, are then written with a single
    // save.
    SaveFile200() {
        engine::resetServicesForTests();
        // mkdtemp writes the final name over the X's, so this must be a modifiable array.
        char dir[] = "/tmp/bench_userdata_XXXXXX";
        dir_ = mkdtemp(dir) ? std::string(dir) + "/" : std::string("/tmp/");
        engine::FileUtils::getInstance()->setWritablePath(dir_);
        restart();
        UserData* data = UserData::share();
        for (int i = 0; i < 200; ++i) data->write<int>("scorescorescore" + std::to_string(i), 1000 + i);
        data->save();
    }
    // Both singletons go before the directory their save file is in. The error code overload keeps
    // a failed removal from throwing out of the destructor.
    ~SaveFile200() {
        SaveXml::destroyInstance();
        UserData::resetForTests();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        engine::resetServicesForTests();
    }
    // Drops both singletons before loading, so that values still held in memory do not stand in
    // for the file.
    static void restart() {
        SaveXml::destroyInstance();
        UserData::resetForTests();
        UserData::share()->Load();
    }

private:
    std::string dir_;
};

void BM_UserDataSaveFiveChangedKeys(benchmark::State& state) {
    SaveFile200 file;
    UserData* data = UserData::share();
    int round = 0;
    for (auto _ : state) {
        ++round;
        // Touches keys 0, 40, 80, 120 and 160, spread over the file. The values change every round
        // (10 to 14, then 20 to 24), so no save finds a key unchanged.
        for (int k = 0; k < 5; ++k) data->write<int>("scorescorescore" + std::to_string(k * 40), round * 10 + k);
        data->save();
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_UserDataSaveFiveChangedKeys)->Unit(benchmark::kMicrosecond);

void BM_UserDataLoad200Keys(benchmark::State& state) {
    SaveFile200 file;
    for (auto _ : state) {
        // The time includes dropping the old singletons as well as the load.
        SaveFile200::restart();
        benchmark::DoNotOptimize(UserData::share()->getScore(199));
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_UserDataLoad200Keys)->Unit(benchmark::kMicrosecond);

} // namespace
