// Layout files: the node tree with every widget kind, nested layouts, the text hook,
// and what a missing or malformed layout gives.

#include "support/EngineTest.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::LayoutLoader;
using engine::Node;
using engine::Vec2;

namespace {

class LayoutTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The sink holds this fixture's pointer, so it must be taken out again before the fixture
        // is destroyed.
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    // The hook and the sink are set outside the fixture and would outlive it: the sink writes to
    // logLines, and a test's hook may write to a local variable of that test. Both go before the
    // base class tears down, so lines logged by that teardown are not collected.
    void TearDown() override {
        LayoutLoader::setTextWidgetHook(nullptr);
        engine::setLogSink(nullptr);
        EngineTest::TearDown();
    }

    // A case-sensitive substring search over the lines gathered since logLines was last cleared.
    // It tells neither how often nor in which order the lines came.
    bool logged(const std::string& part) const {
        for (const std::string& line : logLines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    // Grows through the whole test. A test that checks several loads clears it between them, or an
    // earlier load's line would satisfy a later check.
    std::vector<std::string> logLines;
};

TEST_F(LayoutTest, BuildsTheTreeWithEveryKindAndItsProperties) {
    Node* root = LayoutLoader::createNode("engine/layout/popup.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), engine::Size(720, 1280));
    ASSERT_EQ(root->getChildrenCount(), 2u);

    // The cast gives null both for a missing child and for one of another widget class, so the
    // single null check after it covers the name and the kind. The same pattern repeats for each
    // widget below.
    auto* backdrop = dynamic_cast<engine::ui::Layout*>(root->getChildByName("bgBlack"));
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getBackGroundColorType(), engine::ui::Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(backdrop->getBackGroundColor(), engine::Rgb(0, 0, 0));
    EXPECT_EQ(backdrop->getBackGroundColorOpacity(), 150);
    EXPECT_TRUE(backdrop->isTouchEnabled());

    Node* board = root->getChildByName("board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getPosition(), Vec2(360, 640));
    EXPECT_EQ(board->getLocalZOrder(), 2);
    EXPECT_EQ(root->getChildren().back(), board);  // z 2 sorts after the backdrop

    auto* close = dynamic_cast<engine::ui::Button*>(root->getChildByPath("board/_btn_close"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getTag(), 12);
    EXPECT_EQ(close->getPosition(), Vec2(250, 400));
    EXPECT_EQ(close->getNormalFile(), "engine/render/font.png");
    EXPECT_EQ(close->getTitleText(), "X");
    EXPECT_EQ(close->getTitleFontSize(), 30);
    EXPECT_EQ(close->getTitleColor(), engine::Rgb(255, 0, 0));
    EXPECT_TRUE(close->isEnabled());
    auto* play = dynamic_cast<engine::ui::Button*>(board->getChildByName("_btn_play"));
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(play->isEnabled());

    auto* score = dynamic_cast<engine::ui::Text*>(board->getChildByName("_text_score"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "12345");
    EXPECT_EQ(score->getFontSize(), 40);
    EXPECT_EQ(score->getTextColor(), engine::Rgba(255, 204, 0, 255));
    EXPECT_EQ(score->getAnchorPoint(), Vec2(0, 0.5f));

    auto* level = dynamic_cast<engine::ui::TextBMFont*>(board->getChildByName("levelLabel"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getString(), "7");
    EXPECT_EQ(level->getFntFile(), "engine/render/font.fnt");
    // 1.2 and 0.8 have no exact binary form, so the scales are compared with a few units of
    // rounding allowed; the whole numbers around them are compared exactly.
    EXPECT_FLOAT_EQ(level->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(level->getScaleY(), 0.8f);
    EXPECT_EQ(level->getRotation(), 15);
    EXPECT_EQ(level->getOpacity(), 128);
    EXPECT_EQ(level->getColor(), engine::Rgb(0x80, 0xFF, 0x40));

    auto* glow = dynamic_cast<engine::Sprite*>(board->getChildByName("glow"));
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->isVisible());
    EXPECT_EQ(board->getChildren().front(), glow);  // z -1

    auto* image = dynamic_cast<engine::ui::ImageView*>(board->getChildByName("bg"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getTextureFile(), "engine/render/font.png");
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(board->getChildByName("progress"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 40);
    auto* list = dynamic_cast<engine::ui::ListView*>(board->getChildByName("list"));
    ASSERT_NE(list, nullptr);
    // Stops the test on a wrong count, because the next line indexes the second item.
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItems()[1]->getName(), "row2");
    EXPECT_EQ(list->getItemsMargin(), 8);
    auto* sparks = dynamic_cast<engine::ParticleSystem*>(board->getChildByName("sparks"));
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->getEmissionRate(), 25);
}

TEST_F(LayoutTest, NestedLayoutIsBuiltInPlaceWithItsOwnTimeline) {
    Node* root = LayoutLoader::createNode("engine/layout/popup.csb");
    Node* coin = root->getChildByPath("board/coin");
    ASSERT_NE(coin, nullptr);  // the entry's name replaces the nested root's
    EXPECT_EQ(coin->getPosition(), Vec2(-200, 400));
    auto* label = dynamic_cast<engine::ui::TextBMFont*>(coin->getChildByName("lbCoinT"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "250");
    // The nested timeline plays by itself (autoplay, looping) once the node runs.
    EXPECT_EQ(coin->getNumberOfRunningActions(), 1u);
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    scene->addChild(root);
    runFrames(5);
    // Five frames into a turn of 360 degrees over 20 frames: 5 * 18 = 90 degrees.
    EXPECT_FLOAT_EQ(label->getRotation(), 5 * 360.0f / 20);
    runFrames(21);  // one round is 21 frames: 0..20, then 0 again
    // 26 frames have passed, and 26 - 21 = 5, so the label is back at 90 degrees. A round of only
    // 20 frames would leave it at frame 6, which is 108 degrees.
    EXPECT_FLOAT_EQ(label->getRotation(), 5 * 360.0f / 20);
}

TEST_F(LayoutTest, AutoplayClipStartsWhenTheTimelineRunsAndNestedTimelineTakesTheEntryTag) {
    // The nested file has to be registered before the host layout is built, since the host's entry
    // refers to it by this path.
    engine::FileUtils::getInstance()->addMemoryFile("cos/spin.csb", R"({"root": {"name": "spinner"},
        "timeline": {"clips": [{"name": "idle", "start": 10, "end": 20}], "autoplay": {"clip": "idle"},
                     "tracks": [{"position": [[10, 0, 0], [20, 100, 0]]}]}})");
    Node* root = LayoutLoader::createNodeFromString(
        R"({"root": {"children": [{"kind": "layout", "name": "a", "tag": 77, "file": "cos/spin.csb"}]}})",
        "cos/host.csb");
    Node* spinner = root->getChildByName("a");
    ASSERT_NE(spinner, nullptr);
    // The entry's tag, 77, is the key by which the nested timeline is found among the node's
    // actions.
    auto* timeline = dynamic_cast<engine::Timeline*>(spinner->getActionByTag(77));
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getDuration(), 20);  // no "duration": the last frame used
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(spinner->getPosition(), Vec2(0, 0));
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    scene->addChild(root);
    runFrames(4);
    // The clip starts at frame 10, so four frames lead to frame 14: x = 100 * (14 - 10) / (20 -
    // 10) = 40.
    EXPECT_FLOAT_EQ(spinner->getPositionX(), 40);
    // Only six frames of the clip are left. The other fourteen show that the node stays at the
    // last key's position instead of running on or starting over.
    runFrames(20);
    EXPECT_FLOAT_EQ(spinner->getPositionX(), 100);
    EXPECT_FALSE(timeline->isPlaying());  // autoplay without "loop" plays once
}

TEST_F(LayoutTest, SameTreeFromBytesAndTheHookSeesEveryTextWidget) {
    std::vector<std::string> seen;
    // The name is recorded before it is replaced, so the list holds the font each widget had when
    // the hook was called, and the replacement can be checked on the finished tree.
    LayoutLoader::setTextWidgetHook([&seen](engine::ui::Text* text) {
        seen.push_back(text->getName() + ":" + text->getFontName());
        text->setFontName("fonts/country.ttf");
    });
    std::vector<unsigned char> bytes = engine::FileUtils::getInstance()->getDataFromFile("engine/layout/popup.csb");
    Node* root = LayoutLoader::createNodeFromBytes(bytes, "engine/layout/popup.csb");
    // The exact list also fixes the order of the calls and shows which widgets are left out: the
    // bitmap font labels and the button with a title do not appear.
    EXPECT_EQ(seen, (std::vector<std::string>{"_text_score:fonts/arial.ttf", "row1:", "row2:"}));
    auto* score = dynamic_cast<engine::ui::Text*>(root->getChildByPath("board/_text_score"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getFontName(), "fonts/country.ttf");
    EXPECT_EQ(score->getString(), "12345");

    // With no hook set, the same bytes must still load. The list is emptied first, so anything in
    // it afterwards could only come from this second load.
    LayoutLoader::setTextWidgetHook(nullptr);
    seen.clear();
    LayoutLoader::createNodeFromBytes(bytes, "engine/layout/popup.csb");
    EXPECT_TRUE(seen.empty());
}

TEST_F(LayoutTest, MissingOrMalformedLayoutGivesAnEmptyNodeAndALogLine) {
    // One malformed input: a label for failure messages, the layout's text and a part of the log
    // line expected for it.
    struct Case { const char* what; std::string text; const char* logPart; };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"not JSON", "<xml/>", "not valid JSON"},
        {"cut short", "{\"root\": {\"kind\": \"node\", \"children\": [", "not valid JSON"},
        {"array at the top", "[1, 2]", "no \"root\""},
        {"root not an object", "{\"root\": 5}", "no \"root\""},
    };
    for (const Case& c : cases) {
        logLines.clear();
        Node* node = LayoutLoader::createNodeFromString(c.text, "cos/bad.csb");
        // A failed load still gives a node, so a caller can use the result without a null check.
        ASSERT_NE(node, nullptr) << c.what;
        EXPECT_EQ(node->getChildrenCount(), 0u) << c.what;
        EXPECT_TRUE(logged(c.logPart)) << c.what;
        EXPECT_TRUE(logged("cos/bad.csb")) << c.what;
        // Timelines differ from nodes here: the same bad text gives null, so callers of
        // createTimeline have to check. The call comes after the log checks, so its own lines
        // cannot satisfy them.
        EXPECT_EQ(LayoutLoader::createTimeline(std::vector<unsigned char>(c.text.begin(), c.text.end()),
                                               "cos/bad.csb"),
                  nullptr)
            << c.what;
    }
    logLines.clear();
    Node* missing = LayoutLoader::createNode("engine/layout/no_such.csb");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("no_such.csb"));
    EXPECT_EQ(LayoutLoader::createTimeline("engine/layout/no_such.csb"), nullptr);
    Node* broken = LayoutLoader::createNode("engine/layout/broken.csb");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->getChildrenCount(), 0u);
}

TEST_F(LayoutTest, SlipsInsideAGoodLayoutCostOnlyThemselves) {
    // Each entry carries its own slip: a child that is a bare number, an unknown kind, a nested
    // layout without a file, one whose file does not exist, and a text with values of the wrong
    // type. In the track only [2, 3, 4] is a plain key of frame, x and y; the others are too
    // short, not an array, far out of range or before frame 0.
    const std::string text = R"({"root": {"name": "r", "position": "left", "scale": [1], "children": [
        7,
        {"kind": "wobbly", "name": "odd", "children": [{"name": "kept"}]},
        {"kind": "layout", "name": "nofile"},
        {"kind": "layout", "name": "gone", "file": "engine/layout/no_such.csb"},
        {"kind": "text", "name": "t", "text": 12, "fontSize": "big", "textColor": "#12345"}
    ]}, "timeline": {"duration": 10, "clips": [{"start": 0, "end": 5}],
        "tracks": [{"node": "odd", "position": [[0, 1], [2, 3, 4], "x", [1e300, 5, 5], [-4, 1, 1]]}]}})";
    Node* root = LayoutLoader::createNodeFromString(text, "cos/slips.csb");
    EXPECT_EQ(root->getName(), "r");
    // A position that is not a pair and a scale with a single number leave the defaults in place.
    EXPECT_EQ(root->getPosition(), Vec2(0, 0));
    EXPECT_EQ(root->getScale(), 1);
    // Five entries give four children: only the bare 7 is dropped, while the other faulty ones
    // still get a node.
    ASSERT_EQ(root->getChildrenCount(), 4u);
    // An unknown kind still becomes a node and keeps its children, so the subtree below it is not
    // lost.
    ASSERT_NE(root->getChildByPath("odd/kept"), nullptr);
    EXPECT_TRUE(logged("wobbly"));
    EXPECT_NE(root->getChildByName("nofile"), nullptr);
    EXPECT_NE(root->getChildByName("gone"), nullptr);
    EXPECT_TRUE(logged("no_such.csb"));
    auto* t = dynamic_cast<engine::ui::Text*>(root->getChildByName("t"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getString(), "");

    engine::Timeline* timeline =
        LayoutLoader::createTimeline(std::vector<unsigned char>(text.begin(), text.end()), "cos/slips.csb");
    ASSERT_NE(timeline, nullptr);
    // The stated duration holds, even with a key at frame 1e300 in the track.
    EXPECT_EQ(timeline->getDuration(), 10);
    EXPECT_TRUE(timeline->getAnimationInfos().empty());  // a clip needs a name
}

TEST_F(LayoutTest, ByteOrderMarkIsSkipped) {
    // The three bytes are the UTF-8 byte order mark. The brace may follow directly because it is
    // no hex digit and so ends the last escape.
    Node* root = LayoutLoader::createNodeFromString("\xEF\xBB\xBF{\"root\": {\"name\": \"bom\"}}", "cos/bom.csb");
    EXPECT_EQ(root->getName(), "bom");
    // The mark is accepted silently, not reported as a slip.
    EXPECT_TRUE(logLines.empty());
}

// Following the file's reference to itself would never end. The loader cuts it at the first
// repeat: the entry's node is there under its name but has no children, and the refusal is logged.
TEST_F(LayoutTest, LayoutThatIncludesItselfIsRefused) {
    Node* root = LayoutLoader::createNode("engine/layout/self_nest.csb");
    ASSERT_NE(root, nullptr);
    Node* inner = root->getChildByName("inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("refused"));
}

TEST_F(LayoutTest, LayoutWithoutTimelineHasNone) {
    EXPECT_EQ(LayoutLoader::createTimeline("engine/layout/self_nest.csb"), nullptr);
    // Having no timeline is a normal state, so null comes back without a log line. Asking for the
    // timeline also does not set off the refusal that building this file's nodes logs.
    EXPECT_TRUE(logLines.empty());
}

} // namespace
