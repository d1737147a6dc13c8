// The save file and saved progress: format compatibility with the shipped game,
// changed keys only, and no lost progress on failed writes or damaged files.
#include "ServicesFixture.h"

#include "engine/services/FileUtils.h"
#include "platform/KvUtils.h"
#include "services/SaveXml.h"
#include "services/UserData.h"

#include <filesystem>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace {

using services_test::ServicesTest;

// The exact bytes a written file starts with; the tests compare whole files, so the line break
// counts too.
const char* const kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Works on a real file in the test's own temporary directory. Most checks follow one pattern:
// change values, save, restart, and see what comes back from disk.
class SaveFile : public ServicesTest {
protected:
    // A new run of the program: singletons dropped, progress loaded from disk.
    static UserData* restart() {
        // The singletons go first, so that Load() has to read the disk and cannot answer from
        // memory. Unsaved changes are lost here, and callers must go on with the returned pointer
        // instead of one taken earlier.
        services_test::resetGameSingletons();
        UserData::share()->Load();
        return UserData::share();
    }
    // copy_file throws when the target exists, so this has to run before the first restart(),
    // which creates the file.
    void installFixture(const char* name) {
        std::filesystem::copy_file(std::string(GAME_FIXTURES_DIR) + "/services/" + name, saveFilePath());
    }
    bool exists(const std::string& path) const { return std::filesystem::exists(path); }
    // The shipped fixture's text, for variants of it.
    static std::string shippedText() {
        return readFile(std::string(GAME_FIXTURES_DIR) + "/services/com_ro_vel_shipped.xml");
    }
    // A file's entries as saved progress reads them at start-up.
    static std::map<std::string, std::string> storedEntries() { return SaveXml::LoadAll(); }
};

// The encoded form in which a value stands in the file, for tests that build file text or compare
// raw entries.
std::string stored(const std::string& value) { return KvUtils::getInstance()->compress(value); }

// Loading without a file already writes one with an empty root. The map index starts at 1, the
// other values at 0.
TEST_F(SaveFile, FirstRunCreatesAnEmptyStore) {
    UserData* data = restart();
    EXPECT_EQ(readFile(saveFilePath()), std::string(kHeader) + "<ro_vel/>\n");
    EXPECT_TRUE(SaveXml::LoadAll().empty());
    EXPECT_EQ(data->getMapIndex(), 1);
    EXPECT_EQ(data->getCoin(), 0);
    EXPECT_EQ(data->getLevelPassed(), 0);
    EXPECT_EQ(data->getScore(4), 0);
    EXPECT_EQ(data->getItem("hammer"), 0);
}

// Covers each value type read from text: int, string, bool in both states, and a vector. The
// defaults passed in differ from the stored values, so an entry that was not found would show.
TEST_F(SaveFile, ReadsAFileOfTheShippedGame) {
    installFixture("com_ro_vel_shipped.xml");
    UserData* data = restart();
    EXPECT_EQ(data->getCoin(), 100);
    EXPECT_EQ(data->getLevelPassed(), 3);
    EXPECT_EQ(data->get<int>("kidsHsSDLad9al9k", 0), 5);
    EXPECT_EQ(data->get<std::string>("8lkjfds743ncxfds", ""), "[3,17,5,0,11,8,14]");
    EXPECT_TRUE(data->get<bool>("065Afg347gkjdfhk", false));
    EXPECT_FALSE(data->get<bool>("165Afg347gkjdfhk", true));
    EXPECT_EQ(data->get<engine::Vec2>("selectLevelCurrentPosition", engine::Vec2()), engine::Vec2(360, 640));
    // A value that does not decode, and an empty one, read as the default.
    EXPECT_EQ(data->getItem("hammer"), 0);
    EXPECT_EQ(data->get_string("iteitemitemitemmhammer", "none"), "none");
    EXPECT_EQ(data->get_string("scorescorescore1", "none"), "none");
}

// Elements come out sorted by key, not in the order of the calls: level_passed is set first here
// and stands last in the file, after the keys beginning with 0, 8 and c.
TEST_F(SaveFile, WritesTheShippedFormat) {
    UserData* data = restart();
    data->setLevelPassed(3);
    data->setCoin(100);
    data->write<bool>("065Afg347gkjdfhk", true);
    data->write_string("8lkjfds743ncxfds", "[3,17,5,0,11,8,14]");
    data->save();
    EXPECT_EQ(readFile(saveFilePath()), std::string(kHeader) +
                                            "<ro_vel>\n"
                                            "    <065Afg347gkjdfhk>eNqrTC0GAAKrAVI=</065Afg347gkjdfhk>\n"
                                            "    <8lkjfds743ncxfds>eNqLNtYxNNcx1THQMTTUsdAxNIkFACOLA8A=</8lkjfds743ncxfds>\n"
                                            "    <coincoincoin>eNozNDAAAAEmAJI=</coincoincoin>\n"
                                            "    <level_passed>eNozBgAANAA0</level_passed>\n"
                                            "</ro_vel>\n");
    // Keys beginning with a digit come back in the next run.
    data = restart();
    EXPECT_EQ(data->get_string("8lkjfds743ncxfds", ""), "[3,17,5,0,11,8,14]");
    EXPECT_TRUE(data->get<bool>("065Afg347gkjdfhk", false));
    EXPECT_EQ(data->getCoin(), 100);
}

TEST_F(SaveFile, SaveWritesOnlyChangedKeys) {
    installFixture("com_ro_vel_shipped.xml");
    const std::string before = readFile(saveFilePath());
    UserData* data = restart();
    data->setLevelPassed(3); // unchanged
    data->setCoin(250);
    data->write_string("never_stored", ""); // equals the empty text of a missing key
    data->save();

    std::string expected = before;
    // Only the 16 characters of the coin value are swapped in a copy of the old text, so the
    // comparison also proves that the other entries and the layout stay as they were.
    expected.replace(expected.find("eNozNDAAAAEmAJI="), 16, "eNozMjUAAAEzAJg=");
    const std::string empty = "<scorescorescore1></scorescorescore1>";
    expected.replace(expected.find(empty), empty.size(), "<scorescorescore1/>"); // the XML writer's short form
    EXPECT_EQ(readFile(saveFilePath()), expected);
    EXPECT_TRUE(data->pendingChanges().empty());

    // Nothing changed since: the next save does not touch the file at all.
    std::filesystem::remove(saveFilePath());
    data->save();
    EXPECT_FALSE(exists(saveFilePath()));
}

// A failed write must leave the old file whole and the changes in memory, so that a later save can
// still store them.
TEST_F(SaveFile, CrashBeforeTheRenameKeepsTheOldFileAndRetries) {
    UserData* data = restart();
    data->setCoin(100);
    data->save();
    const std::string saved = readFile(saveFilePath());

    data->setCoin(250);
    data->setLevelPassed(7);
    // Only the next write fails; the second save below succeeds without further setup.
    engine::FileUtils::getInstance()->failNextWrites(1);
    data->save();
    EXPECT_EQ(readFile(saveFilePath()), saved);
    // Both keys stay pending, since the file is written as a whole or not at all.
    EXPECT_EQ(data->pendingChanges().size(), 2u);

    data->save(); // the next save point writes both
    EXPECT_TRUE(data->pendingChanges().empty());
    data = restart();
    EXPECT_EQ(data->getCoin(), 250);
    EXPECT_EQ(data->getLevelPassed(), 7);
}

// Loading a cut file starts with default values, but its bytes are kept under the .bad name.
// Without the move, the next save would overwrite the only copy of the player's progress.
TEST_F(SaveFile, DamagedFileIsMovedAsideAndSavingWorksAgain) {
    installFixture("com_ro_vel_truncated.xml");
    const std::string damaged = readFile(saveFilePath());
    UserData* data = restart();
    EXPECT_EQ(data->getCoin(), 0);
    EXPECT_EQ(readFile(saveFilePath() + ".bad"), damaged);

    data->setCoin(42);
    data->save();
    data = restart();
    EXPECT_EQ(data->getCoin(), 42);
}

// A file of no bytes has no root element, so it is treated as damaged and not as an empty store.
TEST_F(SaveFile, EmptyFileIsReplacedToo) {
    writeFile(saveFilePath(), "");
    UserData* data = restart();
    data->setCoin(5);
    data->save();
    EXPECT_EQ(restart()->getCoin(), 5);
    EXPECT_TRUE(exists(saveFilePath() + ".bad"));
}

// One unusable key must not block the rest: the coin value reaches the disk while the item exists
// only in memory and is gone after the restart.
TEST_F(SaveFile, KeyThatCannotBeAnElementNameIsLeftOutAndTheSaveGoesOn) {
    UserData* data = restart();
    data->setItem("bad key<&", 3);
    data->setCoin(9);
    data->save();
    EXPECT_EQ(data->pendingChanges().size(), 1u); // the bad key stays pending
    data = restart();
    EXPECT_EQ(data->getCoin(), 9);
    EXPECT_EQ(data->getItem("bad key<&"), 0);
}

TEST_F(SaveFile, ValueThatCannotBeEncodedIsLeftOutAndTheSaveGoesOn) {
    UserData* data = restart();
    // Fails for the text 666 alone, so the same save holds one value that cannot be encoded and
    // one that can.
    UserData::setEncoderForTests([](const std::string& value) -> std::string {
        if (value == "666") throw std::runtime_error("deflateInit failed while compressing.");
        return KvUtils::getInstance()->compress(value);
    });
    data->setCoin(666);
    data->setLevelPassed(4);
    EXPECT_NO_THROW(data->save());
    // Null puts the normal encoder back, which lets the later save succeed.
    UserData::setEncoderForTests(nullptr);
    // Pending changes hold the plain text, not the encoded one, so they can be encoded afresh at
    // the next save.
    EXPECT_EQ(data->pendingChanges(), (std::map<std::string, std::string>{{"coincoincoin", "666"}}));
    data->save(); // encodable again: written at the next save point
    data = restart();
    EXPECT_EQ(data->getCoin(), 666);
    EXPECT_EQ(data->getLevelPassed(), 4);
}

TEST_F(SaveFile, MemoryOnlyUntilSaveAndResetThrowsChangesAway) {
    UserData* data = restart();
    data->setCoin(5);
    data->setScore(12, 900);
    EXPECT_EQ(data->getScore(12), 900);
    EXPECT_EQ(data->get_string("scorescorescore12", ""), "900");
    // Nothing has been saved in this run, so going back to the last saved state means the
    // defaults.
    data->reset();
    EXPECT_EQ(data->getCoin(), 0);

    data->write_string("coincoincoin", "");
    EXPECT_EQ(data->get<int>("coincoincoin", 7), 0); // present but empty reads 0
    // The text form has two decimals, so 1.006 comes back as 1.01 even though the key is missing.
    EXPECT_EQ(data->get<engine::Vec2>("selectLevelCurrentPosition", engine::Vec2(1.006f, 2)),
              engine::Vec2(1.01f, 2)); // the default passes through its text form

    // reset() goes back to what the last save wrote, never-stored empty keys included,
    // and not to a value whose write failed.
    data->setCoin(3);
    data->write_string("blank", "");
    data->save();
    // The 8 never reaches the disk because the write fails, so reset() must return to 3, the value
    // of the last successful save.
    data->setCoin(8);
    engine::FileUtils::getInstance()->failNextWrites(1);
    data->save();
    data->reset();
    EXPECT_EQ(data->getCoin(), 3);
    // An empty value that was written counts as present, so the default "none" is not used.
    EXPECT_EQ(data->get_string("blank", "none"), "");
    // Unlike reset(), this also empties the file.
    data->clear();
    EXPECT_TRUE(SaveXml::LoadAll().empty());
}

// Uses the store directly, where values are plain text without the encoding that saved progress
// adds.
TEST_F(SaveFile, StoreTypedValues) {
    SaveXml* store = SaveXml::getInstance();
    ASSERT_NE(store, nullptr);
    store->setStringForKey("a", "True");
    store->setStringForKey("n", "12abc");
    store->setStringForKey("d", "1.123456789");
    store->setDoubleForKey("f", 0.5);
    store->setBoolForKey("b", true);
    store->setStringForKey("a2", "x");
    store->setStringForKey("a2", "y");
    // Only the exact lower-case word counts as true, so "True" reads as false although the default
    // is true.
    EXPECT_FALSE(store->getBoolForKey("a", true));
    EXPECT_TRUE(store->getBoolForKey("b", false));
    EXPECT_TRUE(store->getBoolForKey("missing", true));
    // The leading digits are read and the rest is ignored, so "12abc" gives 12.
    EXPECT_EQ(store->getIntegerForKey("n", 0), 12);
    // The text is cut after seven decimals, not rounded; rounding 1.123456789 would give
    // 1.1234568.
    EXPECT_DOUBLE_EQ(store->getDoubleForKey("d", 0), 1.1234567);
    // Doubles are stored with six decimals, so 0.5 becomes "0.500000".
    EXPECT_EQ(store->getStringForKey("f", ""), "0.500000");
    EXPECT_FLOAT_EQ(store->getFloatForKey("f", 0), 0.5f);
    EXPECT_EQ(store->getStringForKey(nullptr, "def"), "def");

    const auto all = SaveXml::LoadAll();
    EXPECT_EQ(all.at("a2"), "y");
    // Seven calls leave six entries: the second write to a2 replaces the first instead of adding
    // an element.
    EXPECT_EQ(all.size(), 6u);
    const std::string text = readFile(saveFilePath());
    EXPECT_LT(text.find("<a>"), text.find("<n>")); // new keys are appended in order

    store->deleteValueForKey("a");
    EXPECT_EQ(store->getStringForKey("a", "gone"), "gone");
}

// A key may start with a letter, digit, underscore or colon; a hyphen or dot is accepted only
// after that. Leading digits go beyond the XML standard but are needed for keys such as
// 8lkjfds743ncxfds. Null and empty keys are refused.
TEST_F(SaveFile, ElementNameRule) {
    const struct {
        const char* key;
        bool valid;
    } cases[] = {{"level_passed", true}, {"8lkjfds743ncxfds", true}, {"_a", true}, {":a", true},
                 {"a-b.c", true},        {"-a", false},             {".a", false}, {"a b", false},
                 {"a<b", false},         {"a&b", false},            {"", false},   {nullptr, false}};
    for (const auto& c : cases) EXPECT_EQ(SaveXml::isValidKey(c.key), c.valid) << (c.key ? c.key : "null");
}

TEST_F(SaveFile, WhatLoadsIsWrittenBackAsAFileThatLoadsAgain) {
    // Files the reader takes although they carry more than the root: each must still
    // load, with every entry, after a save.
    const std::string root = "<ro_vel><coincoincoin>" + stored("100") + "</coincoincoin><level_passed>" +
                             stored("3") + "</level_passed></ro_vel>";
    // In the case with two roots only the first one counts, so the coins must read 100 and not 1.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"text and a stray end tag after the root", std::string(kHeader) + root + "x</y>"},
        {"text before the root", "x" + root},
        {"a second root", root + "<ro_vel><coincoincoin>" + stored("1") + "</coincoincoin></ro_vel>"},
        {"comments around it", "<!-- a -->" + root + "<!-- b -->\n"},
        {"an instruction before it", "<?pi x?>" + root},
        {"an unknown declaration", "<!DOCTYPE ro_vel>" + root},
        {"no declaration, no line breaks", root},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(saveFilePath(), c.text);
        UserData* data = restart();
        EXPECT_EQ(data->getCoin(), 100);
        // A real change is needed, because a save without one leaves the file alone and would test
        // nothing.
        data->setScore(2, 700);
        data->save();
        data = restart();
        // Neither the first load nor the one after the save may have refused the file.
        EXPECT_FALSE(exists(saveFilePath() + ".bad"));
        EXPECT_EQ(data->getCoin(), 100);
        EXPECT_EQ(data->getLevelPassed(), 3);
        EXPECT_EQ(data->getScore(2), 700);
        // The next case must start without leftovers, or an old .bad file would look like a new
        // refusal.
        std::filesystem::remove(saveFilePath());
        std::filesystem::remove(saveFilePath() + ".bad");
    }
}

TEST_F(SaveFile, VariantsOfAStoredFileThatLoadReloadAfterASave) {
    // Seeded variants of the shipped file with XML-like pieces put in at random
    // places: whenever the reader takes one, a save keeps every entry it read.
    const std::string shipped = shippedText();
    const char* const pieces[] = {"x", "</y>", "<z/>", "<!-- c -->", "<?p q?>", "&amp;", "&#65;", " ", "\n",
                                  "<a b='1'>t</a>", "<![CDATA[<>]]>", "<coincoincoin>eNozBQAANgA2</coincoincoin>",
                                  "<ro_vel>", "</ro_vel>", "\r\n", "<!DOCTYPE d [<!ENTITY e 'f'>]>"};
    // The fixed seed repeats the same variants in each run, so a failure can be reproduced.
    std::mt19937 rng(5511);
    // Both ends of the distribution are included, hence the count minus one.
    std::uniform_int_distribution<size_t> piece(0, sizeof pieces / sizeof pieces[0] - 1);
    int accepted = 0;
    for (int round = 0; round < 300; ++round) {
        std::string text = shipped;
        // Rounds 0, 1 and 2 make one, two and three insertions, then the cycle starts again.
        const int edits = 1 + round % 3;
        for (int e = 0; e < edits; ++e) {
            // The text grows with each insertion, so the range is made anew; its upper end allows
            // a piece after the last character.
            std::uniform_int_distribution<size_t> at(0, text.size());
            text.insert(at(rng), pieces[piece(rng)]);
        }
        writeFile(saveFilePath(), text);
        services_test::resetGameSingletons();
        // Taken before the save as the reference. Reading also moves a file that is refused to the
        // .bad name, which the next check relies on.
        std::map<std::string, std::string> before = storedEntries();
        if (exists(saveFilePath() + ".bad")) {  // refused and kept aside: not this test's case
            std::filesystem::remove(saveFilePath() + ".bad");
            continue;
        }
        ++accepted;
        UserData::share()->Load();
        // Forces the file to be written, with a key that is then added to the expected entries.
        UserData::share()->setScore(77, round);
        UserData::share()->save();
        // The entries are compared as they stand in the file, so the expected score has to be
        // encoded.
        before["scorescorescore77"] = stored(std::to_string(round));
        services_test::resetGameSingletons();
        EXPECT_EQ(storedEntries(), before) << "variant: " << text;
        ASSERT_FALSE(exists(saveFilePath() + ".bad")) << "variant: " << text;
    }
    // Without this the test would pass even if the reader refused nearly every variant and the
    // loop checked nothing.
    EXPECT_GT(accepted, 40);  // enough variants got through to mean something
}

// If a save changed the first of two equal keys, the next load would still take the old value from
// the later one and the change would be lost.
TEST_F(SaveFile, ADuplicatedKeyIsWrittenWhereLoadingReadsIt) {
    writeFile(saveFilePath(), std::string(kHeader) + "<ro_vel><coincoincoin>" + stored("1") +
                                  "</coincoincoin><level_passed>" + stored("2") + "</level_passed><coincoincoin>" +
                                  stored("5") + "</coincoincoin></ro_vel>");
    UserData* data = restart();
    EXPECT_EQ(data->getCoin(), 5);  // the later element counts
    data->setCoin(9);
    data->save();
    data = restart();
    EXPECT_EQ(data->getCoin(), 9);
    EXPECT_EQ(data->getLevelPassed(), 2);
    const std::string text = readFile(saveFilePath());
    // The first place the name appears must be one character past the last opening bracket of that
    // tag; an earlier element would make the first position smaller.
    EXPECT_EQ(text.find("coincoincoin"), text.rfind("<coincoincoin>") + 1);  // one element left
}

// Saves normally write just the changed keys into the existing file. When that file is gone or
// unreadable, the one changed score would be all that is left, so the save has to put back the
// other keys from memory.
TEST_F(SaveFile, AFileRemovedOrDamagedWhileRunningGetsEveryKeyAtTheNextSave) {
    const struct {
        const char* name;
        bool removed;
        const char* damage;
    } cases[] = {{"removed", true, ""}, {"emptied", false, ""}, {"cut", false, "<?xml version=\"1.0\"?>\n<ro_v"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserData* data = restart();
        data->setCoin(300);
        data->setLevelPassed(12);
        data->setScore(4, 4400);
        data->save();
        if (c.removed) {
            std::filesystem::remove(saveFilePath());
        } else {
            writeFile(saveFilePath(), c.damage);
        }
        data->setScore(5, 5500);  // the only change since the last save
        data->save();
        EXPECT_TRUE(data->pendingChanges().empty());
        data = restart();
        EXPECT_EQ(data->getCoin(), 300);
        EXPECT_EQ(data->getLevelPassed(), 12);
        EXPECT_EQ(data->getScore(4), 4400);
        EXPECT_EQ(data->getScore(5), 5500);
        // A removed file leaves nothing to keep, while the emptied and cut ones are moved aside by
        // the save.
        EXPECT_EQ(exists(saveFilePath() + ".bad"), !c.removed);
        std::filesystem::remove(saveFilePath());
        std::filesystem::remove(saveFilePath() + ".bad");
    }
}

// Each damaged file gets the next free name: .bad, then .bad.2, then .bad.3. Reusing one name
// would destroy the oldest copy, which may hold the most progress.
TEST_F(SaveFile, ASecondDamagedFileKeepsTheFirstCopyToo) {
    writeFile(saveFilePath(), "<ro_vel><coincoin");
    // This save puts a good file in place, which the second damage then overwrites.
    restart()->setCoin(1);
    UserData::share()->save();
    writeFile(saveFilePath(), "second damage");
    restart();
    writeFile(saveFilePath(), "");
    restart();
    EXPECT_EQ(readFile(saveFilePath() + ".bad"), "<ro_vel><coincoin");
    EXPECT_EQ(readFile(saveFilePath() + ".bad.2"), "second damage");
    EXPECT_EQ(readFile(saveFilePath() + ".bad.3"), "");
}

TEST_F(SaveFile, TemporariesOfAnInterruptedSaveAreRemovedAtTheNextStart) {
    UserData* data = restart();
    data->setCoin(70);
    data->save();
    const std::string whole = readFile(saveFilePath());
    // Stands for a save that stopped halfway: the temporary file is there, but it never took the
    // place of the real one. The start must delete it without reading progress from it.
    writeFile(writable() + ".com_ro_vel.xml.tmp.k3J9aa", "<?xml version=\"1.0\"?><ro_vel><coinco");
    writeFile(writable() + ".com_ro_vel.xml.tmp.Qq0000", "");
    data = restart();
    EXPECT_EQ(data->getCoin(), 70);
    EXPECT_EQ(readFile(saveFilePath()), whole);
    for (const auto& entry : std::filesystem::directory_iterator(writable())) {
        EXPECT_EQ(entry.path().filename().string().find(".com_ro_vel.xml.tmp."), std::string::npos) << entry.path();
    }
}

// The writable directory is given as a relative name and must be tied to the working directory of
// that moment. Otherwise a later change of directory would make the game read and write another
// save.
TEST_F(SaveFile, ARelativeWritableDirectoryFindsItsSaveFromAnotherWorkingDirectory) {
    // The resource lookup would take the relative name to another folder: a decoy
    // store is waiting there.
    const std::string run = writable() + "run/";
    const std::string other = writable() + "other/";
    std::filesystem::create_directories(run);
    std::filesystem::create_directories(other + "user");
    writeFile(other + "user/com_ro_vel.xml",
              std::string(kHeader) + "<ro_vel><coincoincoin>" + stored("1") + "</coincoincoin></ro_vel>\n");
    engine::FileUtils::getInstance()->setResourceRoot(other);
    const std::string previous = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(run.c_str()), 0);
    engine::FileUtils::getInstance()->setWritablePath("user");
    UserData* data = restart();
    // The decoy holds 1 coin, so 0 shows that it was not read.
    EXPECT_EQ(data->getCoin(), 0);
    data->setCoin(640);
    data->save();

    ASSERT_EQ(chdir(other.c_str()), 0);
    // From this directory "user" would lead straight to the decoy; 640 shows that the first
    // location was kept.
    data = restart();
    EXPECT_EQ(data->getCoin(), 640);
    EXPECT_EQ(SaveXml::getXMLFilePath(), run + "user/com_ro_vel.xml");
    // The working directory belongs to the whole process, so later tests would inherit the change.
    ASSERT_EQ(chdir(previous.c_str()), 0);
}

} // namespace
