/*
 * Both factories and clone go through create, so a frame from any of them is autoreleased and its
 * texture arrives by way of setTexture. The frame owns one reference on that texture, taken in
 * setTexture and given back there on replacement or in the destructor.
 */
#include "engine/render/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& name, Texture2D* texture, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->init(name, texture, rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const std::string& name) {
    Size size = texture ? texture->getContentSize() : Size();
    SpriteFrame* frame = create(name, texture, Rect(Vec2(), size), false, Vec2(), size);
    if (texture) frame->setTextureFilename(texture->getPath());
    return frame;
}

bool SpriteFrame::init(const std::string& name, Texture2D* texture, const Rect& rect, bool rotated,
                       const Vec2& offset, const Size& originalSize) {
    name_ = name;
    setTexture(texture);
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

void SpriteFrame::setTexture(Texture2D* texture) {
    // The new texture is retained before the old one is released, so setting the texture already
    // held cannot destroy it when this frame has the last reference.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* copy = create(name_, texture_, rect_, rotated_, offset_, originalSize_);
    // The filename is not an argument of create, so it has to be copied separately.
    copy->setTextureFilename(textureFilename_);
    return copy;
}

} // namespace engine
