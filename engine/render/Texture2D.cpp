/*
 * Loads a file by resolving its full path, decoding it into an Image and taking that over only if
 * both dimensions are positive. A failure at any of these steps returns false before the members
 * change, and createWithFile then deletes the new texture and returns null.
 */
#include "engine/render/Texture2D.h"

#include "engine/services/FileUtils.h"

namespace engine {

Texture2D* Texture2D::createWithFile(const std::string& filename) {
    auto* texture = new Texture2D();
    if (!texture->initWithFile(filename)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool Texture2D::initWithFile(const std::string& filename) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(filename);
    if (full.empty()) return false;
    Image image;
    if (!image.initWithFile(full)) return false;
    return initWithImage(std::move(image), full);
}

bool Texture2D::initWithImage(Image image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0) return false;
    image_ = std::move(image);
    path_ = path;
    return true;
}

} // namespace engine
