#pragma once
// File access for the game: a resource root with search paths for assets, a writable
// directory for saved data, and atomic writes.
//
// Lookup order for a file name: in-memory files (tests), then an absolute path as
// given, then each search path in order (a relative search path is taken relative to
// the resource root), then the resource root itself. So the game's search path
// "../../../Resources" works from a build tree laid out like the desktop projects and
// falls back to the resource root everywhere else.

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    // Resource root (default: $GAME_RESOURCES, else "<cwd>/Resources"). Kept with a
    // trailing '/'.
    void setResourceRoot(const std::string& path);
    std::string getResourceRoot() const;

    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;

    // Full path of an existing file, or "" when it is found nowhere. For an in-memory
    // file the name itself is its full path.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;

    // Whole content of a file found by the lookup above; "" / empty when missing.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;

    // Directory for saved data: an absolute path ending with '/'. Default:
    // $GAME_WRITABLE_PATH, else "<cwd>/userdata/"; created when first asked for. A
    // relative directory (given here or in the variable) is taken relative to the
    // working directory once, when it is set or first chosen, so a later change of
    // the working directory moves nothing.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // Files in the writable directory are read by their full path only: no memory
    // files, no search paths. False when the file is missing or cannot be read.
    bool readFileAtPath(const std::string& fullPath, std::string& out) const;
    bool isFileAtPath(const std::string& fullPath) const;

    // Atomic replacement: a temporary file in the same directory is written, flushed,
    // synced and renamed over the target. On any failure the old file is untouched,
    // the temporary is removed and the answer is false.
    bool writeFileAtomically(const std::string& fullPath, const std::vector<unsigned char>& bytes);
    bool writeStringToFile(const std::string& text, const std::string& fullPath);
    bool removeFile(const std::string& fullPath);
    // Removes the temporary files that atomic writes of fullPath leave behind when
    // the process dies before the rename. Only for start-up, before the first write.
    void removeStaleTemporaries(const std::string& fullPath);
    // Moves a file aside to fullPath + suffix, or with ".2", ".3", ... added when
    // that name is taken, never replacing an earlier copy. Answers the new path, or
    // "" when the file could not be moved.
    std::string moveAside(const std::string& fullPath, const std::string& suffix);
    // mkdir -p; true when the directory exists afterwards.
    bool createDirectory(const std::string& path);

    // Test seams. Memory files shadow the disk under their exact name.
    void addMemoryFile(const std::string& name, const std::string& bytes);
    void addMemoryFile(const std::string& name, const std::vector<unsigned char>& bytes);
    void clearMemoryFiles();
    // Makes the next `count` atomic writes fail right before the rename, as a full
    // disk would (the temporary file has then been written and is removed).
    void failNextWrites(int count);

    // Default root, no search paths, default writable path, no memory files.
    void reset();

private:
    FileUtils();
    std::string resolveLocked(const std::string& filename) const;
    bool readLocked(const std::string& filename, std::string& out) const;

    mutable std::mutex mutex_;
    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    mutable std::string writablePath_;
    std::map<std::string, std::string> memoryFiles_;
    int failWrites_ = 0;
};

} // namespace engine
