// play: the game scene of one level, or the game from its launch (--boot), headless, driven
// by a script or by the autoplayer.
//
//   play [--resources DIR] [--writable DIR] [--seed N] [--level N | --boot] [--boosters N]
//        (--script FILE|- | --autoplay N)
//
// The script's commands are listed in PlayScript.h; `state` prints one JSON document a
// line (PlayState.h). --autoplay N plays up to N moves, each the longest chain the board
// offers, or to the level's end, then prints the final state; its summary goes to stderr.
//
// Exit status: 0 done, 1 bad arguments or a bad script line, 2 resources or level
// missing, 3 a command failed (a cell outside the map, no widget at a path, no such booster
// slot), 4 autoplay found play stuck or ran into its frame cap.
#include "app/play/PlayScript.h"
#include "app/play/PlaySession.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: play [--resources DIR] [--writable DIR] [--seed N] [--level N | --boot] [--boosters N]\n"
                 "            (--script FILE|- | --autoplay N)\n"
                 "  --resources DIR  resource directory (default: $GAME_RESOURCES, else the project's)\n"
                 "  --writable DIR   directory for saved progress (default: a fresh temporary one)\n"
                 "  --seed N         seed of both random streams; the clock is pinned (default 1)\n"
                 "  --level N        level to play (default 1)\n"
                 "  --boot           start from the launch (splash, menu or level 1) with the simulated host\n"
                 "  --boosters N     N of every booster and the whole booster bar; the autoplayer uses them\n"
                 "  --remote KEY=N   with --boot: the simulated host's remote number KEY (repeatable)\n"
                 "  --script FILE    commands to run, '-' for standard input\n"
                 "  --autoplay N     play up to N moves by the longest chain, then print the state\n");
}

bool number(const char* text, long& out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (!text[0] || *end || v < 0 || errno == ERANGE) return false;
    out = v;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const char* env = std::getenv("GAME_RESOURCES");
    play::Options options;
    options.resources = env && *env ? env : GAME_DEFAULT_RESOURCES;
    std::string script;
    long autoplayMoves = -1;
    bool levelGiven = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const bool hasValue = i + 1 < argc;
        long value = 0;
        if (!std::strcmp(a, "--resources") && hasValue) {
            options.resources = argv[++i];
        } else if (!std::strcmp(a, "--writable") && hasValue) {
            options.writable = argv[++i];
        } else if (!std::strcmp(a, "--seed") && hasValue) {
            if (!number(argv[++i], value) || value > 0xffffffffL) {
                std::fprintf(stderr, "play: bad seed \"%s\"\n", argv[i]);
                return 1;
            }
            options.seed = std::uint32_t(value);
        } else if (!std::strcmp(a, "--level") && hasValue) {
            if (!number(argv[++i], value) || value < 1 || value > 100000) {
                std::fprintf(stderr, "play: bad level \"%s\"\n", argv[i]);
                return 1;
            }
            options.level = int(value);
            levelGiven = true;
        } else if (!std::strcmp(a, "--boot")) {
            options.boot = true;
        } else if (!std::strcmp(a, "--script") && hasValue) {
            script = argv[++i];
        } else if (!std::strcmp(a, "--autoplay") && hasValue) {
            if (!number(argv[++i], autoplayMoves)) {
                std::fprintf(stderr, "play: bad move count \"%s\"\n", argv[i]);
                return 1;
            }
        } else if (!std::strcmp(a, "--boosters") && hasValue) {
            if (!number(argv[++i], value) || value > 1000) {
                std::fprintf(stderr, "play: bad booster stock \"%s\"\n", argv[i]);
                return 1;
            }
            options.boosters = int(value);
        } else if (!std::strcmp(a, "--remote") && hasValue) {
            const std::string pair = argv[++i];
            const std::size_t eq = pair.find('=');
            char* end = nullptr;
            const double number = eq == std::string::npos ? 0 : std::strtod(pair.c_str() + eq + 1, &end);
            if (eq == std::string::npos || eq == 0 || end == pair.c_str() + eq + 1 || *end) {
                std::fprintf(stderr, "play: bad remote setting \"%s\" (KEY=NUMBER)\n", pair.c_str());
                return 1;
            }
            options.remoteNumbers[pair.substr(0, eq)] = number;
        } else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "play: unexpected argument \"%s\"\n", a);
            usage();
            return 1;
        }
    }
    if (options.boot && levelGiven) {
        std::fprintf(stderr, "play: --boot and --level cannot be used together (the launch chooses the first scene)\n");
        return 1;
    }
    if (options.boot && autoplayMoves >= 0) {
        std::fprintf(stderr, "play: --autoplay plays one level; use --level N, not --boot\n");
        return 1;
    }
    if (script.empty() == (autoplayMoves < 0)) {
        std::fprintf(stderr, "play: give either --script or --autoplay\n");
        usage();
        return 1;
    }

    // The whole script is read first: a bad line stops the run before it starts.
    std::vector<play::Command> commands;
    if (!script.empty()) {
        std::ifstream file;
        std::istream* in = &std::cin;
        if (script != "-") {
            file.open(script);
            if (!file) {
                std::fprintf(stderr, "play: cannot read the script %s\n", script.c_str());
                return 1;
            }
            in = &file;
        }
        std::string error;
        if (!play::parseScript(*in, commands, error)) {
            std::fprintf(stderr, "play: %s: %s\n", script == "-" ? "stdin" : script.c_str(), error.c_str());
            return 1;
        }
    }

    play::PlaySession session;
    std::string error;
    if (!session.start(options, error)) {
        std::fprintf(stderr, "play: %s\n", error.c_str());
        return 2;
    }
    if (autoplayMoves >= 0) {
        const play::AutoplayResult result = session.autoplay(int(autoplayMoves > 100000 ? 100000 : autoplayMoves));
        std::cout << session.state() << '\n';
        const std::string boosters =
            options.boosters >= 0 ? ", " + std::to_string(result.boostersUsed) + " boosters" : std::string();
        std::fprintf(stderr, "play: level %d: %s after %d moves%s, %ld frames%s%s\n", options.level,
                     play::outcomeName(result.outcome), result.moves, boosters.c_str(), result.frames,
                     result.detail.empty() ? "" : ": ", result.detail.c_str());
        return result.outcome == play::Outcome::Stuck || result.outcome == play::Outcome::FrameCap ? 4 : 0;
    }
    for (const play::Command& command : commands) {
        if (!session.run(command, std::cout, error)) {
            std::fprintf(stderr, "play: %s: line %d: %s\n", script == "-" ? "stdin" : script.c_str(), command.line,
                         error.c_str());
            return 3;
        }
    }
    std::cout.flush();
    return 0;
}
