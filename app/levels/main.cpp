// levels: load the game's data from a resource directory, build level N with a given
// random seed (the start-of-level fill draws its gems) and print the board.
//
//   levels [--resources DIR] [--seed N] [--json] [--verbose] [--help] LEVEL
//
// Exit status: 0 printed, 1 bad arguments, 2 the level's map is missing or unreadable.
#include "app/common/Arguments.h"
#include "app/common/LevelProblem.h"
#include "app/levels/LevelReport.h"

#include "board/BoardData.h"
#include "board/Level.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "services/GameConstants.h"
#include "services/Kit.h"
#include "services/MConfig.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* const kUsageLine = "usage: levels [--resources DIR] [--seed N] [--json] [--verbose] [--help] LEVEL";

void printHelp() {
    std::printf("%s\n"
                "  LEVEL            the level to build: a whole number from 1 to %d (map maps/map_LEVEL.tmx)\n"
                "  --resources DIR  resource directory (default: the project's Resources/)\n"
                "  --seed N         seed of the random draws, a whole number from 0 to %u (default 1)\n"
                "  --json           print a JSON document instead of the text grid\n"
                "  --verbose        pass the engine's log lines through to stderr\n"
                "  --help           print this help\n",
                kUsageLine, INT_MAX, UINT32_MAX);
}

// Empties the caches that hold the sheets' pictures (they live for the whole program).
void releasePictures() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
}

} // namespace

int main(int argc, char** argv) {
    std::string resources = GAME_DEFAULT_RESOURCES;
    long long seed = 1;
    long long levelNumber = 0;
    bool json = false;
    bool verbose = false;
    app::ArgumentReader args(argc, argv);
    while (args.next()) {
        if (args.is("--resources")) {
            args.value(resources, "a resource directory");
        } else if (args.is("--seed")) {
            args.number(0, UINT32_MAX, seed);
        } else if (args.is("--json")) {
            json = true;
        } else if (args.is("--verbose")) {
            verbose = true;
        } else if (args.is("--help") || args.is("-h")) {
            printHelp();
            return 0;
        } else if (levelNumber == 0 && args.current().rfind("--", 0) != 0) {
            args.numberHere("LEVEL", 1, INT_MAX, levelNumber);
        } else {
            args.unexpected();
        }
    }
    if (!args.failed() && levelNumber == 0) args.fail("LEVEL is missing: " + app::wholeNumberRange(1, INT_MAX));
    if (args.failed()) return app::reportArgumentError("levels", args.error(), kUsageLine);

    // The tool draws nothing; the engine's lines (missing pictures, data errors) are
    // kept for the one message of a failure and shown only with --verbose.
    app::LogCapture log(verbose);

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
    // The game's sheets, so that the pictures the objects name resolve as in the game
    // (and --verbose reports only the pictures that no sheet has).
    Kit::loadResource("data/loading.json");
    MConfig::loadXmlFile();
    loadBoardData();
    engine::random::cSeed(static_cast<unsigned>(seed));
    engine::random::seed(static_cast<std::uint32_t>(seed));

    log.clear();
    Level* level = Level::create(static_cast<int>(levelNumber));
    if (!level) {
        std::fprintf(stderr, "levels: %s\n",
                     app::levelBuildProblem(static_cast<int>(levelNumber), resources, log.lines()).c_str());
        engine::AutoreleasePool::current().drain();
        releasePictures();
        return 2;
    }
    level->shuffleAllGem();
    std::string report = json ? levelJsonReport(*level, static_cast<unsigned>(seed)) : levelTextReport(*level);
    std::fwrite(report.data(), 1, report.size(), stdout);
    level->release();
    engine::AutoreleasePool::current().drain();
    releasePictures();
    return 0;
}
