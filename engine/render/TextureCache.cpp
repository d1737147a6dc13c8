/*
 * Loads an image once and hands out the same texture for each name that resolves to the same path.
 * keyFor links names to entries: a name that is already a key is used directly, another is
 * resolved to its full path. Each entry owns one reference, given back when the entry is removed,
 * and the pointers returned are borrowed.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

std::string TextureCache::keyFor(const std::string& name) const {
    // Keys given to addTexture need not be files, so an exact match has to win before any path
    // lookup.
    if (textures_.count(name)) return name;
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    return full.empty() ? name : full;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    if (filename.empty()) return nullptr;
    std::string key = keyFor(filename);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    auto* texture = new Texture2D();
    // Nothing is stored until the load succeeds, so a failure is not remembered and the next call
    // tries the file again.
    if (!texture->initWithFile(filename)) {
        delete texture;
        log("TextureCache: cannot load image \"%s\"", filename.c_str());
        return nullptr;
    }
    textures_[key] = texture;  // the creation reference is the cache's
    return texture;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture || key.empty()) return;
    // Retaining first keeps the texture alive when it is added again under its own key.
    texture->retain();
    auto it = textures_.find(key);
    if (it != textures_.end()) it->second->release();
    textures_[key] = texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    if (it == textures_.end()) it = textures_.find(keyFor(key));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            // Only the first entry found is dropped; other keys for the same texture keep theirs.
            // The return below is needed because erasing invalidates the loop's iterator.
            textures_.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) it = textures_.find(keyFor(key));
    if (it == textures_.end()) return;
    Texture2D* texture = it->second;
    textures_.erase(it);
    texture->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->referenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // The map is emptied before any release, so a texture being destroyed is no longer reachable
    // through the cache.
    auto textures = std::move(textures_);
    textures_.clear();
    for (auto& entry : textures) entry.second->release();
}

std::vector<std::string> TextureCache::getKeys() const {
    std::vector<std::string> keys;
    for (const auto& entry : textures_) keys.push_back(entry.first);
    return keys;
}

void TextureCache::setArchiveKeyPart(int part, std::uint32_t value) {
    if (part < 0 || part >= int(archiveKey_.size())) return;
    archiveKey_[std::size_t(part)] = value;
    // Part 2, for example, sets bit 2 (mask 4). The bit records that the part was given, so a part
    // with the value zero counts as set too.
    archiveKeySet_ |= 1u << unsigned(part);
}

} // namespace engine
