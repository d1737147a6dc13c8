#pragma once
// A node that shows a picture: a whole image file, a region of a texture, or a sprite
// frame from a sheet. Its content size is the frame's untrimmed size.
//
// Bad names never crash: a missing frame or image leaves an empty sprite (no texture,
// size 0 by 0) and writes one log line. Setting an empty frame name changes nothing.
// The sprite remembers the frame name (or image file) it was last asked for, even when
// missing, so tests and state readers can see what the game asked for.

#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithSpriteFrameName(const std::string& frameName);
    ~Sprite() override;

    // Frame by name from the sprite-frame cache. "" keeps the current frame.
    void setSpriteFrame(const std::string& frameName);
    // nullptr empties the sprite.
    void setSpriteFrame(SpriteFrame* frame);
    // The current frame (nullptr for an image, an empty sprite or a missing frame).
    SpriteFrame* getSpriteFrame() const { return frame_; }
    // Name of the frame last asked for ("" when the picture came from a file).
    const std::string& getSpriteFrameName() const { return frameName_; }
    // The image file last asked for ("" when the picture came from a frame).
    const std::string& getTextureFile() const { return textureFile_; }
    // True when the last frame name or file asked for could not be found.
    bool isMissingPicture() const { return missing_; }

    // Shows the whole image file (or nothing when it is missing). "" keeps the picture.
    void setTexture(const std::string& filename);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    // The region of the texture shown, in pixels; also sets the content size.
    void setTextureRect(const Rect& rect, bool rotated = false, const Size& untrimmedSize = Size());
    const Rect& getTextureRect() const { return textureRect_; }
    bool isTextureRectRotated() const { return rotated_; }
    // Lower left corner of the drawn (trimmed) picture within the content box.
    const Vec2& getOffsetPosition() const { return offsetPosition_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // Takes over another sprite's picture, frame name, flips and blending (for copies).
    void copyPicture(const Sprite& other);

    // Draws the picture: the trimmed quad at its offset, flips as a negative width or
    // height of the quad, tinted by the displayed colour and opacity.
    void draw(Renderer& renderer, const Transform& nodeToWorld) override;

protected:
    Sprite() = default;
    void clearPicture();

private:
    Texture2D* texture_ = nullptr;  // retained
    SpriteFrame* frame_ = nullptr;  // retained
    std::string frameName_;
    std::string textureFile_;
    bool missing_ = false;
    Rect textureRect_;
    bool rotated_ = false;
    Vec2 offsetPosition_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
};

} // namespace engine
