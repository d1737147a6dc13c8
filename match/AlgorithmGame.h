#pragma once
// The rules engine of a level: per-move flags, switches and pending data in one
// attributes map, the phase chain that runs on every settled frame, the settle test,
// the halting-popup test, the end-of-level test, the banner and the bonus phase.
// One instance for the whole run (`getInstance`); `MainGame::newGame` points it at the
// level, the HUD and the board layer's effect node before each game.
//
// Gate words used by the phases on the attributes map:
//   on      - the key is present and true
//   not off - the key is absent or true
//   present - the key is present, whatever its value

#include "board/AttrMap.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/base/Value.h"
#include "match/ItemRow.h"
#include "match/ScoreLabelPool.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
class Sprite;
}
class Hud;
class Level;
class MTile;

// Every key of the attributes map, in one place.
namespace GameKey {
// Per-move flags: set true by every resolution, each switched off by its phase.
inline constexpr const char* canBlockEatGem = "canBlockEatGem";
inline constexpr const char* changeTypeGem = "changeTypeGem";
inline constexpr const char* canSwap = "canSwap";
inline constexpr const char* canMatchBomb = "canMatchBomb";
inline constexpr const char* updatebottlepreactive = "updatebottlepreactive";
inline constexpr const char* updateEnemyNextTurn = "updateEnemyNextTurn";
inline constexpr const char* scrollMap = "scrollMap";
inline constexpr const char* convertgemtoBlock = "convertgemtoBlock";
// Switches: absent counts as on; a phase turns its switch off when the window has none of its objects.
inline constexpr const char* iscanBlockEatGem = "iscanBlockEatGem";
inline constexpr const char* iscanSwap = "iscanSwap";
inline constexpr const char* isupdatebottlepreactive = "isupdatebottlepreactive";
inline constexpr const char* isupdateEnemyNextTurn = "isupdateEnemyNextTurn";
inline constexpr const char* isupdateJumper = "isupdateJumper";
inline constexpr const char* isconvertgemtoBlock = "isconvertgemtoBlock";
// Pending data.
inline constexpr const char* numberGemSpecialCreate = "numberGemSpecialCreate";
inline constexpr const char* updateBlock = "updateBlock";
inline constexpr const char* blockChangeColor = "blockChangeColor";
inline constexpr const char* enemyCoordUpdated = "enemyCoordUpdated";
inline constexpr const char* enemyCoordDestroy = "enemyCoordDestroy";
inline constexpr const char* updateJumper = "updateJumper";
inline constexpr const char* addNewItemMission = "addNewItemMission";
} // namespace GameKey

class AlgorithmGame : public engine::Ref {
public:
    // The eight per-move flags, in the order the resolution sets them.
    static const std::vector<std::string>& perMoveFlags();
    // The six "is..." switches.
    static const std::vector<std::string>& switchKeys();

    bool missionComplete = false;
    bool bonusTime = false;
    Hud* hud = nullptr;                    // not owned
    Level* level = nullptr;                // not owned
    engine::Node* effectNode = nullptr;    // not owned: the board layer's effect sprite
    engine::ValueMap attributes;
    engine::RefVector<engine::Node> specialGemMarkers;
    engine::RefVector<engine::Sprite> colourSprites;
    MTile* lastBottleTile = nullptr;
    ScoreLabelPool scoreLabels;            // the score labels that have run out, for the next scores

    // The first call creates the engine and loads the rules data.
    static AlgorithmGame* getInstance();

    // Clears the per-attempt state: flags false, map emptied, markers taken off the
    // effect node and released, the conveyors' "transformpath" false.
    void reset();

    // The value under key converted, or the default when the key is absent.
    template <typename T>
    T getAttr(const std::string& key, const T& defaultValue) const;
    // Gate helpers over the attributes map.
    bool isOn(const std::string& key) const;
    bool isNotOff(const std::string& key) const;
    bool isPresent(const std::string& key) const;
    void setFlag(const std::string& key, bool value);

    // --- turn loop (AlgorithmGameTurn.cpp) ---
    // Every cell of the shown window is at rest with no erase pending.
    bool canNextTurn() const;
    // False while a popup that halts play is on the running scene.
    bool isContinueGame() const;
    // The eighteen phases, in order, when the board has settled.
    void matchGame();
    void matchEndGame();
    void showMissionCompleteText();
    void matchpreWinGame();
    bool haveUpdateBlock() const;

    // Between-move phases. Each tests its own gate and keeps its keys as the turn loop
    // expects; the work of the phases whose objects come later is a named step here.
    void matchUpdateBottlePreActive();
    void matchUpdateBottleActive();
    void matchBlockEatGem();
    void matchChangeGemType();
    void matchChangeSwapChildren();
    void matchGemBombChildren();
    void updateBlock();
    void matchEateItem();
    void matchBlockChangeColor();
    void updateEnemy();
    void matchUpdateJumper();
    void matchScrollMap();
    void matchAddItemMission();
    void matchConvertGemToBlock();
    // Blocks, changers, swapping cages and bombs (AlgorithmGameBlocks.cpp).
    // The explosion of the bomb gem in the cell, by its kind.
    void matchGemBomb1(MTile* cell);
    void matchGemBomb2(MTile* cell);
    // Places the block or cage of a level object definition in the cell (any other type: nothing).
    void addNewChildInTile(MTile* cell, const AttrMap& definition);
    // The two ways a block group changes: every block advances one state, or one block
    // drawn at random that can advance does (the list holds the group's cells).
    void matchChangeStateBlockAllGroup(const engine::RefVector<MTile>& cells);
    void matchChangeStateBlocksToActiveInGroup(const engine::RefVector<MTile>& cells);

    // --- chain preview (AlgorithmGamePreview.cpp) ---
    // The point lies inside the cell's sprite box shrunk by 15 points on every side.
    bool touchInTile(const engine::Vec2& coord, const engine::Vec2& point) const;
    bool touchInTile(const MTile* cell, const engine::Vec2& point) const;
    // Highlights what the chain being drawn (more than two cells) would clear and shows on
    // every counter cage on the way the damage it would take ("reduceFake"), which the
    // cage's next erase applies.
    void matchShowTilesSelecting(const engine::RefVector<MTile>& chain);
    // The previews of a column, a row, both (column first) and a gun gem's ray through a
    // coordinate; each follows the special gems it reaches that were not yet highlighted.
    void showClearColumnAtCoord(const engine::Vec2& coord);
    void showClearRowAtCoord(const engine::Vec2& coord);
    void showClearColumnRowAtCoord(const engine::Vec2& coord);
    void showGunAtCoord(const engine::Vec2& coord);
    void matchShowGun(const engine::RefVector<MTile>& cells);
    // The cells of the list, in order, neither highlighted nor in the player's chain.
    engine::RefVector<MTile> getTileUnSelect(const engine::RefVector<MTile>& cells) const;
    // Hides every highlight of the window and drops the fake damage of its cages.
    void hideTilesShowSelected();
    // Hides every highlight of the window; the fake damage stays for the erases.
    void matchHideTilesSelecting();

    // The shown window holds an object under this type key.
    bool windowHas(const std::string& typeKey) const;

    // Chain resolution, scoring, markers, labels and effects
    // (AlgorithmGameChain.cpp and its neighbours; edited by the rules' owner).
    // A copy of the special-gem thresholds.
    std::vector<int> getSpecialGemData() const;
    // Resolves a released chain (quiet: the bonus phase's single cells): flags, gem-connect
    // mission, guns, scores, erasures, markers, then the row / column / cross clear.
    void matchTilesSelected(const engine::RefVector<MTile>& cells, bool quiet);
    void matchClearByGun(const engine::RefVector<MTile>& cells, float delay);
    void matchScoreConnect(const engine::RefVector<MTile>& cells);
    void matchEraseTilesByNormalGem(const engine::RefVector<MTile>& cells, float delay);
    void matchEraseTilesBySpecialGem(MTile* centre, const engine::RefVector<MTile>& cells, float delay);
    // The same over a plain list of the level's cells (the line clears keep theirs on the stack).
    void matchEraseTilesBySpecialGem(MTile* centre, MTile* const* cells, std::size_t count, float delay);
    // Cells whose gem is a row or column gem, in list order.
    engine::RefVector<MTile> getTilesHaveGemClearCR(const engine::RefVector<MTile>& cells) const;
    // The same with no erase pending and no cage.
    engine::RefVector<MTile> getTileSpecialGemNotWaittingErease_CR(const engine::RefVector<MTile>& cells) const;
    // Gun gems with no erase pending (a caged gun counts).
    engine::RefVector<MTile> getTileSpecialGemNotWaittingErease_GUN(const engine::RefVector<MTile>& cells) const;
    // Turns the pending markers into row and column gems on random plain gems.
    void matchAddSpecialGem();
    // Adds a score to the HUD at once and shows its label after the delay.
    void addLabelScore(int score, const engine::Vec2& position, float delay);
    // Plays the sound and shows the effect layout after the delay (no layout: sound only).
    void addParticleNode(const std::string& layoutPath, const std::string& soundKey, const engine::Vec2& position,
                         float delay, int emissionRate);

    // Geometry over the shown window (AlgorithmGameLines.cpp).
    engine::RefVector<MTile> getTilesSurround(const int& column, const int& row) const;
    engine::RefVector<MTile> getTilesSurround(const engine::Vec2& coord) const;
    // Right, up, left, down.
    engine::RefVector<MTile> getTilesSurroundSameColumnOrRow(const int& column, const int& row) const;
    engine::RefVector<MTile> getTilesSurroundSameColumnOrRow(const engine::Vec2& coord) const;
    // (below, above) / (left, right), each from the centre outwards.
    std::pair<engine::RefVector<MTile>, engine::RefVector<MTile>> getTilesAtColumn(const engine::Vec2& coord) const;
    std::pair<engine::RefVector<MTile>, engine::RefVector<MTile>> getTilesAtRow(const engine::Vec2& coord) const;
    engine::RefVector<MTile> getTilesCross_TR(const engine::Vec2& coord) const;
    engine::RefVector<MTile> getTilesCross_TL(const engine::Vec2& coord) const;
    engine::RefVector<MTile> getTilesCross_BL(const engine::Vec2& coord) const;
    engine::RefVector<MTile> getTilesCross_BR(const engine::Vec2& coord) const;
    // Line, cross and gun clears, timed from `delay`.
    void matchClearColumnAtCoord(const engine::Vec2& coord, const float& delay, bool cross, bool scoreCentre);
    void matchClearRowAtCoord(const engine::Vec2& coord, const float& delay, bool cross, bool scoreCentre);
    void matchClearColumnRowAtCoord(const engine::Vec2& coord, const float& delay, bool scoreCentre);
    void matchScoreClear_COR(MTile* centre, const engine::RefVector<MTile>& cells, float delay, bool scoreCentre);
    void matchScoreClear_CAR(MTile* centre, const engine::RefVector<MTile>& cells, float delay, bool scoreCentre);
    void matchClearByGunAtCoord(const engine::Vec2& coord, float delay);
    void matchClearCross(const std::string& key, const engine::Vec2& coord, float delay);

    // Colour-collecting blocks, enemies and jumpers (AlgorithmGameEnemies.cpp).
    // Reactions to a hit: the gem in `from` knocks its colours off the colour block in
    // `cell`; an enemy is stunned, or erased when already stunned; the active jumper hands
    // its mark to another jumper of the window (one hand-over per move).
    void matchUpdateBlockChangeColor(MTile* from, MTile* cell);
    void matchStunEnemy(MTile* cell);
    void matchJumperRun(MTile* cell);
    // The three steps of the enemies' turn, in this order.
    void matchChangeStateStunToNormalEnemy();
    void matchChangeStateWaitToNormalEnemy();
    void matchEnemyJump();
    // End of chain resolution section.

    // --- boosters (AlgorithmGameBoosters.cpp) ---
    // Applies one booster of its record at a cell (untargeted ones ignore the cell; the goal
    // popup passes (-1, -1)). A targeted booster is spent when its effect acted, an
    // untargeted one always; a record without "key" or "target" does nothing.
    void matchItem(const ItemRow& row, const engine::Vec2& cell);
    // What a targeted booster would do at the cell; nothing for an untargeted one.
    void matchShowItem(const ItemRow& row, const engine::Vec2& cell);
    // The effects; the targeted ones answer whether they acted.
    bool matItemWaterSplash(const engine::Vec2& cell);
    bool matItemItemColorBurst(const engine::Vec2& cell);
    bool matItemItemRainbow(const engine::Vec2& cell);
    bool matItemItemCrossBlast(const engine::Vec2& cell);
    void matItemItemSuperJellys();
    void matItemItemColorSplash();
    // End of boosters section.

    ~AlgorithmGame() override;

private:
    AlgorithmGame() = default;
};

template <>
int AlgorithmGame::getAttr<int>(const std::string& key, const int& defaultValue) const;
template <>
bool AlgorithmGame::getAttr<bool>(const std::string& key, const bool& defaultValue) const;
