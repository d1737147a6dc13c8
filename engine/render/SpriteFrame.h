#pragma once
// One picture inside a sprite sheet.
//
// `rect` is the frame's place in the texture in pixels, with the size of the picture as
// drawn (for a rotated frame the texture holds it turned 90 degrees clockwise, so the
// region it covers there is rect.height wide and rect.width high). A trimmed frame is
// smaller than its source picture: `originalSize` is the untrimmed size and `offset`
// the trimmed rectangle's centre relative to the source centre (y up).

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

#include <string>

namespace engine {

class SpriteFrame : public Ref {
public:
    // Autoreleased frame; the texture may be null when the sheet's image is missing
    // (the frame keeps its geometry so layouts still measure right).
    static SpriteFrame* create(const std::string& name, Texture2D* texture, const Rect& rect, bool rotated,
                               const Vec2& offset, const Size& originalSize);
    // A frame covering a whole texture.
    static SpriteFrame* createWithTexture(Texture2D* texture, const std::string& name = "");

    ~SpriteFrame() override;

    const std::string& getName() const { return name_; }
    Texture2D* getTexture() const { return texture_; }
    void setTexture(Texture2D* texture);
    // The image file of the sheet, as named by its metadata (full path when found).
    const std::string& getTextureFilename() const { return textureFilename_; }
    void setTextureFilename(const std::string& filename) { textureFilename_ = filename; }

    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    bool isTrimmed() const { return rect_.size != originalSize_ || offset_ != Vec2(); }

    SpriteFrame* clone() const;

private:
    bool init(const std::string& name, Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize);

    std::string name_;
    std::string textureFilename_;
    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

} // namespace engine
