// File utilities: lookup through search paths and the resource root, memory files,
// the writable directory and atomic writes.

#include "ServicesTempDir.h"

#include "engine/services/FileUtils.h"
#include "engine/services/ServicesReset.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

using engine::FileUtils;
using services_test::TempDir;

namespace {

// Runs the file utilities on real files under a temporary directory and checks the results on disk
// mostly through tmp, not through the code under test. Two routes are kept apart: a lookup by name
// tries memory files, then the search paths in order, then the resource root, while writable files
// are reached by their path alone. Writes go to a temporary file that is renamed over the target,
// so several tests list the directory to see that nothing else remains. The services are reset
// around each test, and a changed working directory is put back when the fixture is destroyed.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetServicesForTests();
        files = FileUtils::getInstance();
    }
    void TearDown() override { engine::resetServicesForTests(); }

    // Names of the entries of a directory (to see that no temporary file is left).
    static std::vector<std::string> entries(const std::string& dir) {
        std::vector<std::string> names;
        // A directory that cannot be opened gives an empty list, which then fails the caller's
        // comparison.
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* e = readdir(d)) {
                const std::string name = e->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            closedir(d);
        }
        // readdir promises no order, so the names are sorted to compare with a fixed list. In byte
        // order a leading dot comes before letters.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs in another working directory until the test ends.
    void enter(const std::string& dir) {
        // Only the first call saves the directory. A test that enters \"first\" and then
        // \"second\" still returns to where the process started.
        if (previousDir_.empty()) {
            char buffer[4096];
            ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
            previousDir_ = buffer;
        }
        tmp.mkdir(dir);
        ASSERT_EQ(chdir(tmp.file(dir).c_str()), 0);
    }
    // The destructor body runs before the members are destroyed, so the process has left the
    // temporary directory by the time tmp goes. It also runs when an ASSERT ended the test early.
    ~FileUtilsTest() override {
        if (!previousDir_.empty()) {
            EXPECT_EQ(chdir(previousDir_.c_str()), 0);
        }
    }

    TempDir tmp;
    FileUtils* files = nullptr;

private:
    std::string previousDir_;
};

TEST_F(FileUtilsTest, TheGamesSearchPathResolvesAgainstTheResourceRoot) {
    // A build tree like the desktop projects': the program runs three levels below the
    // folder that holds Resources.
    tmp.write("Resources/data/config.xml", "<config/>");
    tmp.mkdir("proj/bin/Debug");
    files->setResourceRoot(tmp.file("proj/bin/Debug"));
    // The relative search path is joined to the root: three steps up from proj/bin/Debug is the
    // temporary directory itself. The result comes back with the \"..\" parts resolved.
    files->setSearchPaths({"../../../Resources"});
    EXPECT_EQ(files->fullPathForFilename("data/config.xml"), tmp.file("Resources/data/config.xml"));
    EXPECT_EQ(files->getStringFromFile("data/config.xml"), "<config/>");
}

TEST_F(FileUtilsTest, TheResourceRootIsTheFallbackWhenASearchPathLeadsNowhere) {
    tmp.write("Resources/data/config.xml", "root copy");
    files->setResourceRoot(tmp.file("Resources"));
    // From this root the same path climbs two levels above the temporary directory and finds
    // nothing, so the lookup goes on to the root itself.
    files->setSearchPaths({"../../../Resources"});
    EXPECT_EQ(files->fullPathForFilename("data/config.xml"), tmp.file("Resources/data/config.xml"));
    EXPECT_TRUE(files->isFileExist("data/config.xml"));
    EXPECT_FALSE(files->isFileExist("data/missing.xml"));
    EXPECT_EQ(files->fullPathForFilename("data/missing.xml"), "");
    // A missing file and an empty one both read as an empty string; isFileExist is what tells them
    // apart.
    EXPECT_EQ(files->getStringFromFile("data/missing.xml"), "");
    EXPECT_TRUE(files->getDataFromFile("data/missing.xml").empty());
    EXPECT_FALSE(files->isFileExist("data"));  // a directory is not a file
    EXPECT_EQ(files->getStringFromFile(""), "");
}

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderBeforeTheRoot) {
    tmp.write("root/a.txt", "root");
    tmp.write("root/hd/a.txt", "hd");
    tmp.write("abs/a.txt", "absolute");
    tmp.write("root/b.txt", "only in root");
    files->setResourceRoot(tmp.file("root"));
    // A relative search path is taken below the resource root, so this means root/hd.
    files->setSearchPaths({"hd"});
    EXPECT_EQ(files->getStringFromFile("a.txt"), "hd");
    // The flag puts the new path in front of the others, ahead of hd.
    files->addSearchPath(tmp.file("abs"), true);
    EXPECT_EQ(files->getStringFromFile("a.txt"), "absolute");
    EXPECT_EQ(files->getStringFromFile("b.txt"), "only in root");
    // Search paths are stored with a closing slash, even when given without one.
    EXPECT_EQ(files->getSearchPaths().front(), tmp.file("abs") + "/");
    // An absolute file name is taken as it is.
    EXPECT_EQ(files->getStringFromFile(tmp.file("root/hd/a.txt")), "hd");
}

TEST_F(FileUtilsTest, MemoryFilesShadowTheDiskAndKeepZeroBytes) {
    tmp.write("root/data/text.json", "disk");
    files->setResourceRoot(tmp.file("root"));
    // The length is needed: built from the literal alone, the string would end at the zero byte
    // and hold only \"a\".
    const std::string bytes("a\0b", 3);
    files->addMemoryFile("data/text.json", bytes);
    EXPECT_EQ(files->getStringFromFile("data/text.json"), bytes);
    // A memory file has no place on disk, so its full path is its own name. Reading by that result
    // therefore finds the same bytes again.
    EXPECT_EQ(files->fullPathForFilename("data/text.json"), "data/text.json");
    EXPECT_EQ(files->getStringFromFile(files->fullPathForFilename("data/text.json")), bytes);
    EXPECT_EQ(files->getDataFromFile("data/text.json").size(), 3u);
    files->clearMemoryFiles();
    EXPECT_EQ(files->getStringFromFile("data/text.json"), "disk");
}

TEST_F(FileUtilsTest, WritablePathIsSettableAndCreated) {
    files->setWritablePath(tmp.file("save/deeper"));
    // The getter's closing slash lets callers append a file name directly.
    EXPECT_EQ(files->getWritablePath(), tmp.file("save/deeper") + "/");
    EXPECT_TRUE(files->isDirectoryExist(tmp.file("save/deeper")));
    ASSERT_TRUE(files->writeStringToFile("x", files->getWritablePath() + "f.txt"));
    EXPECT_EQ(tmp.read("save/deeper/f.txt"), "x");
}

TEST_F(FileUtilsTest, ARelativeWritablePathIsFixedWhereItWasSet) {
    enter("first");
    // The path is made absolute and its dot parts are resolved when it is set, which gives
    // first/save/here/.
    files->setWritablePath("save/./deeper/../here");
    const std::string expected = tmp.file("first/save/here/");
    enter("second");  // a later change of the working directory moves nothing
    EXPECT_EQ(files->getWritablePath(), expected);
    ASSERT_TRUE(files->writeStringToFile("x", files->getWritablePath() + "f.txt"));
    EXPECT_EQ(tmp.read("first/save/here/f.txt"), "x");
    EXPECT_FALSE(files->isFileAtPath(tmp.file("second/save/here/f.txt")));
}

TEST_F(FileUtilsTest, ARelativeWritablePathFromTheEnvironmentIsFixedWhenFirstChosen) {
    const char* before = std::getenv("GAME_WRITABLE_PATH");
    // The text is copied because setenv may invalidate the pointer from getenv. Afterwards before
    // only tells whether the variable was set at all, so that an unset one is unset again and not
    // left empty.
    const std::string saved = before ? before : "";
    setenv("GAME_WRITABLE_PATH", "data/user", 1);
    // Drops the path chosen so far, so that the next getWritablePath reads the variable.
    files->reset();
    // Has to come before the first getWritablePath, because that call fixes the relative path to
    // the current directory.
    enter("run");
    const std::string chosen = files->getWritablePath();
    enter("elsewhere");
    EXPECT_EQ(chosen, tmp.file("run/data/user/"));
    EXPECT_EQ(files->getWritablePath(), chosen);
    if (before) setenv("GAME_WRITABLE_PATH", saved.c_str(), 1);
    else unsetenv("GAME_WRITABLE_PATH");
}

TEST_F(FileUtilsTest, WritableFilesAreReadByTheirPathOnly) {
    // The resource lookup would find a file of the same relative name, and a memory
    // file shadows names in the lookup; neither is a writable file.
    tmp.write("res/save/store.txt", "resource copy");
    files->setResourceRoot(tmp.file("res"));
    enter("cwd");
    files->setWritablePath("save");
    const std::string path = files->getWritablePath() + "store.txt";
    // Registered under the very path that is read below, so a read that consulted memory files
    // would succeed.
    files->addMemoryFile(path, "memory copy");
    // Filled beforehand to show that a failed read empties the output and does not leave old text
    // in it.
    std::string text = "stale";
    EXPECT_FALSE(files->readFileAtPath(path, text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(files->isFileAtPath(path));
    ASSERT_TRUE(files->writeStringToFile("disk copy", path));
    EXPECT_TRUE(files->readFileAtPath(path, text));
    EXPECT_EQ(text, "disk copy");
    EXPECT_FALSE(files->isFileAtPath(files->getWritablePath()));  // a directory is no file
}

TEST_F(FileUtilsTest, MovingAsideNeverReplacesAnEarlierCopy) {
    const std::string target = tmp.file("store.xml");
    const char* const contents[] = {"first damage", "second damage", "third damage"};
    // The first copy gets the plain suffix and numbering starts at 2 once that name is taken.
    const char* const kept[] = {"store.xml.bad", "store.xml.bad.2", "store.xml.bad.3"};
    for (int i = 0; i < 3; ++i) {
        tmp.write("store.xml", contents[i]);
        EXPECT_EQ(files->moveAside(target, ".bad"), tmp.file(kept[i]));
    }
    // Read back after all three moves, so a later move that overwrote an earlier copy would show.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tmp.read(kept[i]), contents[i]);
    EXPECT_FALSE(files->isFileAtPath(target));
    EXPECT_EQ(files->moveAside(target, ".bad"), "");  // nothing there to move
}

TEST_F(FileUtilsTest, StaleTemporariesOfOneFileAreRemoved) {
    tmp.write("store.xml", "whole");
    // A leftover is recognised by the leading dot, the file's own name and \".tmp.\". Its content
    // does not matter, so the empty one goes too, while the other file's temporary and the name
    // without the dot stay.
    tmp.write(".store.xml.tmp.a1B2c3", "half of a write");
    tmp.write(".store.xml.tmp.Zz9Yy8", "");
    tmp.write(".other.xml.tmp.a1B2c3", "another file's write");
    tmp.write("store.xml.tmp.keep", "not ours");
    files->removeStaleTemporaries(tmp.file("store.xml"));
    EXPECT_EQ(entries(tmp.path()), (std::vector<std::string>{".other.xml.tmp.a1B2c3", "store.xml", "store.xml.tmp.keep"}));
    EXPECT_EQ(tmp.read("store.xml"), "whole");
}

TEST_F(FileUtilsTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    const std::string target = tmp.file("store.txt");
    ASSERT_TRUE(files->writeStringToFile("first", target));
    ASSERT_TRUE(files->writeStringToFile("second, longer", target));
    EXPECT_EQ(tmp.read("store.txt"), "second, longer");
    // Empty content is a valid write: it succeeds and leaves an empty file.
    ASSERT_TRUE(files->writeStringToFile("", target));
    EXPECT_EQ(tmp.read("store.txt"), "");
    EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{"store.txt"});
}

TEST_F(FileUtilsTest, AFailedWriteKeepsTheOldFileWhole) {
    const std::string target = tmp.file("store.txt");
    ASSERT_TRUE(files->writeStringToFile("old content", target));

    files->failNextWrites(1);  // fails after the temporary is written, before the rename
    EXPECT_FALSE(files->writeStringToFile("new content", target));
    EXPECT_EQ(tmp.read("store.txt"), "old content");
    EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{"store.txt"});

    // Writing does not create missing directories, unlike setting the writable path.
    EXPECT_FALSE(files->writeStringToFile("x", tmp.file("no/such/dir/store.txt")));
    EXPECT_FALSE(files->writeStringToFile("x", tmp.path() + "/"));
    // The single requested failure has been used up, so this write goes through.
    EXPECT_TRUE(files->writeStringToFile("newest", target));
    EXPECT_EQ(tmp.read("store.txt"), "newest");
}

TEST_F(FileUtilsTest, AWriteThatRunsOutOfSpaceKeepsTheOldFileWhole) {
    // A real short write: the file size limit makes write() fail part-way (EFBIG), as
    // a full disk would, even for root.
    const std::string target = tmp.file("store.txt");
    ASSERT_TRUE(files->writeStringToFile("old content", target));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the file size limit raises SIGXFSZ, which by default ends the process. It must be
    // ignored before the write, so that write() returns an error instead.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, since a process may raise that again up to the hard limit
    // without privileges. Sixteen bytes hold \"old content\" but not the 100000 bytes written
    // next.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = files->writeStringToFile(std::string(100000, 'n'), target);
    // The limit and the signal handler are restored before the checks, because both apply to the
    // whole process, including any file its test output goes to.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(tmp.read("store.txt"), "old content");
    EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{"store.txt"});
}

} // namespace
