/*
 * Fetches textures through the texture cache and keeps a set of the names that failed, which
 * answers them with null until forgetMissingPictureFiles empties it.
 */
#include "engine/desktop/PictureFiles.h"

#include "engine/render/TextureCache.h"

#include <set>

namespace engine {
namespace desktop {

namespace {
std::set<std::string>& missing() {
    static std::set<std::string> files;
    return files;
}
} // namespace

Texture2D* pictureFile(const std::string& file) {
    if (file.empty() || missing().count(file)) return nullptr;
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) missing().insert(file);
    return texture;
}

void forgetMissingPictureFiles() { missing().clear(); }

} // namespace desktop
} // namespace engine
