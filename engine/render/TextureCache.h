#pragma once
// Textures by full path, loaded once. The cache holds one reference on each; removing
// a texture drops only that reference, so a texture still used by a sprite or frame
// stays alive until its last user lets go.

#include "engine/render/Texture2D.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();

    // The cached texture of the file, loading it on first use; nullptr (and one log
    // line) when the file is missing or not an image.
    Texture2D* addImage(const std::string& filename);
    // Registers an already made texture under a key (kept while cached).
    void addTexture(Texture2D* texture, const std::string& key);
    // nullptr when not cached. The key may be the name given to addImage or its full path.
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops every texture that nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();

    std::size_t getTextureCount() const { return textures_.size(); }
    std::vector<std::string> getKeys() const;

    // The key of encrypted texture archives, handed over in four 32-bit parts at
    // start-up. This engine reads no encrypted archives: the key is only kept (never
    // logged), and no part set means no key.
    void setArchiveKeyPart(int part, std::uint32_t value);
    bool hasArchiveKey() const { return archiveKeySet_ != 0; }

    // Empties the cache and forgets the archive key (tests).
    void reset() {
        removeAllTextures();
        archiveKey_ = {};
        archiveKeySet_ = 0;
    }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;

    std::map<std::string, Texture2D*> textures_;
    std::array<std::uint32_t, 4> archiveKey_{};
    unsigned archiveKeySet_ = 0;  // one bit per part handed over
};

} // namespace engine
