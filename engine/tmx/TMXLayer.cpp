/*
 * Turns the parsed description of a tile layer into a scene node, then answers cell lookups from
 * the gid array it took over. The lookups rely on that array holding width times height entries,
 * which the parser checks before handing a layer on.
 */
#include "engine/tmx/TMXLayer.h"

#include <cmath>
#include <utility>

namespace engine {

TMXLayer* TMXLayer::create(TMXLayerInfo info, const Size& tileSize) {
    auto* layer = new TMXLayer();
    layer->initWithInfo(std::move(info), tileSize);
    layer->autorelease();
    return layer;
}

bool TMXLayer::initWithInfo(TMXLayerInfo info, const Size& tileSize) {
    Node::init();
    layerName_ = info.name;
    width_ = info.width;
    height_ = info.height;
    properties_ = std::move(info.properties);
    gids_ = std::move(info.gids);
    setName(info.name);
    offset_ = info.offset;
    // The editor's offset counts y downward; the node's position counts it upward.
    setPosition(Vec2(offset_.x, -offset_.y));
    setVisible(info.visible);
    // Clamped before scaling, since a value outside 0 to 1 would not fit the byte; 0.5 becomes
    // 128. A NaN ends up as 1, because fmin returns its other operand.
    float opacity = std::fmax(0.0f, std::fmin(1.0f, info.opacity));
    setOpacity(static_cast<uint8_t>(std::lround(opacity * 255)));
    setContentSize(Size(width_ * tileSize.width, height_ * tileSize.height));
    return true;
}

const Value& TMXLayer::getProperty(const std::string& name) const {
    auto it = properties_.find(name);
    return it == properties_.end() ? Value::Null : it->second;
}

uint32_t TMXLayer::getTileGIDAt(const Vec2& position, uint32_t* flags) const {
    if (flags) *flags = 0;
    // NaN and negative positions fall outside; fractions truncate like cell coordinates.
    if (!(position.x >= 0) || !(position.y >= 0)) return 0;
    auto col = static_cast<long long>(position.x);
    auto row = static_cast<long long>(position.y);
    if (col >= width_ || row >= height_) return 0;
    // Row-major index: in a layer 10 wide, position (3.7, 2.2) is column 3, row 2, so entry 23.
    uint32_t raw = gids_[static_cast<std::size_t>(row * width_ + col)];
    if (flags) *flags = raw & tmxflags::ALL;
    return raw & ~tmxflags::ALL;
}

} // namespace engine
