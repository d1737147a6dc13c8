#pragma once
// One headless game: the engine booted on a resource directory, randomness seeded and the
// clock pinned, the game scene of one level (or, with `boot`, the game from its launch with
// the simulated host), and the script's commands run against it.
// Input takes the path the desktop window's takes: touches at world points and the back
// key are queued and dispatched at the start of the next frame, with the host's messages.

#include "app/play/PlayScript.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <map>
#include <string>
#include <vector>

class LayerGamePlay;
class Level;
class MTile;
namespace engine {
class Node;
struct Vec2;
}
namespace host {
class SimulatedHost;
}

namespace play {

struct Options {
    std::string resources;
    std::string writable;  // empty: a fresh temporary directory
    std::uint32_t seed = 1;
    int level = 1;
    // Start from the launch (the application delegate's start-up and the splash) with the
    // simulated host, in place of the game scene of `level`.
    bool boot = false;
    // At least 0: every booster's stock is set to this and the whole booster bar is unlocked
    // (40 levels passed) before the level starts; the autoplayer then uses boosters too.
    int boosters = -1;
    // With --boot: remote numbers the simulated host answers ("default_life" 5 limits lives).
    std::map<std::string, double> remoteNumbers;
};

// The options of a plain run of one level: these data, this seed, a fresh writable directory.
inline Options levelOptions(const std::string& resources, std::uint32_t seed, int level) {
    Options options;
    options.resources = resources;
    options.seed = seed;
    options.level = level;
    return options;
}

// How an autoplay run ended.
enum class Outcome { Won, Lost, MovesPlayed, Stuck, FrameCap };
const char* outcomeName(Outcome outcome);

struct AutoplayResult {
    Outcome outcome = Outcome::MovesPlayed;
    int moves = 0;
    int boostersUsed = 0;
    long frames = 0;
    std::string detail;  // what was seen when play got stuck
};

class PlaySession {
public:
    static constexpr float kFrameDt = 1.0f / 60;
    // Frames `idle` waits at most before it gives up.
    static constexpr long kIdleCap = 60 * 60;

    PlaySession();
    ~PlaySession();

    // Boots, seeds and starts the level. False with `error` when the resources have no
    // game data or the level has no map.
    bool start(const Options& options, std::string& error);

    // Runs one command; `state` prints to `out`. False with `error` for a cell outside the
    // map or a widget path that names nothing.
    bool run(const Command& command, std::ostream& out, std::string& error);

    // Plays up to `moves` chains (the longest legal chain each turn) or to the level's end.
    AutoplayResult autoplay(int moves);

    void step();
    long frame() const { return frame_; }
    // The whole state document.
    std::string state() const;

    // The board has nothing left to settle and no effect is running.
    bool settled() const;
    // Frames until settled twice in a row or a halting popup shows; false at the cap.
    bool idle(long cap = kIdleCap);
    // A popup that ends the level or halts it for a purchase is on the running scene.
    bool levelEnded() const;
    bool haltingPopupShown() const;
    // The longest chain the player may draw now (cells in order), empty when none.
    std::vector<Cell> longestChain() const;

    // The game scene on the running scene (it changes as the screens lead in and out of
    // levels), or nullptr.
    LayerGamePlay* game() const { return game_; }
    Level* level() const;

private:
    bool cellInMap(const Cell& cell, std::string& error) const;
    // Where a touch lands: the world point at the middle of a board cell, of a widget.
    engine::Vec2 cellCentre(const Cell& cell) const;
    static engine::Vec2 nodeCentre(const engine::Node* node);
    void touch(CommandKind kind, const Cell& cell);
    void drag(const std::vector<Cell>& cells);
    // Boosters (PlaySessionBoosters.cpp): the stock and unlocks of --boosters, the script's
    // `booster` line, and the autoplayer's uses (the pre-level ones as the goal popup applies
    // them, then a slot of the bar in turn, onto the target cell when it takes one).
    void grantBoosters(int stock);
    bool booster(const Command& command, std::string& error);
    int applyPreLevelBoosters();
    bool useBarBooster(const Cell& target);
    // While the item tutorial shows: its booster used on its cell, as it asks (a few tries).
    bool useTutorialBooster();

    // The running scene's game layer, looked up again after every frame.
    void findGame();

    LayerGamePlay* game_ = nullptr;
    long frame_ = 0;
    std::int64_t clockMillis_ = 0;
    std::int64_t clockAheadMillis_ = 0;  // moved on by `clock`
    std::unique_ptr<host::SimulatedHost> host_;
    bool launched_ = false;
    std::string temporaryWritable_;
    bool booted_ = false;
    int boosters_ = -1;
    std::size_t nextSlot_ = 0;
    int tutorialBoosterTries_ = 0;
    bool preLevelApplied_ = false;
};

} // namespace play
