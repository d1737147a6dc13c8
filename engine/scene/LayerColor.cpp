/*
 * Draws a layer as one filled rectangle of its content size. init and the factories that take a
 * color end in initWithColor, which runs the base set-up and then applies color, opacity and size.
 * The resizing methods only set the content size, which draw reads afresh on each call.
 */
#include "engine/scene/LayerColor.h"

#include "engine/core/Director.h"
#include "engine/scene/Renderer.h"

namespace engine {

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Rgba& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Rgba& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    Size win = Director::getInstance()->getWinSize();
    // Black with alpha 0, so a layer set up this way stays invisible until its opacity is raised.
    return initWithColor(Rgba(0, 0, 0, 0), win.width, win.height);
}

bool LayerColor::initWithColor(const Rgba& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(color.rgb());
    setOpacity(color.a);
    // This must follow Layer::init, which sets the window size and would overwrite the size asked
    // for.
    setContentSize({width, height});
    return true;
}

void LayerColor::changeWidth(float width) { setContentSize({width, getContentSize().height}); }

void LayerColor::changeHeight(float height) { setContentSize({getContentSize().width, height}); }

void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize({width, height}); }

void LayerColor::draw(Renderer& renderer, const Transform& nodeToWorld) {
    Size size = getContentSize();
    renderer.drawSolidRect(nodeToWorld, Rect(0, 0, size.width, size.height), Rgba(getDisplayedColor(), getDisplayedOpacity()),
                           blend_);
}

} // namespace engine
