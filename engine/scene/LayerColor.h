#pragma once
// A layer filled with one colour (its own opacity from the colour's alpha).

#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    static LayerColor* create();
    // Full win size.
    static LayerColor* create(const Rgba& color);
    static LayerColor* create(const Rgba& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Rgba& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const Transform& nodeToWorld) override;

public:
    // Public for createAutoreleased<T>() and subclasses' two-step creation.
    LayerColor() = default;

private:
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
};

} // namespace engine
