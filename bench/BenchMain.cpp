// The benchmarks' entry point: whatever a case saves goes to a fresh temporary folder that
// is removed at the end, never into the folder the program was started from.
#include "engine/services/FileUtils.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    char pattern[] = "/tmp/game_bench_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made) engine::FileUtils::getInstance()->setWritablePath(std::string(made) + "/");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (made) {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    }
    return 0;
}
