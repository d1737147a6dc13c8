#pragma once
// A push button: a normal, a pressed and a disabled picture (image files or sprite
// frames) and an optional title. It takes touches from the start and swallows them.
// The pressed picture shows while a taken touch is inside; the disabled one while the
// button is disabled (each falls back to the normal picture when not given).

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class Button : public Widget {
public:
    enum class State { NORMAL, PRESSED, DISABLED };

    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disabledImage = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;
    ~Button() override;

    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalFile() const { return files_[0]; }
    const std::string& getPressedFile() const { return files_[1]; }
    const std::string& getDisabledFile() const { return files_[2]; }
    TextureResType getNormalResType() const { return types_[0]; }

    State getState() const;
    // The picture name shown in the current state (after the fallback to normal).
    const std::string& getCurrentImage() const;

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    // A font file (TrueType) or a system font name.
    void setTitleFontName(const std::string& name);
    std::string getTitleFontName() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(const Rgb& color);
    Rgb getTitleColor() const;
    // The title's label (created on first use).
    Label* getTitleRenderer() const;

    // Zoom while pressed (the desktop scales the picture by 1 + zoomScale).
    void setPressedActionEnabled(bool enabled) { pressedAction_ = enabled; }
    bool isPressedActionEnabled() const { return pressedAction_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    Sprite* getRendererNormal() const { return renderers_[0]; }
    Sprite* getRendererClicked() const { return renderers_[1]; }
    Sprite* getRendererDisabled() const { return renderers_[2]; }
    std::vector<Node*> getRendererNodes() const override;

protected:
    Button() = default;
    Size getVirtualRendererSize() const override;
    void onSizeChanged() override;
    void onStateChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    void loadPicture(int slot, const std::string& name, TextureResType type);
    Label* ensureTitle();

    Sprite* renderers_[3] = {nullptr, nullptr, nullptr};  // retained: normal, pressed, disabled
    std::string files_[3];
    TextureResType types_[3] = {TextureResType::LOCAL, TextureResType::LOCAL, TextureResType::LOCAL};
    mutable Label* title_ = nullptr;  // retained once made
    bool pressedAction_ = false;
    float zoomScale_ = 0.1f;
};

} // namespace ui
} // namespace engine
