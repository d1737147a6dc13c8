#pragma once
// A picture loaded from a file: its size in pixels and its decoded pixels, which the
// desktop renderer uploads when it first draws the texture. Headless nothing else
// happens to it.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Texture2D : public Ref {
public:
    // Autoreleased texture of the file, or nullptr when the file is missing or not an image.
    static Texture2D* createWithFile(const std::string& filename);

    bool initWithFile(const std::string& filename);
    bool initWithImage(Image image, const std::string& path);

    int getPixelsWide() const { return image_.width; }
    int getPixelsHigh() const { return image_.height; }
    Size getContentSize() const { return Size(float(image_.width), float(image_.height)); }
    // The full path it was loaded from (the texture cache's key).
    const std::string& getPath() const { return path_; }

    bool hasPixels() const { return image_.hasPixels(); }
    const std::vector<uint8_t>& getPixels() const { return image_.rgba; }
    // Frees the pixel copy once the renderer holds its own (size stays).
    void dropPixels() { image_.rgba.clear(); image_.rgba.shrink_to_fit(); }

    // Slot for the renderer's own handle (a GPU or SDL texture); released with the texture.
    void setBackendHandle(std::shared_ptr<void> handle) { backend_ = std::move(handle); }
    const std::shared_ptr<void>& getBackendHandle() const { return backend_; }

    bool hasPremultipliedAlpha() const { return premultiplied_; }
    void setPremultipliedAlpha(bool value) { premultiplied_ = value; }

private:
    Image image_;
    std::string path_;
    std::shared_ptr<void> backend_;
    bool premultiplied_ = false;
};

} // namespace engine
