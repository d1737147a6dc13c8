#pragma once
// Saying why a level could not be built, in one line. The board and the map reader
// each log their part of a failure (the map is missing, then the level has no map);
// the programs catch those lines while they build the level and print one message
// made from them instead.

#include <set>
#include <string>
#include <vector>

namespace app {

// The map file of level N, relative to the resource root ("maps/map_N.tmx").
std::string levelMapPath(int level);

// Collects the engine's log lines while it lives, passing them on to stderr as well
// when `echo` is set: each distinct line once (a picture missing from forty cells is one
// line). The default sink (stderr) is back when it ends. One at a time.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    std::set<std::string> echoed_;
};

// Why level N could not be built from `resourceRoot`: its map is not there, cannot be
// read (with the reader's reason), or is larger than the board, as the lines logged
// while building it tell. For example
//   "level 99: no map maps/map_99.tmx in /home/me/Resources".
std::string levelBuildProblem(int level, const std::string& resourceRoot, const std::vector<std::string>& logLines);

} // namespace app
