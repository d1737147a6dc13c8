// Saved progress survives being killed at any moment: a child process saves in a loop
// and is killed with SIGKILL at random moments, in its start-up and in its saves.
// After each kill the save file parses and holds, for every key, exactly the values of
// the last finished generation or of the one in progress; the next start loads that
// generation, so no finished save is ever lost.
#include "SaveLoopModel.h"

#include "platform/KvUtils.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

int settingOr(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// A running child with its report lines.
class Child {
public:
    Child(const std::string& dir, bool loadOnly) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            const char* args[] = {SAVE_CRASH_CHILD, dir.c_str(), loadOnly ? "--load-only" : nullptr, nullptr};
            ::execv(SAVE_CRASH_CHILD, const_cast<char* const*>(args));
            _exit(127);
        }
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~Child() {
        if (pid_ > 0 && !reaped_) kill();
        if (out_ >= 0) ::close(out_);
    }
    bool started() const { return pid_ > 0 && out_ >= 0; }

    // Reads until a "start" line arrived or the time is up.
    bool waitForStart(int timeoutMs) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (text_.find("start ") == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) return false;
        }
        return true;
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        reap();
    }
    // Waits for the end of the process; its exit status.
    int reap() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
        while (readSome(1000)) {
        }
        return status;
    }
    std::vector<std::pair<std::string, int>> lines() const {
        std::vector<std::pair<std::string, int>> parsed;
        std::istringstream in(text_);
        std::string what;
        int generation;
        while (in >> what >> generation) parsed.emplace_back(what, generation);
        return parsed;
    }

private:
    // False at the end of the output or when nothing came in time.
    bool readSome(int timeoutMs) {
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        char buffer[4096];
        const ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n <= 0) return false;
        text_.append(buffer, static_cast<size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    bool reaped_ = false;
    std::string text_;
};

// The generation the save file holds, after checking that it parses and that every
// key holds its value of that generation. -1 (with a failure) when it does not.
int checkedGeneration(const std::string& path) {
    if (!std::filesystem::exists(path)) return 0;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS || !doc.FirstChildElement()) {
        ADD_FAILURE() << "the save file does not parse:\n" << text;
        return -1;
    }
    std::map<std::string, std::string> values;
    for (const tinyxml2::XMLElement* e = doc.FirstChildElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
        values[e->Name()] = KvUtils::getInstance()->deCompress(e->GetText() ? e->GetText() : "");
    }
    const int generation = values.count(save_loop::kGenerationKey) ? std::atoi(values[save_loop::kGenerationKey].c_str()) : 0;
    for (int k = 0; k < save_loop::kKeys; ++k) {
        const std::string& key = save_loop::key(k);
        const std::string held = values.count(key) ? values[key] : std::string();
        if (held != save_loop::valueAfter(k, generation)) {
            ADD_FAILURE() << "key " << key << " holds \"" << held << "\", not its value of generation " << generation;
            return -1;
        }
    }
    return generation;
}

bool hasTemporaries(const std::string& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind(".com_ro_vel.xml.tmp.", 0) == 0) return true;
    }
    return false;
}

class SaveCrash : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/save_crash_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = std::string(pattern) + "/";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string dir_;
};

TEST_F(SaveCrash, KilledAtRandomMomentsTheFileHoldsOneWholeGenerationAndNoProgressIsLost) {
    const int trials = settingOr("GAME_CRASH_TRIALS", 100);
    std::mt19937 rng(static_cast<unsigned>(settingOr("GAME_CRASH_SEED", 20261227)));
    std::uniform_int_distribution<int> startupDelay(0, 8000);  // microseconds after the spawn
    std::uniform_int_distribution<int> savingDelay(0, 20000);  // microseconds after the load
    const std::string file = dir_ + "com_ro_vel.xml";
    int generation = 0;  // what the file held after the last kill
    int midSave = 0, leftTemporaries = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        Child child(dir_, false);
        ASSERT_TRUE(child.started());
        if (trial % 4 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(startupDelay(rng)));
        } else {
            ASSERT_TRUE(child.waitForStart(30000)) << "the child did not start";
            std::this_thread::sleep_for(std::chrono::microseconds(savingDelay(rng)));
        }
        child.kill();

        int lastDone = generation, inProgress = -1;
        for (const auto& [what, g] : child.lines()) {
            if (what == "start") {
                ASSERT_EQ(g, generation) << "the start-up did not load the last saved generation";
            } else if (what == "begin") {
                inProgress = g;
            } else if (what == "done") {
                lastDone = g;
                inProgress = -1;
            }
        }
        midSave += inProgress >= 0;
        leftTemporaries += hasTemporaries(dir_);
        const int held = checkedGeneration(file);
        ASSERT_GE(held, 0);
        ASSERT_TRUE(held == lastDone || held == inProgress)
            << "the file holds generation " << held << "; last finished " << lastDone << ", in progress " << inProgress;
        generation = held;
    }
    // A last start: it loads what the last kill left and clears unfinished writes.
    Child last(dir_, true);
    ASSERT_TRUE(last.started());
    ASSERT_TRUE(last.waitForStart(30000));
    const int status = last.reap();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(last.lines().size(), 1u);
    EXPECT_EQ(last.lines()[0].second, generation);
    EXPECT_FALSE(hasTemporaries(dir_));
    EXPECT_GT(midSave, 0) << "no kill landed in a save";
    std::printf("%d kills, %d in a save, %d left a temporary file; %d generations saved\n", trials, midSave,
                leftTemporaries, generation);
}

} // namespace
