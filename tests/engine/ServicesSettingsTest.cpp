// The settings store: typed round trips through the file, defaults, damaged files and
// write-through that never leaves a broken file behind.

#include "ServicesTempDir.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/ServicesReset.h"
#include "engine/services/SettingsStore.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <unistd.h>

using engine::FileUtils;
using engine::SettingsStore;
using services_test::TempDir;

namespace {

// Gives each test a store whose file lies in a temporary directory of its own, so values never
// pass from one test to another. Log lines are collected for the test on failed writes.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetServicesForTests();
        // The path has to be set before the store is first used, otherwise it could load and write
        // settings.json somewhere outside the temporary directory.
        FileUtils::getInstance()->setWritablePath(tmp.path());
        store = SettingsStore::getInstance();
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override { engine::resetServicesForTests(); }

    // Forgets the in-memory copy: the next read comes from the file (a restart).
    void restart() { store->reset(); }

    TempDir tmp;
    // Borrowed from the singleton, so the fixture never deletes it. The same pointer stays in use
    // across restart(), which clears the store without replacing it.
    SettingsStore* store = nullptr;
    std::vector<std::string> logLines;
};

TEST_F(SettingsStoreTest, EveryKindRoundTripsThroughTheFile) {
    store->setBoolForKey("jkhjkh2456j", true);
    store->setBoolForKey("mlksgghdfds", false);
    store->setIntegerForKey("fdsfgfdgrwetgrq", -123456);
    // 0.1f has no exact binary form and is compared with exact equality after the reload. The file
    // must therefore keep enough digits to restore the same bits, up to 9 significant ones for a
    // float and 17 for a double.
    store->setFloatForKey("f", 0.1f);
    store->setFloatForKey("fmax", FLT_MAX);
    store->setDoubleForKey("d", 0.1);
    // DBL_MIN is the smallest normal positive double. A fixed number of decimals would write it as
    // zero.
    store->setDoubleForKey("dmin", DBL_MIN);
    store->setStringForKey("cocoi1546368undstry", "TH");
    // Quotes, a backslash, angle brackets and a four-byte UTF-8 character test the escaping in
    // both directions.
    store->setStringForKey("nawnn%pczdrevrbgp7", "\"quoted\" \\ \xf0\x9f\x98\x80 <tag>");
    // The explicit length keeps the NUL byte inside the string. Built from the literal alone, the
    // value would end after "a".
    store->setStringForKey("zero", std::string("a\0b", 3));
    restart();
    // The defaults differ from the stored values throughout, so a key that was lost in the file
    // cannot pass by falling back to its default.
    EXPECT_TRUE(store->getBoolForKey("jkhjkh2456j", false));
    EXPECT_FALSE(store->getBoolForKey("mlksgghdfds", true));
    EXPECT_EQ(store->getIntegerForKey("fdsfgfdgrwetgrq", 0), -123456);
    EXPECT_EQ(store->getFloatForKey("f", 0), 0.1f);
    EXPECT_EQ(store->getFloatForKey("fmax", 0), FLT_MAX);
    EXPECT_EQ(store->getDoubleForKey("d", 0), 0.1);
    EXPECT_EQ(store->getDoubleForKey("dmin", 0), DBL_MIN);
    EXPECT_EQ(store->getStringForKey("cocoi1546368undstry", ""), "TH");
    EXPECT_EQ(store->getStringForKey("nawnn%pczdrevrbgp7", ""), "\"quoted\" \\ \xf0\x9f\x98\x80 <tag>");
    EXPECT_EQ(store->getStringForKey("zero", ""), std::string("a\0b", 3));
    EXPECT_EQ(store->filePath(), tmp.file("settings.json"));
}

TEST_F(SettingsStoreTest, MissingKeysGiveTheDefaultAndOverwritesChangeTheKind) {
    EXPECT_TRUE(store->getBoolForKey("absent", true));
    EXPECT_EQ(store->getIntegerForKey("absent", 7), 7);
    EXPECT_EQ(store->getFloatForKey("absent", 1.5f), 1.5f);
    EXPECT_EQ(store->getDoubleForKey("absent", 2.5), 2.5);
    EXPECT_EQ(store->getStringForKey("absent", "dflt"), "dflt");
    // Asking for a missing key with a default must not create it. Five getters have asked by now
    // and the key is still absent.
    EXPECT_FALSE(store->hasKey("absent"));

    store->setIntegerForKey("k", 5);
    store->setStringForKey("k", "12abc");
    EXPECT_EQ(store->getIntegerForKey("k", 0), 12);  // read by the getter's kind
    // The bool getter reads the same text "12abc" and counts it as true.
    EXPECT_TRUE(store->getBoolForKey("k", false));
    store->deleteValueForKey("k");
    // The restart shows that the deletion reached the file too. If only the memory copy had lost
    // the key, the text would come back and read as 12.
    restart();
    EXPECT_EQ(store->getIntegerForKey("k", -1), -1);
}

TEST_F(SettingsStoreTest, EachSetIsOnDiskAtOnce) {
    store->setIntegerForKey("coins", 3);
    // The file is read directly rather than through the store, whose memory copy would answer even
    // if nothing had been written.
    EXPECT_NE(tmp.read("settings.json").find("\"coins\""), std::string::npos);
    // A second process reading the file now sees the value, without any flush.
    store->reset();
    EXPECT_EQ(store->getIntegerForKey("coins", 0), 3);
}

TEST_F(SettingsStoreTest, AFailedWriteKeepsTheOldFileWholeAndFlushRetries) {
    store->setIntegerForKey("level", 4);
    const std::string before = tmp.read("settings.json");

    // Exactly one write fails. After the next line memory holds 5 while the file still holds 4,
    // and the failure is spent, so the later flush can succeed.
    FileUtils::getInstance()->failNextWrites(1);
    store->setIntegerForKey("level", 5);
    EXPECT_EQ(tmp.read("settings.json"), before);  // still the whole old store
    EXPECT_EQ(store->getIntegerForKey("level", 0), 5);  // the running game keeps the new value
    EXPECT_FALSE(logLines.empty());

    EXPECT_TRUE(store->flush());
    // Only a reload proves that the flush wrote the value, because the getter above was answered
    // from memory.
    restart();
    EXPECT_EQ(store->getIntegerForKey("level", 0), 5);
}

TEST_F(SettingsStoreTest, ADamagedFileStartsAnEmptyStoreWithoutCrashing) {
    // In turn: an object that is never closed, a list where an object is expected, bytes that are
    // no JSON, and a valid object whose "a" is a number instead of text. In all four "a" must read
    // as absent and give -1.
    for (const char* damaged : {"{\"a\": \"1\"", "[1,2]", "\x01\x02garbage", "{\"a\": 1, \"b\": \"2\"}"}) {
        tmp.write("settings.json", damaged);
        restart();
        EXPECT_EQ(store->getIntegerForKey("a", -1), -1) << damaged;
    }
    // Members with text values in an otherwise valid file are kept.
    EXPECT_EQ(store->getIntegerForKey("b", -1), 2);
    // A store that began from a damaged file must still accept and save new values.
    store->setIntegerForKey("a", 9);
    restart();
    EXPECT_EQ(store->getIntegerForKey("a", -1), 9);
}

TEST_F(SettingsStoreTest, ResetFollowsANewWritableDirectory) {
    store->setStringForKey("where", "first");
    TempDir other;
    FileUtils::getInstance()->setWritablePath(other.path());
    // Changing the writable path alone is not the whole switch: the reset drops the loaded values,
    // and the next read looks in the new directory. The old file keeps "first", because the later
    // set goes only to the new one.
    store->reset();
    EXPECT_EQ(store->getStringForKey("where", "none"), "none");
    store->setStringForKey("where", "second");
    EXPECT_NE(other.read("settings.json").find("second"), std::string::npos);
    EXPECT_NE(tmp.read("settings.json").find("first"), std::string::npos);
}

TEST_F(SettingsStoreTest, ARelativeWritableDirectoryIsFoundFromAnotherWorkingDirectory) {
    char previous[4096];
    // The working directory belongs to the whole process, so it is saved here and restored at the
    // end for the tests that follow.
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    tmp.mkdir("run");
    tmp.mkdir("other/user");
    ASSERT_EQ(chdir(tmp.file("run").c_str()), 0);
    // The relative name is given while the working directory is "run", so it must come to mean
    // run/user and keep that meaning after the move.
    FileUtils::getInstance()->setWritablePath("user");
    // The resource lookup would find this one for the relative name.
    FileUtils::getInstance()->setResourceRoot(tmp.file("other"));
    tmp.write("other/user/settings.json", "{\"jkhjkh2456j\": \"decoy\"}\n");
    restart();
    store->setStringForKey("jkhjkh2456j", "TH");
    // From here "user/settings.json" leads to the decoy, both from the working directory and from
    // the resource root. Reading "TH" shows that neither lookup was used.
    ASSERT_EQ(chdir(tmp.file("other").c_str()), 0);
    restart();
    EXPECT_EQ(store->getStringForKey("jkhjkh2456j"), "TH");
    EXPECT_EQ(store->filePath(), tmp.file("run/user/settings.json"));
    ASSERT_EQ(chdir(previous), 0);
}

TEST_F(SettingsStoreTest, ATemporaryLeftByAnUnfinishedWriteIsRemovedAtLoading) {
    store->setIntegerForKey("count", 3);
    // The leftover is cut off in mid-value and says 4 where the real file says 3, so the result
    // tells which one was read.
    tmp.write(".settings.json.tmp.Ab12Cd", "{\"count\": \"4");
    restart();
    // This read triggers the loading, and with it the cleanup, so it has to come before the check
    // that the temporary is gone.
    EXPECT_EQ(store->getIntegerForKey("count"), 3);
    EXPECT_FALSE(FileUtils::getInstance()->isFileAtPath(tmp.file(".settings.json.tmp.Ab12Cd")));
}

} // namespace
