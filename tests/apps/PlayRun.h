#pragma once
// What the play tool's end-to-end tests share: a run of the tool with a script, a writable
// folder holding a save file as the game writes it, and the state lines a run printed.

#include "ToolRun.h"

#include <rapidjson/document.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace apps_test {

// A saved value as the game writes it: zlib-compressed, then Base64.
inline std::string storedValue(const std::string& value) {
    uLongf size = compressBound(uLong(value.size()));
    std::vector<unsigned char> packed(size);
    compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(value.data()), uLong(value.size()), 9);
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (uLongf i = 0; i < size; i += 3) {
        const unsigned n = (unsigned(packed[i]) << 16) | (i + 1 < size ? unsigned(packed[i + 1]) << 8 : 0u) |
                           (i + 2 < size ? unsigned(packed[i + 2]) : 0u);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < size ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < size ? alphabet[n & 63] : '=';
    }
    return out;
}

// The play tool with `args`, the script text on standard input.
inline ToolRun runPlay(const std::string& args, const std::string& script = "") {
    char scriptPath[] = "/tmp/apps_test_script_XXXXXX";
    const int fd = mkstemp(scriptPath);
    if (fd < 0) return ToolRun{};
    close(fd);
    std::ofstream(scriptPath) << script;
    ToolRun run = runTool(PLAY_TOOL, args + " < '" + scriptPath + "'");
    std::remove(scriptPath);
    return run;
}

// A fresh writable folder for the game, removed with everything in it at the end.
struct PlayFolder {
    explicit PlayFolder(const std::string& prefix = "play-folder") {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        path = mkdtemp(pattern.data());
    }
    ~PlayFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    PlayFolder(const PlayFolder&) = delete;
    PlayFolder& operator=(const PlayFolder&) = delete;

    // The save file with these key/value pairs, each value stored as the game stores it.
    void save(const std::vector<std::pair<std::string, std::string>>& values) const {
        std::ofstream file(path + "/com_ro_vel.xml");
        file << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ro_vel>";
        for (const auto& [key, value] : values) file << "<" << key << ">" << storedValue(value) << "</" << key << ">";
        file << "</ro_vel>\n";
    }

    // Runs the play tool from the launch on this folder with `script`.
    ToolRun play(const std::string& script, const std::string& extra = "") const {
        const std::string file = path + "/script.txt";
        std::ofstream(file) << script;
        return runTool(PLAY_TOOL, "--boot " + extra + " --writable '" + path + "' --script '" + file + "'");
    }

    std::string path;
};

// Every state line a run printed, parsed.
inline std::vector<rapidjson::Document> playStates(const std::string& out) {
    std::vector<rapidjson::Document> docs;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        docs.emplace_back();
        docs.back().Parse(line.c_str());
    }
    return docs;
}

} // namespace apps_test
