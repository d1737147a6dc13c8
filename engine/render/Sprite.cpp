/*
 * Shows one picture taken from an image file, a texture or a sprite frame, and keeps the content
 * size in step with it. The setters taking names look them up in the shared caches and pass the
 * result to the setters taking pointers, which retain it, clear the old picture and store the new
 * one. Failed lookups clear the picture but keep the requested name and set the missing flag. draw
 * uses only the stored texture, rectangle, offset, flips and blending.
 */
#include "engine/render/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Renderer.h"

namespace engine {

// The sprite is autoreleased; a caller that keeps it outside the scene must retain it.
Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    sprite->init();
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& filename) {
    Sprite* sprite = create();
    sprite->setTexture(filename);
    return sprite;
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Sprite* sprite = create(filename);
    // Without a texture the rectangle is not applied, so a missing image keeps size 0 by 0.
    if (sprite->getTexture()) sprite->setTextureRect(rect);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* sprite = create();
    sprite->setTexture(texture);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Sprite* sprite = create();
    // setSpriteFrame ignores an empty name silently, so the log line has to come from here.
    if (frameName.empty()) {
        log("Sprite: empty sprite frame name");
        return sprite;
    }
    sprite->setSpriteFrame(frameName);
    return sprite;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    if (!init()) return false;
    setTexture(filename);
    return !missing_;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    if (!init()) return false;
    setSpriteFrame(frameName);
    // An empty name changes nothing and does not set missing_, so the frame itself is tested as
    // well.
    return !missing_ && frame_;
}

Sprite::~Sprite() {
    if (frame_) frame_->release();
    if (texture_) texture_->release();
}

// Drops both references and resets the geometry. The names and the missing flag are left to the
// caller, and flips and blending survive a change of picture. The pointers must become null, or
// the destructor would release them again.
void Sprite::clearPicture() {
    if (frame_) frame_->release();
    if (texture_) texture_->release();
    frame_ = nullptr;
    texture_ = nullptr;
    textureRect_ = Rect();
    rotated_ = false;
    offsetPosition_ = Vec2();
    setContentSize(Size());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    if (frameName.empty()) return;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        log("Sprite: sprite frame \"%s\" not found", frameName.c_str());
        clearPicture();
        // Stored after clearing so that the failed request stays readable; the file name is
        // emptied because only one of the two describes the last request.
        frameName_ = frameName;
        textureFile_.clear();
        missing_ = true;
        return;
    }
    setSpriteFrame(frame);
    frameName_ = frameName;  // the name asked for, which may be an alias
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Setting the current frame again is a no-op, while nullptr goes on and empties the sprite.
    if (frame == frame_ && frame) return;
    if (frame) frame->retain();
    clearPicture();
    missing_ = false;
    textureFile_.clear();
    frameName_.clear();
    if (!frame) return;
    frame_ = frame;
    frameName_ = frame->getName();
    texture_ = frame->getTexture();
    // The sprite holds its own reference on the texture besides the one on the frame, matching the
    // two releases in clearPicture.
    if (texture_) texture_->retain();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // The trimmed picture sits at the frame's offset from the untrimmed centre.
    const Size& original = frame->getOriginalSize();
    const Rect& rect = frame->getRect();
    // Must follow setTextureRect, which zeroes the offset. With an original width of 100, a
    // trimmed width of 60 and a frame offset of 5, x is (100 - 60) / 2 + 5 = 25.
    offsetPosition_ = Vec2((original.width - rect.size.width) / 2 + frame->getOffset().x,
                           (original.height - rect.size.height) / 2 + frame->getOffset().y);
}

void Sprite::setTexture(const std::string& filename) {
    if (filename.empty()) return;
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        // addImage has logged the missing image.
        clearPicture();
        frameName_.clear();
        textureFile_ = filename;
        missing_ = true;
        return;
    }
    setTexture(texture);
    // The pointer setter has just stored the texture's own path; this replaces it with the name
    // the caller used.
    textureFile_ = filename;
}

void Sprite::setTexture(Texture2D* texture) {
    // Retained before clearing: the argument may be the texture already shown, and releasing it
    // first could destroy it.
    if (texture) texture->retain();
    clearPicture();
    frameName_.clear();
    textureFile_.clear();
    missing_ = false;
    texture_ = texture;
    if (texture_) {
        textureFile_ = texture_->getPath();
        setTextureRect(Rect(Vec2(), texture_->getContentSize()));
    }
}

// The content size is the untrimmed size if either of its sides is positive, otherwise the
// rectangle's: a 60 by 40 region gives 60 by 40 alone, but 100 by 80 when that is passed as
// untrimmed.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    textureRect_ = rect;
    rotated_ = rotated;
    offsetPosition_ = Vec2();
    bool haveUntrimmed = untrimmedSize.width > 0 || untrimmedSize.height > 0;
    setContentSize(haveUntrimmed ? untrimmedSize : rect.size);
}

// Shares the other sprite's frame and texture, adding a reference to each, and leaves position and
// other node state alone. The content size is copied after clearPicture, which sets it to zero.
void Sprite::copyPicture(const Sprite& other) {
    if (other.frame_) other.frame_->retain();
    if (other.texture_) other.texture_->retain();
    clearPicture();
    frame_ = other.frame_;
    texture_ = other.texture_;
    frameName_ = other.frameName_;
    textureFile_ = other.textureFile_;
    missing_ = other.missing_;
    textureRect_ = other.textureRect_;
    rotated_ = other.rotated_;
    offsetPosition_ = other.offsetPosition_;
    flippedX_ = other.flippedX_;
    flippedY_ = other.flippedY_;
    blend_ = other.blend_;
    setContentSize(other.getContentSize());
}

void Sprite::draw(Renderer& renderer, const Transform& nodeToWorld) {
    if (!texture_ || textureRect_.size.width <= 0 || textureRect_.size.height <= 0) return;
    Rect quad(offsetPosition_, textureRect_.size);
    // Starts at the opposite edge with a negative width, covering the same area mirrored: x from 3
    // to 13 becomes origin 13 and width -10. The vertical flip does the same with the height, so
    // both can apply together.
    if (flippedX_) quad = Rect(quad.getMaxX(), quad.origin.y, -quad.size.width, quad.size.height);
    if (flippedY_) quad = Rect(quad.origin.x, quad.getMaxY(), quad.size.width, -quad.size.height);
    Rgba tint(getDisplayedColor(), getDisplayedOpacity());
    renderer.drawTexture(nodeToWorld, *texture_, textureRect_, rotated_, quad, tint, blend_);
}

} // namespace engine
