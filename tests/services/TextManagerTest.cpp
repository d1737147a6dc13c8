// Localised texts: the base file merged with the per-country file, the country code
// from the settings store or the host, and the per-country layout font.
#include "ServicesFixture.h"

#include "engine/layout/LayoutLoader.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Text.h"
#include "engine/services/SettingsStore.h"
#include "services/TextManager.h"
#include "support/FakeHost.h"

#include <memory>

namespace {

using services_test::ServicesTest;

// Settings key of the stored country code. Tests write it directly to choose a country without
// asking the host, so it has to match the key that TextManager reads.
const char* const kCountryKey = "cocoi1546368undstry";

// Each test starts with a new TextManager and a host that answers the country query with
// hostCode_. The code can therefore come from two places, and a test picks one by filling the
// store or hostCode_.
class Texts : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        host_ = std::make_unique<harness::FakeHost>();
        // The handler reads hostCode_ when it is called, not when it is installed, so a test may
        // set or change the code after SetUp.
        host_->on("com/kovira/lib/KvUtils", "getCountryCode", "()Ljava/lang/String;",
                  [this](const engine::ValueVector&) { return engine::Value(hostCode_); });
        // The pointer has to be nulled after the delete, or getInstance() would hand out the freed
        // object. Deleting a null pointer does nothing, so the first test needs no special case.
        delete TextManager::ms_instance; // a fresh table per test
        TextManager::ms_instance = nullptr;
    }
    void TearDown() override {
        // The handler holds this fixture's pointer, so the host goes first, while the fixture is
        // still whole.
        host_.reset();
        ServicesTest::TearDown();
    }
    static std::string fixture(const char* name) { return std::string(GAME_FIXTURES_DIR) + "/services/" + name; }
    // Looks for a part of a message, so a file name is enough to find the load that mentioned it.
    bool logged(const std::string& text) const {
        for (const std::string& m : host_->bridgeMessages()) {
            if (m.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::unique_ptr<harness::FakeHost> host_;
    // Empty unless a test sets it, in which case the host answers with no country.
    std::string hostCode_;
};

TEST_F(Texts, CountryTextsOverTheDefaults) {
    hostCode_ = "TH";
    TextManager* texts = TextManager::getInstance();
    texts->initWithFile(fixture("text.json"));
    EXPECT_EQ(texts->getValue("play"), "Len");
    EXPECT_EQ(texts->getValue("empty_th"), "Default");  // an empty country text is not used
    EXPECT_EQ(texts->getValue("only_other"), "");       // neither "value" nor a TH text
    EXPECT_EQ(texts->getValue("number"), "12");
    EXPECT_EQ(texts->getValue("not_a_map"), "");
    EXPECT_EQ(texts->getValue("base_only"), "Thai base"); // from the per-country file
    EXPECT_EQ(texts->getValue("extra"), "Thai extra");
    EXPECT_EQ(texts->getValue("no_th"), "");                // only its country members count
    EXPECT_EQ(texts->getValue("missing"), "");
    // The reverse lookup works on the merged texts, so it finds the Thai word for the key.
    EXPECT_EQ(texts->getKey("Len"), "play");
    EXPECT_EQ(texts->getKey("nothing"), "");
    // The host's answer is saved, which is why later loads can do without asking.
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey(kCountryKey, ""), "TH");
}

TEST_F(Texts, StoredCodeIsUsedAndTheHostAskedOnlyWhenEmpty) {
    // Has to be stored before the file is loaded, because the code is looked up during the load.
    engine::SettingsStore::getInstance()->setStringForKey(kCountryKey, "VN");
    hostCode_ = "TH";
    TextManager::getInstance()->initWithFile(fixture("text.json"));
    // This entry has neither a default nor a Thai text, so getting one proves that the stored VN
    // was used and not the TH that the host would have given.
    EXPECT_EQ(TextManager::getInstance()->getValue("only_other"), "Choi");
    EXPECT_EQ(host_->countCalls("getCountryCode"), 0);
}

TEST_F(Texts, EmptyCodeIsAskedForAgain) {
    TextManager* texts = TextManager::getInstance();
    texts->initWithFile(fixture("text.json"));
    texts->initWithFile(fixture("text.json"));
    // An empty answer does not count as known, so each of the two loads asks again.
    EXPECT_EQ(host_->countCalls("getCountryCode"), 2);
    // With no country the default texts are used, and nothing from the Thai file is mixed in.
    EXPECT_EQ(texts->getValue("play"), "Play");
    EXPECT_EQ(texts->getValue("base_only"), "Base");
}

TEST_F(Texts, OnlyShortLetterCodesReachAFilePath) {
    // A usable code is two or three letters in either case. These break the rule by length, by a
    // digit or by other characters, and each is turned into an empty code.
    const char* unsafe[] = {"../../etc/x", "T", "THAI", "T1", "%s%n", "T/"};
    for (const char* code : unsafe) {
        hostCode_ = code;
        EXPECT_EQ(TextManager::getCountryCode(), "") << code;
    }
    hostCode_ = "%s%n";
    // Drops the messages of the loop above, so the log checks see only this load.
    host_->clearRecords();
    TextManager::getInstance()->initWithFile(fixture("text.json"));
    EXPECT_TRUE(logged("text.json")); // the per-country path is the base path itself
    EXPECT_FALSE(logged("%s%n"));
    EXPECT_EQ(TextManager::getInstance()->getValue("play"), "Play");
    for (const char* code : {"TH", "jp", "IRN"}) EXPECT_TRUE(TextManager::isUsableCountryCode(code)) << code;
}

TEST_F(Texts, MissingFilesKeepTheTable) {
    TextManager* texts = TextManager::getInstance();
    texts->initWithFile(fixture("text.json"));
    // Neither a missing file nor a name without an extension may empty the table: a failed load
    // leaves the earlier texts in place.
    texts->initWithFile("data/none.json");
    texts->initWithFile("x");
    EXPECT_EQ(texts->getValue("play"), "Play");

    engine::ValueMap table;
    engine::ValueMap entry;
    entry["value"] = engine::Value("Hi");
    table["hello"] = engine::Value(entry);
    // An entry without any text is accepted and reads as empty.
    table["bare"] = engine::Value(engine::ValueMap());
    texts->initWithValueMap(table);
    EXPECT_EQ(texts->getValue("hello"), "Hi");
    EXPECT_EQ(texts->getValue("bare"), "");
}

TEST_F(Texts, PerCountryLayoutFont) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The bytes are no real font. They only make the two paths exist for the lookup.
    files->addMemoryFile("fonts/arial.ttf", "font");
    files->addMemoryFile("fonts/arialTH.ttf", "font");
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    // The code goes in front of the extension, so TH turns fonts/arial.ttf into fonts/arialTH.ttf
    // when that file exists. If it does not, the given font is kept, and a font that is itself
    // missing resolves to an empty name.
    const struct {
        const char* code;
        const char* font;
        const char* resolved;
    } cases[] = {{"TH", "fonts/arial.ttf", "fonts/arialTH.ttf"},
                 {"th", "fonts/arial.ttf", "fonts/arial.ttf"},
                 {"VN", "fonts/arial.ttf", "fonts/arial.ttf"},
                 {"JP", "fonts/arial.ttf", "fonts/arial.ttf"}, // no JP file
                 {"TH", "", ""},
                 {"TH", "fonts/none.ttf", ""}};
    for (const auto& c : cases) {
        store->setStringForKey(kCountryKey, c.code);
        EXPECT_EQ(TextManager::resolveLayoutFont(c.font), c.resolved) << c.code << " " << c.font;
    }
}

TEST_F(Texts, LayoutTextWidgetsTakeTheCountryFont) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(std::string(GAME_SOURCE_DIR) + "/Resources");
    // Here widgets really load the font, so the country file gets the bytes of the real one. The
    // resource root has to be set first for that file to be found.
    files->addMemoryFile("fonts/arialTH.ttf", files->getDataFromFile("fonts/arial.ttf"));
    // The rule works through a hook of the layout loader, so it must be installed before a layout
    // is created.
    TextManager::installLayoutFontRule();
    const std::string layout =
        R"({"root":{"kind":"node","children":[{"kind":"text","name":"t","text":"a","font":"fonts/arial.ttf"},)"
        R"({"kind":"text","name":"s","text":"b","font":"Helvetica"}]}})";
    engine::SettingsStore* store = engine::SettingsStore::getInstance();

    store->setStringForKey(kCountryKey, "TH");
    engine::Node* node = engine::LayoutLoader::createNodeFromString(layout, "test.csb");
    EXPECT_EQ(node->getChild<engine::ui::Text>("t")->getFontName(), "fonts/arialTH.ttf");
    EXPECT_EQ(node->getChild<engine::ui::Text>("s")->getFontName(), "Helvetica"); // a system font name stays

    // The same text is built again after the change: the country is applied while a layout is
    // being created, and nodes that exist already are not touched. There is no VN font, so the
    // name from the layout stays.
    store->setStringForKey(kCountryKey, "VN");
    node = engine::LayoutLoader::createNodeFromString(layout, "test.csb");
    EXPECT_EQ(node->getChild<engine::ui::Text>("t")->getFontName(), "fonts/arial.ttf");
    // The hook is shared by all layouts in the process, so it is removed for the tests that
    // follow.
    engine::LayoutLoader::setTextWidgetHook(nullptr);
}

} // namespace
