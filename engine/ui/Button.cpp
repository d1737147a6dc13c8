/*
 * Keeps three picture sprites in fixed slots (0 normal, 1 pressed, 2 disabled) and shows one of
 * them at a time. Loading a picture fills a slot, measures the button again and picks the visible
 * sprite; a state change only picks the sprite. The title label is made by the first call that
 * needs it, so a button without text carries none. init must create the sprites before a picture
 * can be loaded.
 */
#include "engine/ui/Button.h"

#include "engine/services/FileUtils.h"

namespace engine {
namespace ui {
namespace {

// A name with one of these endings counts as a font file without a look at the disk. Another name
// counts only if a file of that name exists, so "Arial" is normally taken as a system font.
bool isFontFile(const std::string& name) {
    auto endsWith = [&](const char* suffix) {
        std::string s(suffix);
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".TTF") || FileUtils::getInstance()->isFileExist(name);
}

} // namespace

Button* Button::create() {
    auto* button = new Button();
    button->init();
    button->autorelease();
    return button;
}

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disabledImage, TextureResType type) {
    Button* button = create();
    button->loadTextures(normalImage, selectedImage, disabledImage, type);
    return button;
}

bool Button::init() {
    if (!Widget::init()) return false;
    // The loop variable is a reference so that the new sprites land in the array. Each is retained
    // here and released in the destructor.
    for (Sprite*& renderer : renderers_) {
        renderer = Sprite::create();
        renderer->retain();
    }
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    onStateChanged();
    return true;
}

Button::~Button() {
    for (Sprite* renderer : renderers_)
        if (renderer) renderer->release();
    if (title_) title_->release();
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(selected, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadPicture(int slot, const std::string& name, TextureResType type) {
    // An empty name leaves the slot as it was, which lets loadTextures be called with only some of
    // the pictures.
    if (name.empty()) return;
    // The name must be stored before onStateChanged below, which treats a slot with an empty name
    // as having no picture.
    files_[slot] = name;
    types_[slot] = type;
    loadSpritePicture(renderers_[slot], name, type);
    updateContentSizeFromRenderer();
    onStateChanged();
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) { loadPicture(0, name, type); }
void Button::loadTexturePressed(const std::string& name, TextureResType type) { loadPicture(1, name, type); }
void Button::loadTextureDisabled(const std::string& name, TextureResType type) { loadPicture(2, name, type); }

Button::State Button::getState() const {
    // Disabled is tested first, so a button that is both highlighted and disabled reports
    // DISABLED.
    if (!isEnabled() || !isBright()) return State::DISABLED;
    return isHighlighted() ? State::PRESSED : State::NORMAL;
}

const std::string& Button::getCurrentImage() const {
    int slot = getState() == State::DISABLED ? 2 : getState() == State::PRESSED ? 1 : 0;
    // With only a normal picture "a.png" loaded, the pressed state also answers "a.png".
    // onStateChanged makes the same choice for the sprites, so the two must be changed together.
    return files_[slot].empty() ? files_[0] : files_[slot];
}

Size Button::getVirtualRendererSize() const {
    Size size = renderers_[0] ? renderers_[0]->getContentSize() : Size();
    // Without a usable normal picture the title sets the size, so a text-only button is as large
    // as its text. The pressed and disabled pictures have no say in it.
    if ((size.width <= 0 || size.height <= 0) && title_) return title_->getContentSize();
    return size;
}

void Button::onSizeChanged() {
    for (Sprite* renderer : renderers_)
        if (renderer) layoutRenderer(renderer, renderer->getContentSize());
    if (title_) title_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void Button::onStateChanged() {
    // Guards against a state change that arrives before init has made the sprites. init fills all
    // three slots together, so testing the first is enough.
    if (!renderers_[0]) return;
    State state = getState();
    int slot = state == State::DISABLED ? 2 : state == State::PRESSED ? 1 : 0;
    if (files_[slot].empty()) slot = 0;
    for (int i = 0; i < 3; ++i) renderers_[i]->setVisible(i == slot);
}

std::vector<Node*> Button::getRendererNodes() const {
    std::vector<Node*> nodes(renderers_, renderers_ + 3);
    if (title_) nodes.push_back(title_);
    return nodes;
}

// Goes with the getters below: 14 is also the font size getTitleFontSize answers while there is no
// label. The label is centred here because onSizeChanged could not place it before it existed.
Label* Button::ensureTitle() {
    if (!title_) {
        title_ = Label::createWithSystemFont("", "", 14);
        title_->retain();
        title_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    }
    return title_;
}

Label* Button::getTitleRenderer() const { return const_cast<Button*>(this)->ensureTitle(); }

void Button::setTitleText(const std::string& text) {
    ensureTitle()->setString(text);
    // New text can change the button's size when there is no normal picture to measure.
    updateContentSizeFromRenderer();
}

std::string Button::getTitleText() const { return title_ ? title_->getString() : ""; }

void Button::setTitleFontName(const std::string& name) {
    Label* title = ensureTitle();
    if (isFontFile(name))
        title->setTTF(name, title->getFontSize());
    else
        title->setSystemFontName(name);
}

std::string Button::getTitleFontName() const {
    if (!title_) return "";
    return title_->getFontKind() == Label::FontKind::TTF ? title_->getFontFile() : title_->getSystemFontName();
}

void Button::setTitleFontSize(float size) { ensureTitle()->setFontSize(size); }
float Button::getTitleFontSize() const { return title_ ? title_->getFontSize() : 14; }
void Button::setTitleColor(const Rgb& color) { ensureTitle()->setTextColor(Rgba(color, 255)); }
Rgb Button::getTitleColor() const { return title_ ? title_->getTextColor().rgb() : Rgb::white(); }

Widget* Button::createCloneInstance() const { return Button::create(); }

void Button::copySpecialProperties(const Widget* source) {
    auto* button = dynamic_cast<const Button*>(source);
    if (!button) return;
    for (int i = 0; i < 3; ++i) {
        files_[i] = button->files_[i];
        types_[i] = button->types_[i];
        // The picture is taken from the source's sprite instead of being loaded again by name.
        // Both buttons have been through init, so the sprites exist on each side.
        renderers_[i]->copyPicture(*button->renderers_[i]);
    }
    // A source without a title leaves the copy without one too.
    if (button->title_) ensureTitle()->copyTextProperties(*button->title_);
    pressedAction_ = button->pressedAction_;
    zoomScale_ = button->zoomScale_;
    // Needed because the names were written straight into files_, so the visible sprite has not
    // been chosen for them yet.
    onStateChanged();
}

} // namespace ui
} // namespace engine
