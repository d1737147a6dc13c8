// levels: load the game's data from a resource directory, build level N with a given
// random seed (the start-of-level fill draws its gems) and print the board.
//
//   levels [--resources DIR] [--seed N] [--json] [--verbose] LEVEL
//
// Exit status: 0 printed, 1 bad arguments, 2 the level's map is missing or unreadable.
#include "app/levels/LevelReport.h"

#include "board/BoardData.h"
#include "board/Level.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/services/FileUtils.h"
#include "services/GameConstants.h"
#include "services/MConfig.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: levels [--resources DIR] [--seed N] [--json] [--verbose] LEVEL\n"
                 "  --resources DIR  resource directory (default: the project's Resources/)\n"
                 "  --seed N         seed of the random draws (default 1)\n"
                 "  --json           print a JSON document instead of the text grid\n"
                 "  --verbose        pass the engine's log lines through to stderr\n");
}

bool parseNumber(const char* text, long* out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (!text[0] || *end) return false;
    *out = value;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string resources = GAME_DEFAULT_RESOURCES;
    long seed = 1;
    long levelNumber = -1;
    bool json = false;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!std::strcmp(arg, "--resources") && i + 1 < argc) {
            resources = argv[++i];
        } else if (!std::strcmp(arg, "--seed") && i + 1 < argc) {
            if (!parseNumber(argv[++i], &seed) || seed < 0) {
                std::fprintf(stderr, "levels: bad seed \"%s\"\n", argv[i]);
                return 1;
            }
        } else if (!std::strcmp(arg, "--json")) {
            json = true;
        } else if (!std::strcmp(arg, "--verbose")) {
            verbose = true;
        } else if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            usage();
            return 0;
        } else if (levelNumber < 0 && parseNumber(arg, &levelNumber) && levelNumber >= 0) {
        } else {
            std::fprintf(stderr, "levels: unexpected argument \"%s\"\n", arg);
            usage();
            return 1;
        }
    }
    if (levelNumber < 0) {
        usage();
        return 1;
    }

    // The engine reports missing sprite frames; the tool draws nothing, so keep quiet.
    std::string lastLog;
    engine::setLogSink([&](const std::string& line) {
        lastLog = line;
        if (verbose) std::fprintf(stderr, "%s\n", line.c_str());
    });

    // An absolute root, so every lookup resolves the same way whatever the working directory.
    if (char* absolute = realpath(resources.c_str(), nullptr)) {
        resources = absolute;
        std::free(absolute);
    }
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(resources);
    // The game stays silent about missing data files; a designer checking a map is told.
    for (const char* file : {FILE_CONFIG, FILE_TILE, FILE_LEVEL_TMX})
        if (!files->isFileExist(file))
            std::fprintf(stderr, "levels: warning: %s has no %s; the level is built without it\n", resources.c_str(), file);
    MConfig::loadXmlFile();
    loadBoardData();
    engine::random::cSeed(static_cast<unsigned>(seed));
    engine::random::seed(static_cast<std::uint32_t>(seed));

    char mapName[64];
    std::snprintf(mapName, sizeof mapName, "maps/map_%ld.tmx", levelNumber);
    Level* level = Level::create(static_cast<int>(levelNumber));
    if (!level) {
        std::fprintf(stderr, "levels: cannot build level %ld: %s in %s is missing, unreadable or too large%s%s\n",
                     levelNumber, mapName, resources.c_str(), lastLog.empty() ? "" : " - ", lastLog.c_str());
        engine::AutoreleasePool::current().drain();
        return 2;
    }
    level->shuffleAllGem();
    std::string report = json ? levelJsonReport(*level, static_cast<unsigned>(seed)) : levelTextReport(*level);
    std::fwrite(report.data(), 1, report.size(), stdout);
    level->release();
    engine::AutoreleasePool::current().drain();
    return 0;
}
