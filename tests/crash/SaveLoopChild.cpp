// Saves generation after generation of progress until it is killed. Reports on
// standard output, one line each: "start G" once the store is loaded (G the
// generation found), "begin g" right before the save of generation g and "done g"
// once it returned. With "--load-only" it loads, reports "start G" and ends.
#include "SaveLoopModel.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "services/UserData.h"

#include <cstring>
#include <string>
#include <unistd.h>

namespace {

void report(const char* what, int generation) {
    const std::string line = std::string(what) + " " + std::to_string(generation) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(3);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    engine::setLogSink([](const std::string&) {});
    engine::FileUtils::getInstance()->setWritablePath(argv[1]);
    UserData* data = UserData::share();
    data->Load();
    int generation = data->get<int>(save_loop::kGenerationKey, 0);
    report("start", generation);
    if (argc > 2 && std::strcmp(argv[2], "--load-only") == 0) return 0;
    for (int rounds = 0; rounds < 1000000; ++rounds) {
        ++generation;
        for (int k = 0; k < save_loop::kKeys; ++k) {
            if (save_loop::changes(k, generation)) data->write_string(save_loop::key(k), save_loop::value(k, generation));
        }
        data->write<int>(save_loop::kGenerationKey, generation);
        report("begin", generation);
        data->save();
        report("done", generation);
    }
    return 0;
}
