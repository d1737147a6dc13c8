/*
 * Builds the board layer's node tree, draws the level into it and scrolls the visible window. init
 * creates the nodes and the touch listener without needing a level; addTiles, addSpriteBoard,
 * addTransformPath and updataScrollMap read the level and must wait until it is set. Cells, border
 * and belts share tileLayer, so they scroll and are clipped together, while the effect and
 * tutorial nodes sit outside the clipper and are moved by the same amount. The destructor detaches
 * the shared rules objects from this game before it releases the level.
 */
#include "match/MainGame.h"

#include "board/Level.h"
#include "board/MTile.h"
#include "board/NullObject.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "match/AlgorithmConnect.h"
#include "match/AlgorithmGame.h"
#include "match/AlgorithmTransform.h"
#include "match/MatchScreens.h"
#include "services/Kit.h"
#include "services/VisibleRect.h"

#include <algorithm>
#include <cstdio>

// A reference to the board's own flag, so a write through either name is seen by both.
bool& MainGame::_isUpdateTransform = board::isUpdateTransform;

namespace {

// The pattern must hold exactly one integer placeholder; a result longer than 63 characters is cut
// off.
std::string numbered(const char* pattern, int code) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, code);
    return name;
}

// A sprite of the frame (an empty sprite when the sheet lacks it) at a point.
engine::Sprite* framedSprite(const std::string& frame, const engine::Vec2& at) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) sprite = engine::Sprite::create();
    sprite->setPosition(at);
    return sprite;
}

// End piece of an open belt: where its neighbour on the path lies.
int beltEndCode(const engine::Vec2& cell, const engine::Vec2& neighbour) {
    // For a cell at (2,3), a neighbour at (3,3) gives 1 and one at (1,3) gives 2; (2,4) gives 4
    // and (2,2) gives 8.
    if (neighbour.y == cell.y) return neighbour.x > cell.x ? 1 : 2;
    return neighbour.y > cell.y ? 4 : 8;
}

// Border frames by the four-bit code of the cells around a grid corner: 1 above left,
// 2 above right, 4 below left, 8 below right; the two diagonal codes draw two pieces.
const char* const kBorderFrames[16][2] = {
    {nullptr, nullptr},               {"tile2_4_1.png", nullptr}, {"tile2_3_1.png", nullptr},
    {"tile2_5.png", nullptr},         {"tile2_2.png", nullptr},   {"tile2_7.png", nullptr},
    {"tile2_1_1.png", "tile2_4.png"}, {"tile2_1_1.png", nullptr}, {"tile2_1.png", nullptr},
    {"tile2_2_1.png", "tile2_3.png"}, {"tile2_8.png", nullptr},   {"tile2_2_1.png", nullptr},
    {"tile2_6.png", nullptr},         {"tile2_3.png", nullptr},   {"tile2_4.png", nullptr},
    {nullptr, nullptr}};

} // namespace

MainGame::~MainGame() {
    hintTiles.clear();
    // A chain still being drawn when the scene goes holds this level's cells: drop it, so
    // the next game starts with no chain (its touch's end will never come).
    AlgorithmConnect* connect = AlgorithmConnect::getInstance();
    // The chain lives in a shared object, so its first cell is looked up in this level; a chain
    // that belongs to another level is left alone.
    if (level && !connect->selectedTiles.empty() && level->allTiles.contains(connect->selectedTiles.front())) {
        for (MTile* cell : connect->unSelectAllTiles()) cell->setAttr<bool>("tileselect", false);
        connect->unLines();
    }
    // The rules and the settling pass keep pointing at this game's level, HUD and effect node
    // until the next game; whatever reads them after this game (a late reward) must find
    // nothing, not freed ones.
    if (level) {  // a game was started, so the rules exist
        AlgorithmGame* rules = AlgorithmGame::getInstance();
        // Each pointer is cleared only while it still refers to this game. If a newer game has
        // already set its own, that one must survive this destructor.
        if (rules->level == level) rules->level = nullptr;
        if (rules->hud == hud) rules->hud = nullptr;
        if (rules->effectNode == effectSprite) rules->effectNode = nullptr;
        AlgorithmTransform* settling = AlgorithmTransform::getInstance();
        if (settling->level == level) settling->level = nullptr;
        // Released last, because the chain cleanup above still uses the level's cells.
        level->release();
    }
}

bool MainGame::init() {
    if (!Layer::init()) return false;
    boardRoot = engine::Node::create();
    addChild(boardRoot, 0);
    // addTiles reads this scale back when it centres the board.
    if (Kit::getRatio() == 1.333f) boardRoot->setScale(0.75f);
    // Holds only until addTiles sets the final position.
    boardRoot->setPositionY(100);

    clipper = engine::ClippingNode::create();
    boardRoot->addChild(clipper, 2);
    tileLayer = engine::Node::create();
    clipper->addChild(tileLayer, 2);
    effectSprite = engine::Sprite::create();
    boardRoot->addChild(effectSprite, 5);

    auto& screens = MatchScreens::get();
    tutorialGame = screens.createMoveTutorial ? screens.createMoveTutorial() : nullptr;
    // Other methods use tutorialGame without a null test, so a plain MoveTutorial fills in when
    // there is no creator or it returns nothing.
    if (!tutorialGame) tutorialGame = engine::createAutoreleased<MoveTutorial>();
    boardRoot->addChild(tutorialGame, 3);
    tutorialGame->setVisible(false);

    addTouchListener();
    return true;
}

void MainGame::addTouchListener() {
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    // The result of onTouchBegan decides whether this layer claims the touch, and so whether its
    // moves and its end arrive here.
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
}

void MainGame::addTiles() {
    const int columns = level->getAttr<int>("numberColumn");
    const int rows = level->getAttr<int>("numberRow");
    const engine::Size cell = MTile::_tileSize;
    const int width = int(cell.width * columns);
    // A tall level is centred by its visible window, not by its full height.
    const int height = int(cell.height * std::min(rows, Level::kWindowRows));
    const float scale = boardRoot->getScale();
    const engine::Vec2 centre = VisibleRect::center();
    // Shifts the origin left and down by half the scaled board: a width of 640 at scale 0.75 moves
    // it 240 points left of the centre.
    boardRoot->setPosition(centre.x + scale * float(-(width / 2)), centre.y + scale * float(-(height / 2)));

    // A board of 9 rows and 8 columns starts at 75 and, counting down once per cell, ends no lower
    // than 4. Cell sprites therefore stay above the squares at 0 and the belts at 1, and a lower
    // row draws over the row above it.
    int depth = rows * columns + 3;
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k) {
            MTile* tile = level->tileAt(k, r);
            if (!tile) continue;
            // A sprite that already has a parent is left where it is, but its depth is still used
            // up.
            if (tile->tileSprite && !tile->tileSprite->getParent()) tileLayer->addChild(tile->tileSprite, depth);
            --depth;
            // The parity of column plus row makes the checkerboard: (0,0) takes tile0.png and
            // (1,0) takes tile1.png.
            const std::string square = tile->getChild<NullObject*>() ? "tile2_null.png" : numbered("tile%d.png", (k + r) % 2);
            tileLayer->addChild(framedSprite(square, Level::pointForCoord(k, r, {0.5f, 0.5f})), 0);
        }
    addSpriteBoard();
    addTransformPath();
}

void MainGame::addSpriteBoard() { addBorderPieces(tileLayer, *level, 0); }

void MainGame::addTransformPath() { addConveyorPieces(tileLayer, *level, 1); }

void MainGame::addBorderPieces(engine::Node* layer, const Level& level, int z) {
    const int columns = level.getAttr<int>("numberColumn");
    const int rows = level.getAttr<int>("numberRow");
    // Positions outside the board count as not real, so the outer edge is drawn by the same rule
    // as the edge of a hole.
    auto real = [&](int column, int row) {
        if (column < 0 || row < 0 || column >= columns || row >= rows) return false;
        MTile* tile = level.tileAt(column, row);
        return tile && !tile->getChild<NullObject*>();
    };
    const engine::Size cell = MTile::_tileSize;
    // Both loops include their upper end because corners outnumber cells by one: 8 columns have 9
    // corner positions.
    for (int d = 0; d <= rows; ++d)
        for (int i = 0; i <= columns; ++i) {
            // At corner (0,0) only cell (0,0) can be real, which gives code 2 and tile2_3_1.png.
            // Inside a solid area all four bits are set, and code 15 draws nothing.
            const int code = (real(i - 1, d) ? 1 : 0) | (real(i, d) ? 2 : 0) | (real(i - 1, d - 1) ? 4 : 0) |
                             (real(i, d - 1) ? 8 : 0);
            // Half a cell back from the middle of cell (i, d) is the corner that the four tested
            // cells share.
            const engine::Vec2 corner =
                Level::pointForCoord(i, d, {0.5f, 0.5f}) - engine::Vec2(cell.width / 2, cell.height / 2);
            for (const char* frame : kBorderFrames[code])
                if (frame) layer->addChild(framedSprite(frame, corner), z);
        }
}

void MainGame::addConveyorPieces(engine::Node* layer, const Level& level, int z) {
    for (const std::vector<engine::Vec2>& path : level.transformPaths) {
        // A single point has no neighbour to take a direction from.
        if (path.size() < 2) continue;
        const bool closed = path.front() == path.back();
        std::vector<engine::Vec2> points = path;
        // A ring repeats its first point at the end, and that point needs a successor too. A B C D
        // A becomes A B C D A B, so the loop places pieces on B, C, D and A once each.
        if (closed) points.push_back(path[1]);
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            const engine::Vec2 p = points[i - 1], q = points[i], n = points[i + 1];
            int code = 0;
            // Bits 1 and 2 mean a neighbour to the left or right. A horizontal run sets both and
            // gives 3, while a vertical run sets none and gives 0.
            if ((p.y == q.y && p.x < q.x) || (n.y == q.y && n.x < q.x)) code |= 1;
            if ((n.y == q.y && n.x > q.x) || (p.y == q.y && p.x > q.x)) code |= 2;
            // Bits 4 and 8 mark a bend by the slope from previous to next point. Going (0,0),
            // (1,0), (1,1) sets 1 and 8, so ditch_9.png is used. Walking the same bend backwards
            // gives the same code.
            if ((p.y > n.y && p.x < n.x) || (p.y < n.y && p.x > n.x)) code |= 4;
            if ((p.y > n.y && p.x > n.x) || (p.y < n.y && p.x < n.x)) code |= 8;
            layer->addChild(
                framedSprite(numbered("ditch_%d.png", code), Level::pointForCoord(int(q.x), int(q.y), {0.5f, 0.5f})), z);
        }
        // The loop above skips the first and last points of an open belt, so they get end pieces
        // here; a ring has no ends.
        if (closed) continue;
        const engine::Vec2 first = path.front(), last = path.back();
        layer->addChild(framedSprite(numbered("ditch_%d.png", beltEndCode(first, path[1])),
                                     Level::pointForCoord(int(first.x), int(first.y), {0.5f, 0.5f})),
                        z);
        layer->addChild(framedSprite(numbered("ditch_%d.png", beltEndCode(last, path[path.size() - 2])),
                                     Level::pointForCoord(int(last.x), int(last.y), {0.5f, 0.5f})),
                        z);
    }
}

engine::Rect MainGame::clipRect() const {
    const engine::Size cell = MTile::_tileSize;
    const int rows = level ? level->getAttr<int>("numberRow") : 0;
    const float width = cell.width * kClipColumns;
    // Only the height follows the level, up to the window's rows; the width is fixed at
    // kClipColumns. Without a level the height is just the two margins, 30 points.
    const float height = cell.height * float(rows < 10 ? rows : Level::kWindowRows);
    return engine::Rect(-kClipMargin, -kClipMargin, width + 2 * kClipMargin, height + 2 * kClipMargin);
}

void MainGame::matchClippNode() {
    const engine::Rect rect = clipRect();
    engine::Node* stencil = engine::Node::create();
    stencil->setPosition(rect.origin);
    engine::Sprite* black = engine::Sprite::create("black.png");
    if (!black) black = engine::Sprite::create();
    // Anchored at its lower left corner, the sprite grows from the rectangle's origin when it is
    // scaled.
    black->setAnchorPoint({0, 0});
    black->setPosition(0, 0);
    // "black.png" is one point square, so its scale is the rectangle's size.
    black->setScale(rect.size.width, rect.size.height);
    stencil->addChild(black);
    clipper->setStencil(stencil);
}

bool MainGame::updataScrollMap() {
    // The layer moves down as the window's first row goes up: start row 4 with cells 80 high gives
    // -320.
    const float target = -float(level->getAttr<int>("startRow")) * MTile::_tileSize.height;
    float y = tileLayer->getPositionY();
    if (y == target) return false;
    // The last step is cut to land exactly on the target, which is what lets the equality test
    // above end the glide. From 0 to -40 the positions are -15, -30, -40.
    y = y > target ? std::max(y - kScrollStep, target) : std::min(y + kScrollStep, target);
    tileLayer->setPositionY(y);
    // These two nodes are not children of tileLayer, so they need the same offset to stay over
    // their cells.
    effectSprite->setPositionY(y);
    tutorialGame->setPositionY(y);
    return true;
}
