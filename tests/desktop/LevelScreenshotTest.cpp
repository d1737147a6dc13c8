// Offscreen screenshots of the level viewer checked against the board model: every
// shipped level's objects drawn in their cells, the drawing cases of a fixture map
// (slime, the start-of-level fill, diagonal gems), and on the showcase maps of the
// fixtures (every object kind painted on the board, drawn with the game's own data and
// art) the colour at the centre of each shown gem, the checkerboard's parity, the border
// band outside the real cells, empty (null) cells, and the nine-row window's clip edges.

#include "tests/desktop/BoardDrawCheck.h"
#include "tests/desktop/DesktopTest.h"

#include "app/game/GameBoot.h"
#include "app/game/LevelViewer.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "board/NullObject.h"
#include "board/Slime.h"
#include "engine/services/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/desktop/SdlRenderer.h"
#include "engine/render/Image.h"
#include "engine/services/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/scene/Scene.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using engine::Rgb;
using engine::Rgba;
using engine::Vec2;

namespace {

// The generated art's gem colours (tools/assetgen/art_gems.py).
const std::map<std::string, Rgb> kGemColours = {
    {"red", Rgb(0xe8, 0x28, 0x3a)},    {"green", Rgb(0x2f, 0xbf, 0x3f)},  {"blue", Rgb(0x2a, 0x74, 0xf0)},
    {"yellow", Rgb(0xff, 0xd2, 0x1f)}, {"purple", Rgb(0xa6, 0x3f, 0xe0)}, {"orange", Rgb(0xff, 0x8a, 0x14)},
};

int distance(const Rgba& a, const Rgb& b) {
    return std::abs(int(a.r) - b.r) + std::abs(int(a.g) - b.g) + std::abs(int(a.b) - b.b);
}

std::string nearestGemColour(const Rgba& p) {
    std::string best;
    int bestDistance = 1 << 30;
    for (const auto& c : kGemColours)
        if (distance(p, c.second) < bestDistance) bestDistance = distance(p, c.second), best = c.first;
    return bestDistance < 40 ? best : "";
}

} // namespace

class LevelScreenshotTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // The board's catalogues are loaded once and kept for the run, as in the game.
        ASSERT_TRUE(game::boot(fixtureRoot()));
        engine::FileUtils::getInstance()->addSearchPath(std::string(GAME_SOURCE_DIR) + "/tests/fixtures/showcase", true);
        openTarget();
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        DesktopTest::TearDown();
    }

    // Makes a fixture map of tests/fixtures/desktop/maps level `levelNumber`.
    void useFixtureMap(const std::string& file, int levelNumber) {
        std::ifstream in(std::string(GAME_FIXTURES_DIR) + "/desktop/maps/" + file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        engine::FileUtils::getInstance()->addMemoryFile("maps/map_" + std::to_string(levelNumber) + ".tmx", bytes.str());
    }

    // Shows the level, renders, writes the screenshot and decodes it again.
    void shoot(int levelNumber) {
        ASSERT_TRUE(viewer.show(levelNumber));
        engine::Director::getInstance()->step(1.0f / 60.0f);
        host->renderFrame();
        const std::string path = writableDir() + "level" + std::to_string(levelNumber) + ".png";
        ASSERT_TRUE(host->screenshot(path));
        ASSERT_TRUE(shot.initWithFile(path));
        ASSERT_EQ(shot.width, 720);
        ASSERT_EQ(shot.height, 1280);
        scene = engine::Director::getInstance()->getRunningScene();
        level = dynamic_cast<Level*>(scene->getUserObject());
        ASSERT_NE(level, nullptr);
        tileLayer = scene->getChildByPath("boardRoot/clipper/tileLayer");
        ASSERT_NE(tileLayer, nullptr);
    }

    Rgba shotAt(const Vec2& world) const {
        float px = 0, py = 0;
        host->renderer()->worldToPixel(world, px, py);
        const int x = int(std::floor(px)), y = int(std::floor(py));
        if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return Rgba(0, 0, 0, 0);
        const uint8_t* p = &shot.rgba[(std::size_t(y) * shot.width + x) * 4];
        return Rgba(p[0], p[1], p[2], p[3]);
    }
    // A point of cell (column, row) in world space; (0.5, 0.5) is its centre.
    Vec2 cellPoint(int column, int row, float ax, float ay) const {
        return tileLayer->convertToWorldSpace(Level::pointForCoord(column, row, {ax, ay}));
    }

    game::LevelViewer viewer;
    engine::Image shot;
    engine::Scene* scene = nullptr;
    Level* level = nullptr;
    engine::Node* tileLayer = nullptr;
};

TEST_F(LevelScreenshotTest, EveryShippedLevelDrawsEachObjectInTheCellThatHoldsIt) {
    const int count = game::levelCount();
    ASSERT_GT(count, 0);
    for (int n = 1; n <= count; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        shoot(n);
        const boarddraw::Summary summary = boarddraw::checkObjectsDrawnWhereTheModelHoldsThem(*host);
        EXPECT_GT(summary.objects, 0);
    }
}

// The fixture's level: diagonal gems on top, empty gem cells for the fill (one of them
// "nochild") in the middle, gems under slime (two layers, one layer, none) at the bottom.
constexpr int kFixtureLevel = 901;

TEST_F(LevelScreenshotTest, FixtureObjectsAreDrawnInTheirCells) {
    useFixtureMap("drawn_objects.tmx", kFixtureLevel);
    shoot(kFixtureLevel);
    const boarddraw::Summary summary = boarddraw::checkObjectsDrawnWhereTheModelHoldsThem(*host);
    EXPECT_EQ(summary.objects, 4 + 3 + 4 + 3);
    EXPECT_EQ(summary.kinds, 2);
}

// A slime hangs on the tile layer below the cell sprites: it shows around its cell's gem,
// where a cell without slime shows its checkerboard square.
TEST_F(LevelScreenshotTest, SlimeShowsOnTheCellsThatHoldIt) {
    useFixtureMap("drawn_objects.tmx", kFixtureLevel);
    shoot(kFixtureLevel);
    auto isSlime = [](const Rgba& p) { return p.g > p.r + 40 && p.g > p.b + 40; };
    for (int k = 0; k < 4; ++k) {
        const bool slimed = level->tileAt(k, 0)->getChild<Slime*>() != nullptr;
        EXPECT_EQ(slimed, k < 3) << "column " << k;
        for (const Vec2& corner : {Vec2(0.1f, 0.1f), Vec2(0.9f, 0.9f)})
            EXPECT_EQ(isSlime(shotAt(cellPoint(k, 0, corner.x, corner.y))), slimed) << "column " << k;
    }
}

// The map leaves the middle row's gem cells empty: the start-of-level fill gives each a
// gem (drawn in its colour), but not the "nochild" cell.
TEST_F(LevelScreenshotTest, TheStartOfLevelFillIsDrawn) {
    useFixtureMap("drawn_objects.tmx", kFixtureLevel);
    shoot(kFixtureLevel);
    for (int k = 0; k < 4; ++k) {
        Gem* gem = level->tileAt(k, 1)->getChild<Gem*>();
        if (k == 2) {
            EXPECT_EQ(gem, nullptr);
            EXPECT_EQ(nearestGemColour(shotAt(cellPoint(k, 1, 0.5f, 0.5f))), "");
            continue;
        }
        ASSERT_NE(gem, nullptr) << "column " << k;
        EXPECT_TRUE(gem->isReadyNextTurn());  // filled at rest
        EXPECT_EQ(nearestGemColour(shotAt(cellPoint(k, 1, 0.5f, 0.5f))), readAttr<std::string>(gem->attrs, "name", ""))
            << "column " << k;
    }
}

// Diagonal gems turn about their centre: what each one draws, along its cell's middle
// row and column, is centred on the cell's centre and stays inside the cell.
TEST_F(LevelScreenshotTest, DiagonalGemsAreDrawnCentredInTheirCells) {
    useFixtureMap("drawn_objects.tmx", kFixtureLevel);
    shoot(kFixtureLevel);
    for (int k = 0; k < 4; ++k) {
        Gem* gem = level->tileAt(k, 2)->getChild<Gem*>();
        ASSERT_NE(gem, nullptr);
        ASSERT_TRUE(gem->isTypeGun());
        const engine::Size s = gem->sprite->getContentSize();
        EXPECT_TRUE(gem->sprite->convertToWorldSpace(Vec2(s.width / 2, s.height / 2))
                        .fuzzyEquals(cellPoint(k, 2, 0.5f, 0.5f), 0.01f));
        // The points (a cell each side) where the frame changes when the gem is hidden.
        std::vector<Rgba> with, without;
        auto line = [&](std::vector<Rgba>& out) {
            out.clear();
            for (int i = -90; i <= 90; ++i) out.push_back(pixelAtWorld(cellPoint(k, 2, 0.5f + i / 90.0f, 0.5f)));
            for (int i = -90; i <= 90; ++i) out.push_back(pixelAtWorld(cellPoint(k, 2, 0.5f, 0.5f + i / 90.0f)));
        };
        line(with);
        gem->sprite->setVisible(false);
        host->renderFrame();
        line(without);
        gem->sprite->setVisible(true);
        host->renderFrame();
        for (int axis = 0; axis < 2; ++axis) {
            int first = 1000, last = -1000;
            for (int i = -90; i <= 90; ++i)
                if (with[axis * 181 + i + 90] != without[axis * 181 + i + 90]) first = std::min(first, i), last = std::max(last, i);
            ASSERT_LE(first, last) << gem->state << ": nothing drawn";
            EXPECT_NEAR(first + last, 0, 4) << gem->state << (axis ? " (column)" : " (row)");
            EXPECT_GE(first, -45) << gem->state;
            EXPECT_LE(last, 45) << gem->state;
        }
    }
}

TEST_F(LevelScreenshotTest, LevelOneShowsEveryGemItsCellHoldsOnTheCheckerboard) {
    shoot(1);
    const int columns = level->getAttr<int>("numberColumn"), rows = level->getAttr<int>("numberRow");
    ASSERT_EQ(columns, 7);
    int gemsChecked = 0, nullCells = 0;
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k) {
            MTile* cell = level->tileAt(k, r);
            ASSERT_NE(cell, nullptr);
            if (cell->getChild<NullObject*>()) {
                // An empty cell shows neither square nor gem: the background's blue.
                Rgba centre = shotAt(cellPoint(k, r, 0.5f, 0.5f));
                EXPECT_EQ(nearestGemColour(centre), "") << "cell " << k << "," << r;
                ++nullCells;
                continue;
            }
            Gem* gem = cell->getChild<Gem*>();
            if (!gem || gem->state != "normal" || !gem->sprite) continue;
            const std::string colour = readAttr<std::string>(gem->attrs, "name", "");
            if (!kGemColours.count(colour)) continue;
            const engine::Size s = gem->sprite->getContentSize();
            Rgba centre = shotAt(gem->sprite->convertToWorldSpace(Vec2(s.width / 2, s.height / 2)));
            EXPECT_EQ(nearestGemColour(centre), colour) << "cell " << k << "," << r;
            ++gemsChecked;
        }
    EXPECT_EQ(nullCells, 4);  // the four corners of this level
    EXPECT_GT(gemsChecked, 30);

    // Checkerboard: the corners of cells (free of gems) alternate light (k + r even)
    // and dark along a row.
    for (int k = 1; k + 1 < columns; ++k) {
        const int r = 3;
        Rgba here = shotAt(cellPoint(k, r, 0.04f, 0.04f));
        Rgba next = shotAt(cellPoint(k + 1, r, 0.04f, 0.04f));
        if ((k + r) % 2 == 0)
            EXPECT_GT(int(here.g), int(next.g) + 15) << "column " << k;
        else
            EXPECT_LT(int(here.g) + 15, int(next.g)) << "column " << k;
    }
}

// The board writes a bomb's countdown in black on the gem: the art must keep that spot
// light, left and right of the digits.
TEST_F(LevelScreenshotTest, BombCountdownSitsOnItsLightDial) {
    shoot(3);
    auto isLight = [](const Rgba& p) { return p.r > 200 && p.g > 200 && p.b > 170; };
    int bombs = 0;
    for (int r = 0; r < level->getAttr<int>("numberRow"); ++r)
        for (int k = 0; k < level->getAttr<int>("numberColumn"); ++k) {
            MTile* cell = level->tileAt(k, r);
            Gem* gem = cell ? cell->getChild<Gem*>() : nullptr;
            if (!gem || !gem->label || gem->label->getString().empty()) continue;
            const Vec2 centre = gem->label->convertToWorldSpace(
                Vec2(gem->label->getContentSize().width / 2, gem->label->getContentSize().height / 2));
            EXPECT_TRUE(isLight(shotAt(centre + Vec2(12, 0)))) << "bomb " << k << "," << r;
            EXPECT_TRUE(isLight(shotAt(centre - Vec2(12, 0)))) << "bomb " << k << "," << r;
            ++bombs;
        }
    EXPECT_EQ(bombs, 2);
}

TEST_F(LevelScreenshotTest, BorderBandRunsOutsideTheRealCells) {
    shoot(1);
    auto isBand = [](const Rgba& p) { return p.r > 170 && p.g > 150 && p.b < 200 && p.r > p.b + 30; };
    // Left edge of the board at row 3: the band lies just outside, the square inside.
    EXPECT_TRUE(isBand(shotAt(cellPoint(0, 3, -0.06f, 0.5f))));
    EXPECT_FALSE(isBand(shotAt(cellPoint(0, 3, 0.04f, 0.5f))));
    // The empty top-left corner cell: the band runs along the real cell beside it and
    // above the real cell below it, not across the empty cell's middle.
    EXPECT_TRUE(isBand(shotAt(cellPoint(1, 6, -0.06f, 0.5f))));
    EXPECT_TRUE(isBand(shotAt(cellPoint(0, 5, 0.5f, 1.06f))));
    EXPECT_FALSE(isBand(shotAt(cellPoint(0, 6, 0.5f, 0.5f))));
}

TEST_F(LevelScreenshotTest, TallLevelShowsOnlyItsNineRowWindow) {
    shoot(6);
    const int rows = level->getAttr<int>("numberRow");
    ASSERT_GT(rows, 9);
    const int start = viewer.startRow();
    ASSERT_EQ(start, level->getAttr<int>("startRow"));
    ASSERT_GE(start, 1);  // so there is a row below the window too
    auto gemColourAt = [&](int k, int r) {
        Gem* gem = level->tileAt(k, r) ? level->tileAt(k, r)->getChild<Gem*>() : nullptr;
        return gem && gem->state == "normal" ? readAttr<std::string>(gem->attrs, "name", "") : std::string();
    };
    for (int k = 0; k < 8; ++k) {
        // Top and bottom rows of the window are drawn...
        for (int r : {start, start + 8}) {
            const std::string colour = gemColourAt(k, r);
            if (kGemColours.count(colour)) {
                EXPECT_EQ(nearestGemColour(shotAt(cellPoint(k, r, 0.5f, 0.5f))), colour) << k << "," << r;
            }
        }
        // ...the rows beyond it are cut at the clip rectangle (15 points past the board).
        if (start + 9 < rows) {
            EXPECT_EQ(nearestGemColour(shotAt(cellPoint(k, start + 9, 0.5f, 0.5f))), "");
        }
        EXPECT_EQ(nearestGemColour(shotAt(cellPoint(k, start - 1, 0.5f, 0.5f))), "");
    }
    // The clip edge itself, below the window where row start - 1 lies behind it: its
    // square shows 14 points below the window's edge, the background at 16.
    const Vec2 edge = cellPoint(0, start, 0.04f, 0.0f);
    EXPECT_EQ(shotAt(edge - Vec2(0, 14)), shotAt(cellPoint(0, start - 1, 0.04f, 0.9f)));
    EXPECT_NE(shotAt(edge - Vec2(0, 14)), shotAt(edge - Vec2(0, 16)));
}

// Keys come the way the window delivers them: an SDL key release becomes an engine key,
// which the viewer hears through its keyboard listener in the next frame.
TEST_F(LevelScreenshotTest, ScrollingMovesTheWindowByOneRow) {
    shoot(6);
    viewer.listenForKeys();
    auto release = [&](SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = key;
        host->handleEvent(e);
        engine::Director::getInstance()->step(1.0f / 60.0f);  // dispatched; the viewer shows the new scene
        engine::Director::getInstance()->step(1.0f / 60.0f);  // the replacement takes effect
    };
    const int start = viewer.startRow();
    release(SDLK_DOWN);
    EXPECT_EQ(viewer.startRow(), start - 1);
    EXPECT_EQ(viewer.level(), 6);
    release(SDLK_UP);
    EXPECT_EQ(viewer.startRow(), start);
    release(SDLK_RIGHT);
    EXPECT_EQ(viewer.level(), 7);
    release(SDLK_PAGEUP);
    EXPECT_EQ(viewer.level(), 6);
    release(SDLK_a);  // no engine key: nothing happens
    EXPECT_EQ(viewer.level(), 6);
}
