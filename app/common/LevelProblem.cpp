/*
 * Collects the log lines of a level build and turns them into one sentence about its failure.
 * LogCapture fills the list through the engine's log sink; levelBuildProblem first checks that the
 * map exists, then searches the lines for a known wording, and falls back to the last line. The
 * prefixes must match the logged text exactly.
 */
#include "app/common/LevelProblem.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <cstdio>

namespace app {

std::string levelMapPath(int level) {
    char name[64];
    std::snprintf(name, sizeof name, "maps/map_%d.tmx", level);
    return name;
}

LogCapture::LogCapture(bool echo) {
    // The sink holds `this`, so the destructor has to take it out before the members go.
    engine::setLogSink([this, echo](const std::string& line) {
        lines_.push_back(line);
        // insert().second is true only for a line not seen before; lines_ still keeps the repeats.
        if (echo && echoed_.insert(line).second) std::fprintf(stderr, "%s\n", line.c_str());
    });
}

LogCapture::~LogCapture() { engine::setLogSink(nullptr); }

namespace {

// The rest of `line` after `prefix`, or "" when it does not start so.
std::string after(const std::string& line, const std::string& prefix) {
    return line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : std::string();
}

} // namespace

std::string levelBuildProblem(int level, const std::string& resourceRoot, const std::vector<std::string>& logLines) {
    const std::string map = levelMapPath(level);
    const std::string head = "level " + std::to_string(level) + ": ";
    if (!engine::FileUtils::getInstance()->isFileExist(map)) return head + "no map " + map + " in " + resourceRoot;
    for (const std::string& line : logLines) {
        // The map reader: "TMX <map>: <reason>".
        std::string reason = after(line, "TMX " + map + ": ");
        if (!reason.empty()) return head + map + " cannot be read: " + reason;
        // The board: "level N: map <map> is WxH, larger than ...; refused".
        reason = after(line, head + "map " + map + " ");
        // A "missing or unreadable" line gives no cause, so the search goes on.
        if (!reason.empty() && reason.find("missing or unreadable") == std::string::npos) {
            const std::size_t refused = reason.rfind("; refused");
            // 9 is the length of "; refused", which is cut only from the very end.
            if (refused != std::string::npos && refused + 9 == reason.size()) reason.resize(refused);
            return head + map + " " + reason;
        }
    }
    return head + map + " in " + resourceRoot + " cannot be built" +
           (logLines.empty() ? std::string() : " (" + logLines.back() + ")");
}

} // namespace app
