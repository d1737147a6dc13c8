#pragma once
// Runs a built program the way a shell script would and keeps what it printed: the
// exit status, stdout and stderr apart.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace apps_test {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;

    // stderr as lines, without their line breaks.
    std::vector<std::string> errLines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

// `program` with `args` (already quoted as the shell needs).
inline ToolRun runTool(const std::string& program, const std::string& args) {
    char errPath[] = "/tmp/apps_test_stderr_XXXXXX";
    const int fd = mkstemp(errPath);
    ToolRun run;
    if (fd < 0) return run;
    close(fd);
    const std::string command = "'" + program + "' " + args + " 2>'" + errPath + "'";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        std::size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ifstream errFile(errPath);
    run.err.assign(std::istreambuf_iterator<char>(errFile), std::istreambuf_iterator<char>());
    std::remove(errPath);
    return run;
}

// The shipped levels: maps/map_1.tmx, maps/map_2.tmx, ... as long as they exist.
inline int shippedLevelCount() {
    int n = 0;
    while (std::ifstream(std::string(GAME_SOURCE_DIR) + "/Resources/maps/map_" + std::to_string(n + 1) + ".tmx"))
        ++n;
    return n;
}

// The options a program's --help explains (lines "  --name ...").
inline std::vector<std::string> optionsExplained(const std::string& help) {
    std::vector<std::string> options;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("  --", 0) == 0) options.push_back(line.substr(2, line.find(' ', 2) - 2));
    return options;
}

} // namespace apps_test
