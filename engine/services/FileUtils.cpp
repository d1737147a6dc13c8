/*
 * Finds and reads game assets through memory files, search paths and the resource root, and writes
 * saved data so that a target is replaced whole or not at all. Asset reads go through
 * resolveLocked(), which tries the places in order and answers a path that readWholeFile() loads.
 * One mutex guards the configuration; the methods ending in Locked expect the caller to hold it.
 * It is not recursive, so a public method that locks must not be called while it is held.
 * Operations on full paths work on the disk directly and bypass the lookup.
 */
#include "engine/services/FileUtils.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string currentDirectory() {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer)) return buffer;
    return ".";
}

std::string defaultResourceRoot() {
    const char* env = std::getenv("GAME_RESOURCES");
    // An empty value counts as unset. The value is used as given, not made absolute, unlike the
    // one for the writable path.
    if (env && *env) return withSlash(env);
    return currentDirectory() + "/Resources/";
}

// The prefix of the temporary files that atomic writes of a file named base use.
std::string temporaryPrefix(const std::string& base) { return "." + base + ".tmp."; }

// Collapses "." and ".." segments and repeated slashes without touching the disk.
std::string normalize(const std::string& path) {
    // Works on the text alone, so ".." after a symbolic link drops the link's name instead of
    // following it. For example "/g/build/bin/Resources/../../../Resources/a.png" pops Resources,
    // bin and build and gives "/g/Resources/a.png".
    const bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part.empty() || part == ".") {
            // skip
        } else if (part == "..") {
            // A leading ".." of a relative path is kept, as in "../../a", while above an absolute
            // root it is dropped: "/../a" becomes "/a".
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(part);
            }
        } else {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '/';
        out += parts[i];
    }
    if (out.empty()) out = ".";
    return out;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string current;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 skips a leading '/'. For "/a/b" the passes try "/a", then "/a/b",
        // when no slash is left and substr takes the whole path.
        pos = path.find('/', pos + 1);
        current = path.substr(0, pos);
        if (current.empty() || isDirectory(current)) continue;
        // EEXIST is accepted because another process may have created the directory since the
        // check; if the name belongs to a plain file, the final test answers false.
        if (::mkdir(current.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return isDirectory(path);
}

bool readWholeFile(const std::string& path, std::string& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    out.clear();
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, n);
    // fread() answers 0 both at the end and on an error, so ferror() tells them apart; a partial
    // read is discarded.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok) out.clear();
    return ok;
}

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        // write() may take fewer bytes than asked: of 10 it may take 6, and the next pass sends
        // the remaining 4. EINTR means a signal came before any byte was written, so the same call
        // is repeated.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// An absolute, normalised directory path ending with '/'; a relative one is taken
// relative to the current working directory.
std::string absoluteDirectory(const std::string& path) {
    const std::string full = !path.empty() && path[0] == '/' ? path : currentDirectory() + "/" + path;
    return withSlash(normalize(full));
}

std::string defaultWritablePath() {
    const char* env = std::getenv("GAME_WRITABLE_PATH");
    if (env && *env) return absoluteDirectory(env);
    return absoluteDirectory("userdata");
}

} // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() { reset(); }

void FileUtils::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    resourceRoot_ = defaultResourceRoot();
    searchPaths_.clear();
    writablePath_.clear();  // default chosen (and created) when first asked for
    memoryFiles_.clear();
    failWrites_ = 0;
}

void FileUtils::setResourceRoot(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    resourceRoot_ = withSlash(path.empty() ? std::string("./") : path);
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resourceRoot_;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string entry = withSlash(path);
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), entry);
    } else {
        searchPaths_.push_back(entry);
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    for (const std::string& p : paths) searchPaths_.push_back(withSlash(p));
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

std::string FileUtils::resolveLocked(const std::string& filename) const {
    if (filename.empty()) return std::string();
    // Memory names must match exactly, with no normalising: "a.txt" does not answer for "./a.txt".
    if (memoryFiles_.count(filename)) return filename;
    // An absolute name is tried only as given; a miss does not fall through to the search paths.
    if (filename[0] == '/') return isRegularFile(filename) ? normalize(filename) : std::string();
    for (const std::string& dir : searchPaths_) {
        // Plain concatenation works because the root and non-empty search paths end with '/'. With
        // root "/r/" and search path "img/", "a.png" is looked for at "/r/img/a.png".
        const std::string base = dir[0] == '/' ? dir : resourceRoot_ + dir;
        const std::string candidate = normalize(base + filename);
        if (isRegularFile(candidate)) return candidate;
    }
    const std::string candidate = normalize(resourceRoot_ + filename);
    return isRegularFile(candidate) ? candidate : std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resolveLocked(filename);
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

bool FileUtils::isDirectoryExist(const std::string& path) const {
    if (!path.empty() && path[0] == '/') return isDirectory(path);
    std::lock_guard<std::mutex> lock(mutex_);
    // Relative directories are checked under the resource root only, not the search paths.
    return isDirectory(resourceRoot_ + path);
}

bool FileUtils::readLocked(const std::string& filename, std::string& out) const {
    // Memory files are handled first because resolveLocked() answers their bare name, which is no
    // disk path to open.
    auto memory = memoryFiles_.find(filename);
    if (memory != memoryFiles_.end()) {
        out = memory->second;
        return true;
    }
    const std::string path = resolveLocked(filename);
    return !path.empty() && readWholeFile(path, out);
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    if (!readLocked(filename, out)) return std::string();
    return out;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    if (!readLocked(filename, out)) return {};
    return std::vector<unsigned char>(out.begin(), out.end());
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (writablePath_.empty()) writablePath_ = defaultWritablePath();
    // Checked on every call, so a directory deleted while running is created again. A failure is
    // only logged and the path is still returned, so callers notice it when they write.
    if (!isDirectory(writablePath_) && !makeDirectories(writablePath_.substr(0, writablePath_.size() - 1))) {
        log("FileUtils: cannot create the writable directory %s", writablePath_.c_str());
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    // An empty path goes back to the default, chosen when next asked for.
    const std::string absolute = path.empty() ? std::string() : absoluteDirectory(path);
    std::lock_guard<std::mutex> lock(mutex_);
    writablePath_ = absolute;
}

bool FileUtils::readFileAtPath(const std::string& fullPath, std::string& out) const {
    out.clear();
    // The type check comes before opening, since opening a pipe could block until a writer
    // appears.
    return !fullPath.empty() && isRegularFile(fullPath) && readWholeFile(fullPath, out);
}

bool FileUtils::isFileAtPath(const std::string& fullPath) const { return !fullPath.empty() && isRegularFile(fullPath); }

bool FileUtils::writeFileAtomically(const std::string& fullPath, const std::vector<unsigned char>& bytes) {
    if (fullPath.empty() || fullPath.back() == '/') return false;
    const std::size_t slash = fullPath.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : fullPath.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
    // Placed in the target's directory because rename() cannot cross file systems. For
    // "/s/save.dat" the template is "/s/.save.dat.tmp.XXXXXX"; mkstemp() replaces the six X, and
    // removeStaleTemporaries() relies on the same prefix.
    std::string tmp = (slash == std::string::npos ? std::string() : dir) + temporaryPrefix(base) + "XXXXXX";

    int fd = ::mkstemp(&tmp[0]);
    if (fd < 0) {
        log("FileUtils: cannot create a temporary file next to %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, bytes.data(), bytes.size());
    // mkstemp() creates the file accessible to its owner only; the mode is widened before the file
    // takes its final name.
    ok = ok && ::fchmod(fd, 0644) == 0;
    // The data must reach the disk before the rename, or a power loss could leave the final name
    // on an empty or partial file.
    ok = ok && ::fsync(fd) == 0;
    // close() stands first so the descriptor is released even after an earlier failure, and its
    // own error still counts.
    ok = (::close(fd) == 0) && ok;
    if (ok) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (failWrites_ > 0) {
            --failWrites_;
            ok = false;
        }
    }
    ok = ok && ::rename(tmp.c_str(), fullPath.c_str()) == 0;
    if (!ok) {
        log("FileUtils: writing %s failed", fullPath.c_str());
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here leaves a valid file either way.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) {
    return writeFileAtomically(fullPath, std::vector<unsigned char>(text.begin(), text.end()));
}

bool FileUtils::removeFile(const std::string& fullPath) { return ::unlink(fullPath.c_str()) == 0; }

void FileUtils::removeStaleTemporaries(const std::string& fullPath) {
    const std::size_t slash = fullPath.rfind('/');
    if (slash == std::string::npos || slash + 1 >= fullPath.size()) return;
    const std::string dir = fullPath.substr(0, slash + 1);
    const std::string prefix = temporaryPrefix(fullPath.substr(slash + 1));
    DIR* listing = ::opendir(dir.c_str());
    if (!listing) return;
    // Names are gathered first and deleted after the listing is closed, so this loop does not
    // change the directory while reading it.
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) stale.push_back(dir + entry->d_name);
    }
    ::closedir(listing);
    for (const std::string& path : stale) {
        if (isRegularFile(path) && ::unlink(path.c_str()) == 0) {
            log("FileUtils: removed %s, left by an unfinished write", path.c_str());
        }
    }
}

std::string FileUtils::moveAside(const std::string& fullPath, const std::string& suffix) {
    for (int n = 1; n <= 1000; ++n) {
        // With suffix ".bad", "/s/a" goes to "/s/a.bad", else "/s/a.bad.2", "/s/a.bad.3" and so
        // on, giving up after 1000 names.
        const std::string target = fullPath + suffix + (n == 1 ? std::string() : "." + std::to_string(n));
        // A hard link never replaces an existing name; the original is removed after.
        if (::link(fullPath.c_str(), target.c_str()) == 0) {
            ::unlink(fullPath.c_str());
            return target;
        }
        if (errno == EEXIST) continue;
        if (errno == ENOENT) return std::string();
        // A file system without hard links: rename, after checking the name is free.
        struct stat st;
        // lstat() does not follow links, so even a dangling symbolic link counts as a taken name.
        if (::lstat(target.c_str(), &st) == 0) continue;
        return ::rename(fullPath.c_str(), target.c_str()) == 0 ? target : std::string();
    }
    return std::string();
}

bool FileUtils::createDirectory(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return isDirectory(p) || makeDirectories(p);
}

void FileUtils::addMemoryFile(const std::string& name, const std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    memoryFiles_[name] = bytes;
}

void FileUtils::addMemoryFile(const std::string& name, const std::vector<unsigned char>& bytes) {
    // Takes no lock itself: the overload called here locks the mutex, and holding it already would
    // deadlock.
    addMemoryFile(name, std::string(bytes.begin(), bytes.end()));
}

void FileUtils::clearMemoryFiles() {
    std::lock_guard<std::mutex> lock(mutex_);
    memoryFiles_.clear();
}

void FileUtils::failNextWrites(int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Sets the count instead of adding to it, so 0 cancels failures still pending.
    failWrites_ = count;
}

} // namespace engine
