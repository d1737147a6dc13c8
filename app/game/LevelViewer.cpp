#include "app/game/LevelViewer.h"

#include "app/common/LevelProblem.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "board/Level.h"
#include "board/MTile.h"
#include "board/NullObject.h"
#include "match/MainGame.h"

namespace game {

namespace {

// Draw order in the tile layer: the checkerboard, the border and the conveyor pieces lie
// below z 0, where the cell tick hangs the slime; the cell sprites with their objects
// come above (z 4 and up, lower rows in front).
constexpr int kSquareZ = -3;
constexpr int kBorderZ = -2;
constexpr int kConveyorZ = -1;

std::string frameName(const char* pattern, int code) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, code);
    return name;
}

engine::Sprite* framedSprite(const std::string& frame, const engine::Vec2& at) {
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(frame);
    if (!s) s = engine::Sprite::create();
    s->setPosition(at);
    return s;
}

// Travel arrows on the belt cells (the cell's own sprite shows them).
void addBeltArrows(Level& level) {
    for (const std::vector<engine::Vec2>& path : level.transformPaths) {
        if (path.size() < 2) continue;
        std::vector<engine::Vec2> points = path;
        if (path.front() == path.back()) points.push_back(path[1]);
        int last = 1;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const engine::Vec2 a = points[i], b = points[i + 1];
            last = b.x > a.x ? 1 : b.x < a.x ? 2 : b.y > a.y ? 4 : 8;
            if (MTile* cell = level.tileAt(a)) cell->addTileFrame(frameName("hiii_%d.png", last));
        }
        if (MTile* cell = level.tileAt(points.back())) cell->addTileFrame(frameName("hiii_%d.png", last));
    }
}

} // namespace

int levelCount() {
    int n = 0;
    while (engine::FileUtils::getInstance()->isFileExist(app::levelMapPath(n + 1))) ++n;
    return n;
}

engine::Scene* createLevelScene(int levelNumber, int startRow) {
    Level* level = Level::create(levelNumber);
    if (!level) return nullptr;
    // The start-of-level fill, as the game runs it when a level starts: the map leaves
    // gem cells empty for it.
    level->shuffleAllGem();
    auto* director = engine::Director::getInstance();
    const engine::Rect visible = director->getVisibleRect();
    const engine::Size cell = MTile::_tileSize;
    const int columns = level->getAttr<int>("numberColumn");
    const int rows = level->getAttr<int>("numberRow");
    const int shownRows = std::min(rows, Level::kWindowRows);
    if (startRow < 0) startRow = level->getAttr<int>("startRow");
    startRow = std::max(0, std::min(startRow, rows - shownRows));

    engine::Scene* scene = engine::Scene::create();
    scene->setUserObject(level);  // the scene keeps the level (and its cells) alive
    level->release();

    engine::Sprite* background = engine::Sprite::create("background/bg1.png");
    if (background) {
        background->setAnchorPoint({0, 0});
        background->setPosition(visible.origin);
        const engine::Size s = background->getContentSize();
        if (s.width > 0 && s.height > 0)
            background->setScale(visible.size.width / s.width, visible.size.height / s.height);
        scene->addChild(background, -1, std::string("background"));
    }

    // The board centred by its real columns and at most nine rows.
    const int boardW = int(cell.width * columns), boardH = int(cell.height * shownRows);
    engine::Node* boardRoot = engine::Node::create();
    boardRoot->setPosition(visible.getMidX() - float(boardW / 2), visible.getMidY() - float(boardH / 2));
    scene->addChild(boardRoot, 0, std::string("boardRoot"));

    // The shown window: eight columns wide, 15 points beyond the board on every side.
    engine::Node* stencil = engine::Node::create();
    stencil->setPosition(-15, -15);
    engine::Sprite* mask = engine::Sprite::create("black.png");
    if (!mask) mask = engine::Sprite::create();
    mask->setAnchorPoint({0, 0});
    mask->setScale(cell.width * 8 + 30, cell.height * shownRows + 30);
    stencil->addChild(mask);
    engine::ClippingNode* clipper = engine::ClippingNode::create(stencil);
    boardRoot->addChild(clipper, 2, std::string("clipper"));
    engine::Node* tileLayer = engine::Node::create();
    tileLayer->setPositionY(-float(startRow) * cell.height);
    clipper->addChild(tileLayer, 2, std::string("tileLayer"));

    int depth = rows * columns + 3;
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k) {
            MTile* tile = level->tileAt(k, r);
            if (!tile || !tile->tileSprite) continue;
            tile->addTileFrame("tile2_null.png");
            tile->setCorrectPosition();
            if (!tile->tileSprite->getParent()) tileLayer->addChild(tile->tileSprite, depth--);
            const bool isNull = tile->getChild<NullObject*>() != nullptr;
            tileLayer->addChild(framedSprite(isNull ? std::string("tile2_null.png") : frameName("tile%d.png", (k + r) % 2),
                                             Level::pointForCoord(k, r, {0.5f, 0.5f})),
                                kSquareZ);
        }
    MainGame::addBorderPieces(tileLayer, *level, kBorderZ);
    MainGame::addConveyorPieces(tileLayer, *level, kConveyorZ);
    addBeltArrows(*level);
    // One tick of every cell, as the board layer gives them each frame: it hangs the
    // slime (placed before its cell reached the layer) on the layer and lands the
    // fill's gems, which start at their resting place.
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k)
            if (MTile* tile = level->tileAt(k, r)) tile->update(0);

    // Heading: the level in the bitmap font, its size in a TrueType label.
    engine::Label* number = engine::Label::createWithBMFont("fonts/font_score_show.fnt", std::to_string(levelNumber));
    number->setAnchorPoint({0.5f, 0.5f});
    number->setPosition(visible.getMidX(), visible.getMaxY() - 90);
    scene->addChild(number, 3, std::string("levelNumber"));
    char info[128];
    std::snprintf(info, sizeof info, "Level %d: %d x %d, rows %d-%d", levelNumber, columns, rows, startRow,
                  startRow + shownRows - 1);
    engine::Label* title = engine::Label::createWithTTF(info, "fonts/Marker Felt.ttf", 30);
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition(visible.getMidX(), visible.getMaxY() - 160);
    scene->addChild(title, 3, std::string("title"));
    engine::Label* help = engine::Label::createWithTTF("left/right: level   up/down: scroll", "fonts/arial.ttf", 22);
    help->setAnchorPoint({0.5f, 0.5f});
    help->setPosition(visible.getMidX(), visible.getMinY() + 60);
    help->setOpacity(200);
    scene->addChild(help, 3, std::string("help"));
    return scene;
}

bool LevelViewer::show(int levelNumber, int startRow) {
    engine::Scene* scene = createLevelScene(levelNumber, startRow);
    if (!scene) return false;
    level_ = levelNumber;
    const Level* level = dynamic_cast<Level*>(scene->getUserObject());
    rows_ = level ? level->getAttr<int>("numberRow") : 0;
    const engine::Node* layer = scene->getChildByPath("boardRoot/clipper/tileLayer");
    startRow_ = layer && MTile::_tileSize.height > 0 ? int(-layer->getPositionY() / MTile::_tileSize.height + 0.5f) : 0;
    auto* director = engine::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    return true;
}

LevelViewer::~LevelViewer() {
    if (!keys_) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(keys_);
    keys_->release();
}

void LevelViewer::listenForKeys() {
    if (keys_) return;
    keys_ = engine::EventListenerKeyboard::create();
    keys_->retain();
    keys_->onKeyReleased = [this](engine::KeyCode key, engine::Event*) { handleKey(key); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys_, 1);
}

void LevelViewer::handleKey(engine::KeyCode key) {
    using engine::KeyCode;
    // Only the step to the next level looks for the maps on disk.
    if ((key == KeyCode::RIGHT || key == KeyCode::PAGE_DOWN) && level_ < levelCount()) {
        show(level_ + 1);
    } else if ((key == KeyCode::LEFT || key == KeyCode::PAGE_UP) && level_ > 1) {
        show(level_ - 1);
    } else if (key == KeyCode::UP && startRow_ + Level::kWindowRows < rows_) {
        show(level_, startRow_ + 1);
    } else if (key == KeyCode::DOWN && startRow_ > 0) {
        show(level_, startRow_ - 1);
    }
}

} // namespace game
