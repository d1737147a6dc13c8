#pragma once
// The board layer of the game scene: draws the level's board once (cells, checkerboard,
// border, conveyors, the clipped window of at most nine rows), glides the window, takes
// the touches that draw a chain, shows the hint, and runs the per-frame step that lets the
// board settle after every move and then lets the rules take their turn.
//
// Node tree: this layer -> boardRoot(0) -> clipper(2) -> tileLayer(2)
//                                       -> effectSprite(5)   (labels, markers, effects)
//                                       -> tutorialGame(3)
// tileLayer holds the checkerboard and border (0), conveyor pieces and chain lines (1) and
// the cells' sprites (from rows x columns + 3 downward, bottom row first).
//
// MainGame.cpp: node tree, drawing, scroll, touch listener.
// MainGameTurn.cpp: newGame, resetGame, the per-frame step.
// MainGameInput.cpp: the touch hooks, hint, reshuffle and praise texts.

#include "board/SettleFlag.h"
#include "engine/base/RefVector.h"
#include "engine/scene/Layer.h"

#include <string>

namespace engine {
class ClippingNode;
class EventListenerTouchOneByOne;
class Event;
class Sprite;
class Touch;
}
class Hud;
class ItemTutorial;
class Level;
class MTile;
class MoveTutorial;

class MainGame : public engine::Layer {
public:
    // The board must settle before the rules run: raised by the board's erasures and by
    // Level::addTile, cleared by resetGame and by the per-frame step once settled. Its
    // storage is the board's flag.
    static bool& _isUpdateTransform;

    static constexpr float kHintDelay = 3.0f;
    static constexpr float kScrollStep = 15.0f;
    static constexpr int kHintActionTag = 1587;
    static constexpr float kClipMargin = 15.0f;
    static constexpr int kClipColumns = 8;

    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    Level* level = nullptr;  // owned: released when the board layer is destroyed
    Hud* hud = nullptr;      // not owned
    bool hintShown = false;
    float hintTimer = kHintDelay;
    engine::RefVector<MTile> hintTiles;
    engine::Node* boardRoot = nullptr;
    engine::ClippingNode* clipper = nullptr;
    engine::Node* tileLayer = nullptr;
    engine::Sprite* effectSprite = nullptr;
    MoveTutorial* tutorialGame = nullptr;
    ItemTutorial* tutorialUseItem = nullptr;

    ~MainGame() override;
    bool init() override;

    // --- node tree and drawing (MainGame.cpp) ---
    void addTouchListener();
    void addTiles();
    void addSpriteBoard();
    void addTransformPath();
    // The border pieces round the level's real cells and the conveyor pieces along its belts,
    // added to `layer` at depth `z`; the board layer and the level viewer draw them alike.
    static void addBorderPieces(engine::Node* layer, const Level& level, int z);
    static void addConveyorPieces(engine::Node* layer, const Level& level, int z);
    void matchClippNode();
    // Moves the window one step toward the level's current window; true when it moved.
    bool updataScrollMap();
    // The clip rectangle (in the clipper's space), margin included.
    engine::Rect clipRect() const;

    // --- level start and the frame (MainGameTurn.cpp) ---
    void newGame(Level* level, Hud* hud);
    void resetGame();
    void update(float dt) override;

    // --- input, hint, reshuffle (MainGameInput.cpp) ---
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // A cancelled touch drops the chain as a short release does.
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void hint(float dt);
    void showHint();
    void hideHint();
    void shuffleGemOnScene();
    void showTextEffect(const std::string& layoutPath, const std::string& soundKey);
    // The board coordinate under a world point ((-1, -1) off the board).
    engine::Vec2 coordForWorldPoint(const engine::Vec2& world) const;

private:
    // Ends the chain: drops it (short, or not the tutorial's), or resolves it.
    void releaseChain(bool cancelled);
};
