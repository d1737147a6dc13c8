// The play tool's state writer on its own: the board part of a level built from a
// showcase map (counter cages, slime, an erase pending), and the document of a scene
// without a game.
#include "app/game/GameBoot.h"
#include "app/play/PlayState.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "support/EngineTest.h"

#include <rapidjson/document.h>

#include <map>
#include <string>

class PlayStateTest : public EngineTest {
protected:
    std::string fixtureRoot() const override { return std::string(GAME_SOURCE_DIR) + "/Resources"; }
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(game::boot(fixtureRoot()));
        engine::FileUtils::getInstance()->addSearchPath(std::string(GAME_FIXTURES_DIR) + "/showcase", true);
    }
};

TEST_F(PlayStateTest, BoardListsEveryCellWithItsObjectsCountersAndPendingErases) {
    Level* level = Level::create(4);  // the showcase's cage level: counter cages from values
    ASSERT_NE(level, nullptr);
    level->tileAt(3, 5)->waitingErase["gem"] = 0.25f;

    rapidjson::Document board;
    board.Parse(play::boardJson(*level).c_str());
    ASSERT_FALSE(board.HasParseError());
    ASSERT_TRUE(board.IsArray());
    EXPECT_EQ(board.Size(), 72u);

    std::map<std::pair<int, int>, const rapidjson::Value*> cells;
    for (const auto& cell : board.GetArray()) cells[{cell["column"].GetInt(), cell["row"].GetInt()}] = &cell;
    const rapidjson::Value& erasing = *cells.at({3, 5});
    ASSERT_EQ(erasing["erasePending"].Size(), 1u);
    EXPECT_STREQ(erasing["erasePending"][0].GetString(), "gem");
    EXPECT_TRUE(erasing["inWindow"].GetBool());

    // Counter cages show the counts their values gave them (one without a value keeps the
    // catalogue's 5); every gem lists its colours.
    std::map<std::string, int> counters;
    for (const auto& cell : board.GetArray())
        for (const auto& object : cell["objects"].GetArray()) {
            const std::string type = object["type"].GetString();
            if (type == "gem") {
                EXPECT_GE(object["ids"].Size(), 1u);
                EXPECT_TRUE(object.HasMember("state"));
            }
            if (type == "cage" && std::string(object["name"].GetString()) == "cagecount")
                ++counters[object["curentFrame"].GetString()];
        }
    EXPECT_EQ(counters, (std::map<std::string, int>{{"3", 1}, {"4", 1}, {"5", 1}, {"6", 1}}));
    level->release();
}

TEST_F(PlayStateTest, ASceneWithoutAGameGivesTheFrameAndThePopups) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::Node::create(), 1, std::string("LayerSelectLevel"));
    rapidjson::Document state;
    state.Parse(play::stateJson(scene, 12).c_str());
    ASSERT_FALSE(state.HasParseError());
    EXPECT_TRUE(state["level"].IsNull());
    EXPECT_EQ(state["frame"].GetInt(), 12);
    ASSERT_EQ(state["popups"].Size(), 1u);
    EXPECT_STREQ(state["popups"][0].GetString(), "LayerSelectLevel");
    EXPECT_FALSE(state.HasMember("board"));
}
