#pragma once
// The play tool's script: one command a line, read into a list before anything runs so
// a bad line stops the run before the first frame.
//
//   drag C,R C,R ...          a chain through these cells, then released
//   touch-begin C,R / touch-move C,R / touch-end C,R
//   tap PATH                  a tap on the widget at PATH from the running scene
//   back                      the back key
//   host NAME [JSON]          a host message (as the phone's host sends it), then one frame,
//                             e.g. host showRewardAdComplete {"isComplete":true,"rewardValue":1}
//   clock +SECONDS            moves the wall clock on (lives come back by it); no frame runs
//   frames N                  N frames of 1/60 s
//   seconds S                 as many frames as cover S seconds
//   idle                      frames until the board is settled and no effect runs
//   state                     print the game state as one JSON document
//   booster KEY [C,R]         tap the booster bar's slot KEY, or drag it onto cell C,R
//
// Cells are board coordinates: column, then row with row 0 at the bottom of the map.
// Blank lines and lines starting with '#' are skipped.

#include <istream>
#include <string>
#include <vector>

namespace play {

struct Cell {
    int column = 0;
    int row = 0;
    bool operator==(const Cell& other) const { return column == other.column && row == other.row; }
};

enum class CommandKind { Drag, TouchBegin, TouchMove, TouchEnd, Tap, Back, Frames, Seconds, Idle, State, Host, Clock,
                         Booster };

struct Command {
    CommandKind kind = CommandKind::Idle;
    int line = 0;             // 1-based line of the script
    std::vector<Cell> cells;  // drag: the chain; touch-*: one cell
    std::string path;         // tap: the widget path; host: the message name; booster: its key
    std::string params;       // host: the message's parameters as JSON text ("" for none)
    long frames = 0;          // frames
    double seconds = 0;       // seconds; clock: the seconds to move on
};

// One line; false with `error` set when it is not a command. A line with nothing to do
// (blank, comment) answers true with `empty` set.
bool parseLine(const std::string& text, Command& out, bool& empty, std::string& error);

// The whole script. On the first bad line: false and `error` = "line N: ...".
bool parseScript(std::istream& in, std::vector<Command>& out, std::string& error);

} // namespace play
