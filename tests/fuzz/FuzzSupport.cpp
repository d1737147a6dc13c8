/*
 * Gives the fuzz targets a repeatable engine and a way to clear up between inputs. startEngine
 * fixes the process-wide state once; writeInputFile and drainPool then frame the work on a single
 * input.
 */
#include "FuzzSupport.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fuzz {

void startEngine() {
    static bool started = false;
    if (started) return;
    started = true;
    engine::setLogSink([](const std::string&) {});
    engine::FileUtils::getInstance()->setResourceRoot(std::string(GAME_SOURCE_DIR) + "/Resources");
    // The engine has two separate generators, and both need a fixed seed for an input to replay
    // the same way.
    engine::random::seed(20260115u);
    engine::random::cSeed(20260115u);
    engine::clock::pin(1768478400);
    engine::clock::setLocalOffset(0);
}

const std::string& freshWritableDirectory() {
    // The initialiser runs on the first call, so later calls reuse the directory and just empty
    // it.
    static const std::string directory = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zumi-fuzz-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        std::string path = std::string(made ? made : "/tmp") + "/";
        // Removed when the fuzzer exits normally.
        static struct Remover {
            std::string path;
            ~Remover() {
                std::error_code ignored;
                std::filesystem::remove_all(path, ignored);
            }
        } remover{path};
        return path;
    }();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    return directory;
}

void writeInputFile(const std::string& name, const uint8_t* data, size_t size) {
    // Emptying comes before writing, so the reader finds this input's file alone. The temporary
    // stream closes at the end of its statement, which flushes the bytes before anyone opens the
    // file.
    const std::string& directory = freshWritableDirectory();
    engine::FileUtils::getInstance()->setWritablePath(directory);
    std::ofstream(directory + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Take nodes out of the scene first: draining gives up the pool's own references, and a parent's
// would keep them alive.
void drainPool() {
    engine::AutoreleasePool::current().drain();
    // Pictures an input's layout loaded stay cached otherwise, and the cache goes away at
    // exit without letting go of them.
    engine::TextureCache::getInstance()->removeAllTextures();
}

} // namespace fuzz
