// The shipped data files of the services parse and name files that exist.
#include "ServicesFixture.h"

#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "services/JsonUtils.h"
#include "services/Kit.h"
#include "services/Sound.h"
#include "services/TextManager.h"
#include "services/VisibleRect.h"

#include <rapidjson/document.h>

#include <filesystem>
#include <vector>

namespace {

using services_test::ServicesTest;

class ShippedData : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Set after the base SetUp so that this root is the one in force: paths such as
        // "data/sound.json" are then read from the source tree's Resources.
        engine::FileUtils::getInstance()->setResourceRoot(std::string(GAME_SOURCE_DIR) + "/Resources");
    }
};

TEST_F(ShippedData, SoundTableNamesExistingFiles) {
    const engine::ValueMap table = JsonUtils::getValueMapFromJsonFile("data/sound.json");
    // An empty table must stop the test here, since the loop over its entries below would
    // otherwise pass without checking anything.
    ASSERT_FALSE(table.empty());
    // Every key the game plays, the file paths it passes as keys included (the
    // shipped sounds are .wav files).
    for (const char* key : {"button_click", "music_menu", "music_ingame", "music_bonustime", "elec", "swap",
                            "success", "failed", "find_tip", "jewel_score", "sounds_spin", "sounds_star_award",
                            "sounds_target_complete", "sfx/button_click.mp3", "sfx/sound_booster_unlock.mp3",
                            "sfx/sound_buycomplete.mp3", "sfx/sounds_spin_out.mp3", "sfx/sounds_spin_win.mp3"}) {
        EXPECT_EQ(table.count(key), 1u) << key;
    }
    // Sound is given the same file before its lookups are compared with the table read directly,
    // so both sides come from one source.
    Sound::share()->PreloadSound("data/sound.json");
    for (const auto& [key, file] : table) {
        EXPECT_EQ(Sound::pathForKey(key), file.asString());
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(file.asString())) << file.asString();
    }
}

TEST_F(ShippedData, SpriteSheetListLoads) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile("data/loading.json");
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    ASSERT_FALSE(doc.HasParseError());
    int sheets = 0;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        // Each top-level member must have this one name; another name ends the test before its
        // value is read as an array.
        ASSERT_STREQ(it->name.GetString(), "plish");
        for (const auto& sheet : it->value.GetArray()) {
            ++sheets;
            EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(sheet.GetString())) << sheet.GetString();
        }
    }
    // Without this count, an empty object or empty arrays would pass the loops above.
    EXPECT_GT(sheets, 1);
    // After the list is checked by hand, it goes through the game's own loader, and one sheet is
    // looked up in the frame cache to show that the load took effect.
    Kit::loadResource("data/loading.json");
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("sheets/board.plist"));
}

TEST_F(ShippedData, TextsWithTheirThaiFile) {
    engine::SettingsStore::getInstance()->setStringForKey("cocoi1546368undstry", "TH");
    // The setting is stored first, then the old instance is dropped, so the new one is filled with
    // "TH" in place. The pointer must be nulled after the delete, or getInstance() would hand out
    // freed memory.
    delete TextManager::ms_instance;
    TextManager::ms_instance = nullptr;
    TextManager::getInstance()->initWithFile("data/text.json");
    // With "TH" set, this key is still expected in English while the next one must differ from its
    // English text, so both a kept and a replaced text are covered.
    EXPECT_EQ(TextManager::getInstance()->getValue("tut_connect"), "Drag across three or more\ngems of one colour");
    EXPECT_NE(TextManager::getInstance()->getValue("no_video"), "No video available, try again later");
    EXPECT_FALSE(JsonUtils::getValueMapFromJsonFile("data/textTH.json").empty());
}

TEST_F(ShippedData, ToastAndOverlayLayoutsHaveWhatTheirUsersFind) {
    engine::Node* toast = engine::LayoutLoader::createNode("cos/game_ui/Node_Toast.csb");
    ASSERT_NE(toast, nullptr);
    EXPECT_NE(toast->getChildByName("lbText"), nullptr);

    engine::Timeline* overlay = engine::LayoutLoader::createTimeline("cos/transcene.csb");
    ASSERT_NE(overlay, nullptr);
    for (const char* clip : {"fadeIn", "fadeOut"}) {
        // Only the length of a clip is fixed, not where it starts: frames 0 to 30 and 40 to 70
        // would both pass.
        const auto info = overlay->getAnimationInfo(clip);
        EXPECT_EQ(info.endIndex - info.startIndex, 30) << clip;
    }
}

// The overlay hides the whole screen while it covers, on a tall and a short phone.
TEST_F(ShippedData, OverlayCoverSpansTheVisibleArea) {
    // Height to width is about 2.17 for the first frame and 1.33 for the second, so a cover that
    // fits only one of the shapes fails.
    for (const engine::Size frame : {engine::Size(1080, 2340), engine::Size(768, 1024)}) {
        // Cleared before the new view is installed, so the rectangle of the previous frame size
        // isn't carried into this pass.
        VisibleRect::s_visibleRect = engine::Rect();
        installView(frame.width, frame.height);
        // Placed as the overlay places it (built here without the layout cache, which
        // other tests fill with their own "cos/transcene.csb").
        engine::Node* layout = engine::LayoutLoader::createNode("cos/transcene.csb");
        ASSERT_NE(layout, nullptr);
        layout->setPosition(VisibleRect::center());
        engine::Node* cover = layout->getChildByName("cover");
        ASSERT_NE(cover, nullptr);
        // Two opposite corners of the cover, in its own coordinates, are taken to world space,
        // which brings in the position and scale of the cover and its parents. The cover may reach
        // past the visible area but not fall short of it.
        const engine::Vec2 low = cover->convertToWorldSpace(engine::Vec2());
        const engine::Vec2 high = cover->convertToWorldSpace(
            engine::Vec2(cover->getContentSize().width, cover->getContentSize().height));
        const engine::Rect visible = VisibleRect::getVisibleRect();
        EXPECT_LE(low.x, visible.getMinX()) << frame.width;
        EXPECT_LE(low.y, visible.getMinY()) << frame.width;
        EXPECT_GE(high.x, visible.getMaxX()) << frame.width;
        EXPECT_GE(high.y, visible.getMaxY()) << frame.width;
    }
}

TEST_F(ShippedData, EveryShippedLayoutBuildsWithoutComplaint) {
    const std::filesystem::path root = std::filesystem::path(GAME_SOURCE_DIR) / "Resources";
    Kit::loadResource("data/loading.json");  // the sheets the layouts take their frames from
    std::vector<std::string> lines;
    // Any logged line counts as a complaint. The sink is set after the sheets are loaded, so only
    // what is logged while the layouts are built is collected.
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    int layouts = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "cos")) {
        if (entry.path().extension() != ".csb") continue;
        // The loader takes paths relative to Resources with forward slashes, so a file found at
        // Resources/cos/game_ui/Node_Toast.csb becomes "cos/game_ui/Node_Toast.csb".
        const std::string path = std::filesystem::relative(entry.path(), root).generic_string();
        ++layouts;
        engine::Node* node = engine::LayoutLoader::createNode(path);
        ASSERT_NE(node, nullptr) << path;
        EXPECT_FALSE(node->getChildren().empty()) << path;
    }
    engine::setLogSink(nullptr);
    // Guards against a search that finds few or no layouts, which would otherwise pass.
    EXPECT_GE(layouts, 3);
    // The message is evaluated only when the check fails, so front() isn't called on an empty
    // vector.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

} // namespace
