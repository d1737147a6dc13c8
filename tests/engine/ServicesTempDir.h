/*
 * Creates a uniquely named directory under /tmp on construction and deletes it in the destructor,
 * so its lifetime is that of the object. Relative names are joined to the directory by file(),
 * which the reading, writing and directory helpers all use.
 */
#pragma once
// A fresh temporary directory for one test, removed with everything in it afterwards.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace services_test {

class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/engine-services-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        path_ = made ? made : "/tmp";
    }
    ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    // A copy would delete the same directory a second time, while the other object might still be
    // using it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& relative) const { return path_ + "/" + relative; }

    // Writes a file, creating its directories.
    void write(const std::string& relative, const std::string& content) const {
        const std::string full = file(relative);
        std::system(("mkdir -p \"$(dirname '" + full + "')\"").c_str());
        std::ofstream(full, std::ios::binary) << content;
    }
    std::string read(const std::string& relative) const {
        std::ifstream in(file(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void mkdir(const std::string& relative) const { std::system(("mkdir -p '" + file(relative) + "'").c_str()); }

private:
    std::string path_;
};

} // namespace services_test
