/*
 * Plays the game without a person, one simulated frame at a time. start pins the clock, fixes the
 * seeds and brings up either the whole launch or one level; after that run carries out script
 * commands, while autoplay picks chains and boosters itself. Both feed input to the engine and
 * then call step, which advances the Director, the frame count and the clock and looks up the
 * match layer again. game_ is null when the running scene has no match, so helpers that reach into
 * the board need a level first.
 */
#include "app/play/PlaySession.h"

#include "app/common/LevelProblem.h"
#include "app/game/GameBoot.h"
#include "app/game/GameLaunch.h"
#include "app/game/GameScene.h"
#include "app/host/SimulatedHost.h"
#include "app/play/PlayState.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "match/AlgorithmConnect.h"
#include "match/AlgorithmGame.h"
#include "match/Hud.h"
#include "match/LayerGamePlay.h"
#include "match/MainGame.h"
#include "screens/tutorial/TutorialGame.h"
#include "match/MatchScreens.h"
#include "platform/KvPlatform.h"
#include "services/GameConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace play {

namespace {

// 2026-01-15 12:00:00 UTC: the clock every run starts from, so time-based draws repeat.
constexpr std::int64_t kPinnedMillis = 1768478400000LL;
// Frames between the touches of a drag (the chain follows the finger frame by frame).
constexpr int kFramesPerTouch = 2;
// A search for the longest chain stops after this many extensions (a full board of one
// colour would otherwise take far too long); the best chain found so far is played.
constexpr long kSearchBudget = 200000;

// Tries the path from the scene first. If that fails, the first component is searched for at any
// depth and the rest is followed from there, so Panel/play can reach a nested Panel. Only the
// first node found for that component is tried.
engine::Node* findByPath(const std::string& path) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || path.empty()) return nullptr;
    if (engine::Node* exact = scene->getChildByPath(path)) return exact;
    const std::size_t slash = path.find('/');
    engine::Node* first = scene->findChildRecursive(path.substr(0, slash));
    if (!first || slash == std::string::npos) return first;
    return first->getChildByPath(path.substr(slash + 1));
}

} // namespace

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Won: return "won";
    case Outcome::Lost: return "lost";
    case Outcome::MovesPlayed: return "moves played";
    case Outcome::Stuck: return "stuck";
    case Outcome::FrameCap: return "frame cap";
    }
    return "";
}

PlaySession::PlaySession() = default;

// Each start-up has its own teardown, picked by launched_; a start that failed before either skips
// both. The selection is cleared while the game is still up, and the host is dropped after the
// game has ended. A directory named by the caller stays, as temporaryWritable_ is set only for one
// made here.
PlaySession::~PlaySession() {
    if (booted_) {
        AlgorithmConnect::getInstance()->unSelectAllTiles();
        if (launched_) game::endLaunch();
        else game::shutdown();
    }
    host_.reset();
    if (!temporaryWritable_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(temporaryWritable_, ignored);
    }
}

bool PlaySession::start(const Options& options, std::string& error) {
    clockMillis_ = kPinnedMillis;
    engine::clock::pinMillis(clockMillis_);
    engine::clock::setLocalOffset(0);

    auto* files = engine::FileUtils::getInstance();
    std::string writable = options.writable;
    if (writable.empty()) {
        // The process id separates parallel runs and the counter separates sessions within one
        // process, giving names such as play_4242_1.
        static int sessions = 0;
        const auto dir = std::filesystem::temp_directory_path() /
                         ("play_" + std::to_string(getpid()) + "_" + std::to_string(++sessions));
        std::error_code ignored;
        std::filesystem::create_directories(dir, ignored);
        temporaryWritable_ = dir.string();
        writable = temporaryWritable_;
    }
    if (!files->createDirectory(writable)) {
        error = "cannot use " + writable + " as the writable directory";
        return false;
    }
    files->setWritablePath(writable);
    // The platform reseeds rand() from the clock when it is first made: make it now, so
    // the seed decides both streams.
    KvPlatform::getInstance();
    engine::random::seed(options.seed);
    engine::random::cSeed(options.seed);

    // A full launch ends at the splash and uses neither the level nor the booster option; the
    // plain boot below goes straight into the level's scene.
    if (options.boot) {
        // The phone's host answers, but a script delivers its messages (ad results) itself.
        host::SimulatedHost::Options phone;
        phone.autoAnswer = false;
        phone.log = [](const std::string&) {};
        phone.remoteNumbers = options.remoteNumbers;
        host_ = std::make_unique<host::SimulatedHost>(phone);
        host_->install();
        if (!game::launch(options.resources)) {
            error = "no game data in " + options.resources + " (data/config.xml is missing)";
            return false;
        }
        booted_ = launched_ = true;
        // The start-up seeds rand() from the (pinned) clock: the run's seed decides instead.
        engine::random::cSeed(options.seed);
        step();  // the splash enters
        return true;
    }
    if (!game::boot(options.resources)) {
        error = "no game data in " + options.resources + " (data/config.xml is missing)";
        return false;
    }
    booted_ = true;

    const std::string path = app::levelMapPath(options.level);
    if (!files->isFileExist(path)) {
        error = "level " + std::to_string(options.level) + " has no map (" + path + ")";
        return false;
    }
    boosters_ = options.boosters;
    // A negative count skips this and also keeps autoplay from its pre-level and bar boosters;
    // zero does not.
    if (boosters_ >= 0) grantBoosters(boosters_);
    game_ = game::startGameScene(options.level);
    if (!game_) {
        error = std::string("level ") + std::to_string(options.level) + " cannot be read (" + path + ")";
        return false;
    }
    step();  // the scene enters
    return true;
}

Level* PlaySession::level() const { return game_ && game_->mainGame ? game_->mainGame->level : nullptr; }

// The time is worked out from the frame total, not added up, so rounding never accumulates: frames
// 1, 2 and 3 stand at 16, 33 and 50 ms, frame 60 at exactly 1000. The layer lookup comes last
// because the frame may have changed the scene.
void PlaySession::step() {
    engine::Director::getInstance()->step(kFrameDt);
    ++frame_;
    // The pinned clock follows simulated time: 1000 ms every 60 frames.
    clockMillis_ = kPinnedMillis + clockAheadMillis_ + frame_ * 1000 / 60;
    engine::clock::pinMillis(clockMillis_);
    findGame();
}

void PlaySession::findGame() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    game_ = scene ? dynamic_cast<LayerGamePlay*>(scene->getChildByName("LayerGamePlay")) : nullptr;
}

std::string PlaySession::state() const {
    return stateJson(engine::Director::getInstance()->getRunningScene(), frame_);
}

// Without a match there is nothing to wait for, so other screens count as settled. In a match an
// effect counts as running for as long as its node is a child of effectSprite.
bool PlaySession::settled() const {
    if (!game_ || !game_->mainGame) return true;
    if (MainGame::_isUpdateTransform || !AlgorithmGame::getInstance()->canNextTurn()) return false;
    const engine::Node* effects = game_->mainGame->effectSprite;
    return !effects || effects->getChildrenCount() == 0;
}

bool PlaySession::haltingPopupShown() const { return MatchScreens::haltingPopupShown(); }

// No running scene counts as ended, so autoplay stops instead of going on without a board.
bool PlaySession::levelEnded() const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return true;
    for (const char* name : {"LayerEndGame", "LayerGameOver", "LayerGamePlayOutOfMove", "LayerGamePlayOutOfTime"})
        if (scene->getChildByName(name)) return true;
    return false;
}

// Even a board at rest costs one frame: the first pass counts 1 and steps, the second counts 2 and
// returns. An unsettled pass sets the count back to 0. False means cap passes went by without two
// quiet ones in a row.
bool PlaySession::idle(long cap) {
    int quiet = 0;
    for (long i = 0; i < cap; ++i) {
        if (haltingPopupShown()) return true;
        quiet = settled() ? quiet + 1 : 0;
        // Twice in a row: the rules' turn on a settled frame may start another settle.
        if (quiet >= 2) return true;
        step();
    }
    return false;
}

bool PlaySession::cellInMap(const Cell& cell, std::string& error) const {
    Level* lv = level();
    const int columns = lv ? lv->getAttr<int>(LEVEL_NUMBER_COLUMN) : 0;
    const int rows = lv ? lv->getAttr<int>(LEVEL_NUMBER_ROW) : 0;
    // Without a level both sizes are 0, so the comparisons refuse every cell and lv is never
    // followed while null.
    if (cell.column < 0 || cell.row < 0 || cell.column >= columns || cell.row >= rows ||
        !lv->tileAt(cell.column, cell.row)) {
        error = "cell " + std::to_string(cell.column) + "," + std::to_string(cell.row) + " is outside the map (" +
                std::to_string(columns) + " x " + std::to_string(rows) + ")";
        return false;
    }
    return true;
}

// game_ is not tested here, so a caller needs a cell that passed cellInMap or came from
// longestChain; neither yields one without a level.
engine::Vec2 PlaySession::cellCentre(const Cell& cell) const {
    const engine::Vec2 local = Level::pointForCoord(cell.column, cell.row, engine::Vec2(0.5f, 0.5f));
    return game_->mainGame->tileLayer->convertToWorldSpace(local);
}

engine::Vec2 PlaySession::nodeCentre(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

void PlaySession::touch(CommandKind kind, const Cell& cell) {
    const engine::Vec2 world = cellCentre(cell);
    if (kind == CommandKind::TouchBegin) engine::input::touchBegan(world);
    if (kind == CommandKind::TouchMove) engine::input::touchMoved(world);
    if (kind == CommandKind::TouchEnd) engine::input::touchEnded(world);
}

// Needs at least one cell. A chain of three takes seven frames: two after each of its touches and
// one after the release, which lands on the last cell.
void PlaySession::drag(const std::vector<Cell>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        touch(i == 0 ? CommandKind::TouchBegin : CommandKind::TouchMove, cells[i]);
        for (int f = 0; f < kFramesPerTouch; ++f) step();
    }
    touch(CommandKind::TouchEnd, cells.back());
    step();
}

bool PlaySession::run(const Command& command, std::ostream& out, std::string& error) {
    switch (command.kind) {
    case CommandKind::Drag:
        // All cells are checked before the first touch, so a bad one leaves the board as it was.
        for (const Cell& cell : command.cells)
            if (!cellInMap(cell, error)) return false;
        drag(command.cells);
        return true;
    case CommandKind::TouchBegin:
    case CommandKind::TouchMove:
    case CommandKind::TouchEnd:
        if (!cellInMap(command.cells[0], error)) return false;
        touch(command.kind, command.cells[0]);
        step();
        return true;
    case CommandKind::Tap: {
        engine::Node* node = findByPath(command.path);
        if (!node) {
            error = "no widget at \"" + command.path + "\" on the running scene";
            return false;
        }
        // Taken once, before the press: the frame in between may move or remove the node, so the
        // release does not ask it again.
        const engine::Vec2 centre = nodeCentre(node);
        engine::input::touchBegan(centre);
        step();
        engine::input::touchEnded(centre);
        step();
        return true;
    }
    case CommandKind::Back:
        engine::input::keyPressed(engine::KeyCode::BACK);
        engine::input::keyReleased(engine::KeyCode::BACK);
        step();
        return true;
    case CommandKind::Frames:
        for (long i = 0; i < command.frames; ++i) step();
        return true;
    case CommandKind::Seconds: {
        // Whole frames covering the time; the allowance keeps 1 s at 60 frames.
        const long frames = long(std::ceil(command.seconds * 60.0 - 1e-4));
        // 0.51 s is 30.6 frames and runs 31; 0 s rounds up from just below zero and runs none.
        for (long i = 0; i < frames; ++i) step();
        return true;
    }
    case CommandKind::Idle:
        idle();
        return true;
    case CommandKind::State:
        out << state() << '\n';
        return true;
    case CommandKind::Host: {
        const std::string name = command.path, params = command.params;
        engine::input::postToEngineThread([name, params] { host::SimulatedHost::deliver(name, params); });
        step();
        return true;
    }
    case CommandKind::Clock:
        // Kept as a separate lead because step recomputes the clock from its parts; a jump added
        // to clockMillis_ alone would vanish at the next frame.
        clockAheadMillis_ += std::int64_t(std::llround(command.seconds * 1000.0));
        clockMillis_ = kPinnedMillis + clockAheadMillis_ + frame_ * 1000 / 60;
        engine::clock::pinMillis(clockMillis_);
        return true;
    case CommandKind::Booster:
        return booster(command, error);
    }
    return true;
}

// Depth-first search over the selectable tiles, using no tile twice in a chain. It tries one start
// after another until the budget runs out and keeps the longest path met. Empty means no level or
// no chain of three, and autoplay then waits for the board to change.
std::vector<Cell> PlaySession::longestChain() const {
    Level* lv = level();
    if (!lv) return {};
    // The move tutorial's step, when one is shown, is the only chain the board takes.
    MoveTutorial* tutorial = game_->mainGame->tutorialGame;
    if (tutorial && tutorial->isVisible() && !tutorial->stepCells().empty()) {
        std::vector<Cell> cells;
        for (const engine::Vec2& coord : tutorial->stepCells()) cells.push_back(Cell{int(coord.x), int(coord.y)});
        return cells;
    }
    std::vector<MTile*> cells;
    for (MTile* cell : lv->tilesInScene)
        if (cell && cell->canSelect()) cells.push_back(cell);
    const std::size_t n = cells.size();
    // next[a] lists the tiles that a can connect to, worked out once so the search need not ask
    // canConnect again.
    std::vector<std::vector<std::size_t>> next(n);
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b)
            if (a != b && canConnect(cells[a], cells[b])) next[a].push_back(b);

    std::vector<std::size_t> best, path;
    std::vector<char> used(n, 0);
    long budget = kSearchBudget;
    // Each call spends one unit of a budget shared by all starts. A path holding all n tiles
    // cannot be beaten, so the search goes no deeper. Each branch undoes its push and its mark
    // before the next, even when the budget ends.
    std::function<void(std::size_t)> extend = [&](std::size_t at) {
        if (path.size() > best.size()) best = path;
        if (--budget <= 0 || best.size() == n) return;
        for (std::size_t b : next[at]) {
            if (used[b]) continue;
            used[b] = 1;
            path.push_back(b);
            extend(b);
            path.pop_back();
            used[b] = 0;
            if (budget <= 0) return;
        }
    };
    for (std::size_t start = 0; start < n && budget > 0; ++start) {
        used[start] = 1;
        path.assign(1, start);
        extend(start);
        used[start] = 0;
    }
    std::vector<Cell> out;
    if (best.size() < 3) return out;
    for (std::size_t i : best) out.push_back(Cell{int(cells[i]->coord.x), int(cells[i]->coord.y)});
    return out;
}

// Each round lets the board settle, looks for an end, waits out whatever halts play, and then uses
// boosters or drags a chain. After a booster the round starts over, since a chain found earlier
// may no longer fit the board. Only drags count as moves, including those that change nothing.
AutoplayResult PlaySession::autoplay(int moves) {
    AutoplayResult result;
    const long frameCap = 60L * 60 * 30;  // half an hour of play
    // The banner, the bonus phase or a popup that halts play end within this (ten minutes).
    const long waitCap = 60L * 60 * 10;
    long waitingSince = -1;
    int fruitless = 0;
    int boosterTurn = -1;
    while (result.moves < moves) {
        const bool quiet = idle();
        // Tested before quiet, so a level that ended on an unsettled board is not reported as
        // stuck.
        if (levelEnded()) break;
        if (!quiet) {
            result.outcome = Outcome::Stuck;
            result.detail = "the board did not settle within a minute";
            break;
        }
        if (frame_ > frameCap) {
            result.outcome = Outcome::FrameCap;
            break;
        }
        auto* fadingStep = dynamic_cast<TutorialGame*>(game_->mainGame->tutorialGame);
        if (haltingPopupShown() || AlgorithmGame::getInstance()->missionComplete || !settled() ||
            (fadingStep && fadingStep->fading())) {
            // The banner, the bonus phase or another popup: play waits for it.
            if (waitingSince < 0) waitingSince = frame_;
            if (frame_ - waitingSince > waitCap) {
                result.outcome = Outcome::Stuck;
                result.detail = haltingPopupShown() ? "a popup has halted play for ten minutes"
                                                    : "the missions are met but the level has not ended in ten minutes";
                break;
            }
            // idle returns without a frame while a popup halts play, so this step is what moves
            // the game on.
            step();
            continue;
        }
        waitingSince = -1;
        if (useTutorialBooster()) {
            ++result.boostersUsed;
            continue;
        }
        std::vector<Cell> chain = longestChain();
        if (chain.empty()) {
            // The board reshuffles a board without a chain on its next settled frame.
            long waited = 0;
            while (waited < 120 && chain.empty() && !levelEnded() && !haltingPopupShown()) {
                step();
                ++waited;
                chain = longestChain();
            }
            if (levelEnded() || haltingPopupShown()) continue;
            if (chain.empty()) {
                result.outcome = Outcome::Stuck;
                result.detail = "board settled, no popup and no chain for 120 frames";
                break;
            }
        }
        if (boosters_ >= 0 && !preLevelApplied_) {
            // As the goal popup's play button does, before the first move.
            preLevelApplied_ = true;
            result.boostersUsed += applyPreLevelBoosters();
            continue;
        }
        // Every third move a booster of the bar comes first, while one has stock.
        if (boosters_ >= 0 && result.moves % 3 == 2 && boosterTurn != result.moves) {
            // With 2, 5 or 8 moves made, a bar booster is due. The turn is recorded before the
            // attempt because a booster does not raise the move count: otherwise the next round
            // would spend another at the same count. A failed attempt falls through to the chain.
            boosterTurn = result.moves;
            if (useBarBooster(chain.back())) {
                ++result.boostersUsed;
                continue;
            }
        }
        const std::string before = boardJson(*level());
        drag(chain);
        ++result.moves;
        // Compared one frame after the release. Only turns in a row add up, as a changed board
        // sets the count back to 0.
        if (boardJson(*level()) == before) {
            // Nothing took the chain: after a few such turns play is stuck.
            if (++fruitless >= 5) {
                result.outcome = Outcome::Stuck;
                result.detail = "the board took no chain in five turns";
                break;
            }
        } else {
            fruitless = 0;
        }
    }
    // Still at MovesPlayed means no break above set another outcome: the level ended or the moves
    // ran out. The last drag may itself have ended the level, so this is tested again. Only
    // LayerEndGame is a win.
    if (result.outcome == Outcome::MovesPlayed && levelEnded()) {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        result.outcome = scene && scene->getChildByName("LayerEndGame") ? Outcome::Won : Outcome::Lost;
    }
    // Frames of the whole session, not of this call alone.
    result.frames = frame_;
    return result;
}

} // namespace play
