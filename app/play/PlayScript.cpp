/*
 * Turns script text into a list of commands without touching the game. parseScript walks the
 * stream and hands each line to parseLine, which splits it at white space, takes the first word as
 * the verb and fills one Command through small checkers for numbers and cells. A refusal is a
 * false return with a reason, to which parseScript adds the line number before it stops. No board
 * is known here, so whether a touched cell lies on the map is left to the code that runs the
 * command.
 */
#include "app/play/PlayScript.h"

#include <rapidjson/document.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace play {

namespace {

// Accepts text only if strtol consumes all of it: "12x" stops at x and is refused. errno is
// cleared first because strtol sets it on overflow but never resets it; out stays untouched on
// failure.
bool readLong(const std::string& text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end || errno == ERANGE) return false;
    out = v;
    return true;
}

// "C,R" with two whole numbers; no spaces inside.
bool readCell(const std::string& text, Cell& out) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    long column = 0, row = 0;
    // Splitting at the first comma is enough: "3,4,5" leaves "4,5" for the row, which readLong
    // refuses, and "3," leaves an empty row, refused too.
    if (!readLong(text.substr(0, comma), column) || !readLong(text.substr(comma + 1), row)) return false;
    // The bounds keep the casts to int lossless. A negative cell such as -1,3 still parses.
    if (column < -1000 || column > 1000 || row < -1000 || row > 1000) return false;
    out.column = int(column);
    out.row = int(row);
    return true;
}

// booster KEY [C,R]: a tap on the slot, or a drag from it onto the cell.
bool parseBooster(const std::vector<std::string>& args, Command& out, std::string& error) {
    out.kind = CommandKind::Booster;
    if (args.empty() || args.size() > 2) {
        error = "booster takes a booster key and at most one cell C,R";
        return false;
    }
    out.path = args[0];
    if (args.size() == 2) {
        Cell cell;
        if (!readCell(args[1], cell)) {
            error = "bad cell \"" + args[1] + "\" (expected C,R)";
            return false;
        }
        out.cells.push_back(cell);
    }
    return true;
}

} // namespace

bool parseLine(const std::string& text, Command& out, bool& empty, std::string& error) {
    std::istringstream words(text);
    std::string verb;
    empty = false;
    if (!(words >> verb) || verb[0] == '#') {
        empty = true;
        return true;
    }
    std::vector<std::string> args;
    for (std::string word; words >> word;) args.push_back(word);
    out = Command{};

    // The limits also choose the wording: equal ones, as in 1 and 1, ask for one cell. Cells read
    // before a bad one stay in out, so out counts only when the result is true.
    auto cellsFrom = [&](std::size_t least, std::size_t most) {
        if (args.size() < least || args.size() > most) {
            error = verb + (least == most ? " takes one cell C,R" : " takes two or more cells C,R");
            return false;
        }
        for (const std::string& arg : args) {
            Cell cell;
            if (!readCell(arg, cell)) {
                error = "bad cell \"" + arg + "\" (expected C,R)";
                return false;
            }
            out.cells.push_back(cell);
        }
        return true;
    };
    auto noArgs = [&] {
        if (!args.empty()) error = verb + " takes no argument";
        return args.empty();
    };

    if (verb == "drag") {
        out.kind = CommandKind::Drag;
        return cellsFrom(2, 400);
    }
    if (verb == "touch-begin" || verb == "touch-move" || verb == "touch-end") {
        out.kind = verb == "touch-begin" ? CommandKind::TouchBegin
                   : verb == "touch-move" ? CommandKind::TouchMove
                                          : CommandKind::TouchEnd;
        return cellsFrom(1, 1);
    }
    if (verb == "tap") {
        out.kind = CommandKind::Tap;
        if (args.size() != 1) {
            error = "tap takes one widget path";
            return false;
        }
        out.path = args[0];
        return true;
    }
    if (verb == "frames") {
        out.kind = CommandKind::Frames;
        if (args.size() != 1 || !readLong(args[0], out.frames) || out.frames < 0 || out.frames > 100000000) {
            error = "frames takes a whole number of frames";
            return false;
        }
        return true;
    }
    if (verb == "seconds") {
        out.kind = CommandKind::Seconds;
        char* end = nullptr;
        if (args.size() == 1) out.seconds = std::strtod(args[0].c_str(), &end);
        // The count is tested first, so end is never followed while still null. strtod also takes
        // "inf" and "nan", which isfinite refuses.
        if (args.size() != 1 || *end || !std::isfinite(out.seconds) || out.seconds < 0 || out.seconds > 1e6) {
            error = "seconds takes a number of seconds";
            return false;
        }
        return true;
    }
    if (verb == "host") {
        out.kind = CommandKind::Host;
        if (args.empty()) {
            error = "host takes a message name and optional JSON parameters";
            return false;
        }
        out.path = args[0];
        // The parameters are the rest of the line, spaces and all.
        const std::size_t name = text.find(args[0], text.find("host") + 4);
        // Cut from the raw line because the split words have lost their spacing. In host ping
        // {"a": 1} the name starts at 5 and is 4 long, so rest begins at 9, with the blank before
        // the brace.
        std::string rest = text.substr(name + args[0].size());
        const std::size_t first = rest.find_first_not_of(" \t");
        out.params = first == std::string::npos ? std::string() : rest.substr(first);
        while (!out.params.empty() && (out.params.back() == ' ' || out.params.back() == '\t')) out.params.pop_back();
        if (!out.params.empty()) {
            rapidjson::Document document;
            document.Parse(out.params.c_str());
            if (document.HasParseError()) {
                error = "host parameters are not JSON: " + out.params;
                return false;
            }
        }
        return true;
    }
    if (verb == "clock") {
        out.kind = CommandKind::Clock;
        char* end = nullptr;
        const bool forward = args.size() == 1 && args[0].size() > 1 && args[0][0] == '+';
        if (forward) out.seconds = std::strtod(args[0].c_str() + 1, &end);
        // Without forward, end stays null and is not followed. "+90" is read after its sign and
        // gives 90; "+-5" gives -5 and is refused.
        if (!forward || *end || !std::isfinite(out.seconds) || out.seconds < 0 || out.seconds > 1e9) {
            error = "clock takes +SECONDS (how far the wall clock moves on)";
            return false;
        }
        return true;
    }
    if (verb == "idle") return out.kind = CommandKind::Idle, noArgs();
    if (verb == "state") return out.kind = CommandKind::State, noArgs();
    if (verb == "back") return out.kind = CommandKind::Back, noArgs();
    if (verb == "booster") return parseBooster(args, out, error);
    error = "unknown command \"" + verb + "\"";
    return false;
}

bool parseScript(std::istream& in, std::vector<Command>& out, std::string& error) {
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        // getline leaves the carriage return of a CRLF file. The word split would skip it, but a
        // host line without parameters would take it for its parameters and fail as JSON.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        Command command;
        bool empty = false;
        std::string why;
        if (!parseLine(text, command, empty, why)) {
            error = "line " + std::to_string(line) + ": " + why;
            return false;
        }
        if (empty) continue;
        // Set after parseLine, which resets the command. Skipped lines are counted too, so the
        // number matches the script.
        command.line = line;
        out.push_back(command);
    }
    return true;
}

} // namespace play
