// The offscreen renderer draws what the scene graph holds: pixels read back from the
// software target at known world points.
#include "tests/desktop/DesktopTest.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkeletonNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using engine::Rgb;
using engine::Rgba;
using engine::Vec2;

namespace {

const Rgb kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kBlack(0, 0, 0), kWhite(255, 255, 255);

engine::DrawNode* rect(float x, float y, float w, float h, Rgb colour) {
    engine::DrawNode* d = engine::DrawNode::create();
    d->drawSolidRect(Vec2(x, y), Vec2(x + w, y + h), Rgba(colour, 255));
    return d;
}

// A 20 x 40 upright picture (top left green, top right red, bottom half blue) stored
// the way sheets store rotated frames: turned 90 degrees clockwise, 40 wide, 20 high.
engine::Texture2D* rotatedPictureTexture() {
    engine::Image image;
    image.width = 40;
    image.height = 20;
    image.rgba.resize(40 * 20 * 4);
    for (int sy = 0; sy < 20; ++sy)
        for (int sx = 0; sx < 40; ++sx) {
            const int ux = sy, uy = 40 - 1 - sx;  // upright pixel stored here
            Rgb c = uy >= 20 ? kBlue : (ux < 10 ? kGreen : kRed);
            uint8_t* p = &image.rgba[(sy * 40 + sx) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    auto* t = new engine::Texture2D();
    t->initWithImage(std::move(image), "rotated-test");
    t->autorelease();
    return t;
}

// Pixels of a box (sampled every 2 points) matching `first` and `second`, counted in its
// left and right halves: letters of a label in their own colours.
struct Halves {
    int firstLeft = 0, firstRight = 0, secondLeft = 0, secondRight = 0;
};
Halves countHalves(const std::function<Rgba(float, float)>& pixel, const Vec2& origin, const engine::Size& size,
                   const std::function<bool(const Rgba&)>& first, const std::function<bool(const Rgba&)>& second) {
    Halves h;
    for (float y = origin.y; y < origin.y + size.height; y += 2)
        for (float x = origin.x; x < origin.x + size.width; x += 2) {
            const Rgba p = pixel(x, y);
            const bool left = x < origin.x + size.width / 2;
            if (first(p)) (left ? h.firstLeft : h.firstRight)++;
            if (second(p)) (left ? h.secondLeft : h.secondRight)++;
        }
    return h;
}

// The same picture stored upright (20 wide, 40 high).
engine::Texture2D* uprightPictureTexture() {
    engine::Image image;
    image.width = 20;
    image.height = 40;
    image.rgba.resize(20 * 40 * 4);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x) {
            Rgb c = y >= 20 ? kBlue : (x < 10 ? kGreen : kRed);
            uint8_t* p = &image.rgba[(y * 20 + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    auto* t = new engine::Texture2D();
    t->initWithImage(std::move(image), "upright-test");
    t->autorelease();
    return t;
}

// That picture as a sprite (from a rotated frame unless `upright`), at the centre,
// scaled to 80 x 160.
engine::Sprite* rotatedPictureSprite(bool upright = false) {
    engine::SpriteFrame* frame =
        engine::SpriteFrame::create("rot", upright ? uprightPictureTexture() : rotatedPictureTexture(),
                                    engine::Rect(0, 0, 20, 40), !upright, Vec2(), engine::Size(20, 40));
    engine::Sprite* s = engine::Sprite::createWithSpriteFrame(frame);
    if (!s) return nullptr;
    s->setPosition(360, 640);
    s->setScale(4);
    return s;
}

} // namespace

TEST_F(DesktopTest, SolidRectsLandAtTheirWorldPointsWithYUp) {
    openTarget();
    engine::Node* root = engine::Node::create();
    root->addChild(rect(100, 100, 100, 50, kRed));
    root->addChild(rect(600, 1200, 50, 50, kGreen));
    render(root);
    EXPECT_TRUE(colourNear(pixelAtWorld(150, 125), kRed));
    EXPECT_TRUE(colourNear(pixelAtWorld(150, 160), kBlack));  // above the red rect
    EXPECT_TRUE(colourNear(pixelAtWorld(625, 1225), kGreen));  // top right: y grows upwards
    EXPECT_TRUE(colourNear(pixelAtWorld(625, 55), kBlack));
}

TEST_F(DesktopTest, FixedWidthScalesTheDesignToTheFrameWidth) {
    openTarget(360, 800);  // half width: 0.5 pixel per point, 1600 points high
    engine::Node* root = engine::Node::create();
    root->addChild(rect(0, 0, 360, 100, kRed));  // left half of the design width
    render(root);
    const engine::Rect visible = engine::Director::getInstance()->getVisibleRect();
    EXPECT_FLOAT_EQ(visible.size.width, 720);
    EXPECT_FLOAT_EQ(visible.size.height, 1600);
    EXPECT_TRUE(colourNear(pixelAtWorld(300, 50), kRed));
    EXPECT_TRUE(colourNear(pixelAtWorld(400, 50), kBlack));
    // 360 points are 180 pixels: the rect ends at the middle of the target.
    EXPECT_TRUE(colourNear(host->pixel(170, host->targetHeight() - 1 - int((50 + 160) * 0.5f)), kRed));
    EXPECT_TRUE(colourNear(host->pixel(190, host->targetHeight() - 1 - int((50 + 160) * 0.5f)), kBlack));
}

TEST_F(DesktopTest, ZOrderDecidesWhatIsOnTop) {
    openTarget();
    // A blue layer with a child below it (z < 0) and one above it, plus two siblings
    // added in the opposite order of their z.
    engine::LayerColor* layer = engine::LayerColor::create(Rgba(0, 0, 255, 255), 200, 200);
    layer->addChild(rect(0, 0, 100, 100, kRed), -1);    // hidden by its parent
    layer->addChild(rect(100, 100, 100, 100, kGreen), 1);  // over its parent
    engine::Node* root = engine::Node::create();
    root->addChild(layer);
    root->addChild(rect(400, 0, 100, 100, kWhite), 2);
    root->addChild(rect(450, 50, 100, 100, kRed), 1);
    render(root);
    EXPECT_TRUE(colourNear(pixelAtWorld(50, 50), kBlue));
    EXPECT_TRUE(colourNear(pixelAtWorld(150, 150), kGreen));
    EXPECT_TRUE(colourNear(pixelAtWorld(475, 75), kWhite));  // z 2 over z 1
    EXPECT_TRUE(colourNear(pixelAtWorld(525, 125), kRed));
}

TEST_F(DesktopTest, OpacityAndColourCascadeToChildren) {
    openTarget();
    engine::Node* root = engine::Node::create();
    engine::Node* faded = engine::Node::create();
    faded->setOpacity(128);
    faded->addChild(rect(0, 0, 100, 100, kWhite));
    engine::Node* own = engine::Node::create();
    own->setOpacity(128);
    own->setCascadeOpacityEnabled(false);
    own->addChild(rect(200, 0, 100, 100, kWhite));
    root->addChild(faded);
    root->addChild(own);
    render(root);
    EXPECT_TRUE(colourNear(pixelAtWorld(50, 50), Rgb(128, 128, 128), 3));
    EXPECT_TRUE(colourNear(pixelAtWorld(250, 50), kWhite, 3));  // cascade off: the child stays opaque
}

TEST_F(DesktopTest, SpriteColourMultipliesItsPicture) {
    openTarget();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/board.plist");
    engine::Node* parent = engine::Node::create();
    parent->setColor(Rgb(255, 0, 0));  // cascades into the sprite
    engine::Sprite* square = engine::Sprite::createWithSpriteFrameName("tile0.png");
    ASSERT_NE(square, nullptr);
    square->setPosition(360, 640);
    parent->addChild(square);
    render(parent);
    Rgba p = pixelAtWorld(360, 640);
    EXPECT_GT(p.r, 40);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 0);
}

TEST_F(DesktopTest, RotatedFrameIsDrawnUprightAndUnmirrored) {
    openTarget();
    engine::Sprite* s = rotatedPictureSprite();  // 80 x 160 points around the centre
    ASSERT_NE(s, nullptr);
    render(s);
    EXPECT_TRUE(colourNear(pixelAtWorld(340, 700), kGreen));  // top left
    EXPECT_TRUE(colourNear(pixelAtWorld(380, 700), kRed));    // top right
    EXPECT_TRUE(colourNear(pixelAtWorld(340, 580), kBlue));   // bottom
    EXPECT_TRUE(colourNear(pixelAtWorld(380, 580), kBlue));
    EXPECT_TRUE(colourNear(pixelAtWorld(360, 730), kBlack));  // beyond its 160-point height
}

TEST_F(DesktopTest, SpriteRotationIsClockwise) {
    openTarget();
    engine::Sprite* s = rotatedPictureSprite();
    ASSERT_NE(s, nullptr);
    s->setRotation(90);  // the top now points right
    render(s);
    EXPECT_TRUE(colourNear(pixelAtWorld(420, 620), kRed));   // former top right -> bottom right
    EXPECT_TRUE(colourNear(pixelAtWorld(420, 660), kGreen));  // former top left -> top right
    EXPECT_TRUE(colourNear(pixelAtWorld(300, 640), kBlue));
}

// Quarter turns are drawn as blits, other angles as triangles: either way the picture
// turns clockwise about its centre, whether its frame is stored upright or rotated, and a
// mirrored one turns mirrored.
TEST_F(DesktopTest, TurnedPicturesShowEveryCornerWhereTheTurnTakesIt) {
    struct Case {
        float degrees;
        bool upright, mirrored;
    };
    const Case cases[] = {{0, true, false},  {90, true, false},  {180, true, false}, {270, true, false},
                          {45, true, false}, {0, false, false},  {90, false, false}, {180, false, false},
                          {270, false, false}, {315, false, false}, {90, true, true}, {270, false, true}};
    openTarget();
    for (const Case& c : cases) {
        engine::Sprite* s = rotatedPictureSprite(c.upright);
        ASSERT_NE(s, nullptr);
        s->setRotation(c.degrees);
        s->setFlippedX(c.mirrored);
        render(s);
        // Points of the unturned picture (offsets from its centre, y up), turned clockwise.
        const float a = c.degrees * 3.14159265f / 180;
        auto at = [&](float dx, float dy) {
            if (c.mirrored) dx = -dx;
            return Vec2(360 + dx * std::cos(a) + dy * std::sin(a), 640 - dx * std::sin(a) + dy * std::cos(a));
        };
        const std::string name = std::to_string(int(c.degrees)) + (c.upright ? " upright" : " stored rotated") +
                                 (c.mirrored ? " mirrored" : "");
        EXPECT_TRUE(colourNear(pixelAtWorld(at(-20, 60)), kGreen)) << name;  // top left
        EXPECT_TRUE(colourNear(pixelAtWorld(at(20, 60)), kRed)) << name;     // top right
        EXPECT_TRUE(colourNear(pixelAtWorld(at(0, -40)), kBlue)) << name;    // bottom half
        EXPECT_TRUE(colourNear(pixelAtWorld(at(0, 90)), kBlack)) << name;    // beyond its top
        engine::Director::getInstance()->reset();
    }
}

// Opaque pictures at full alpha are drawn without blending; a translucent tint still
// blends them, and a picture with transparent pixels still lets the ground show through.
TEST_F(DesktopTest, OpaquePicturesCoverAndTranslucentOnesBlend) {
    openTarget();
    engine::Image holed;
    holed.width = holed.height = 8;
    holed.rgba.assign(8 * 8 * 4, 255);
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x) holed.rgba[(y * 8 + x) * 4 + 3] = 0;  // right half clear
    auto* holedTexture = new engine::Texture2D();
    holedTexture->initWithImage(std::move(holed), "holed-test");
    holedTexture->autorelease();

    engine::Node* root = engine::Node::create();
    root->addChild(rect(0, 400, 720, 480, kRed));
    engine::Sprite* full = rotatedPictureSprite(true);  // opaque: green, red, blue
    full->setPosition(200, 640);
    root->addChild(full);
    engine::Sprite* faded = rotatedPictureSprite(true);
    faded->setPosition(400, 640);
    faded->setOpacity(128);
    root->addChild(faded);
    engine::Sprite* withHole = engine::Sprite::createWithTexture(holedTexture);
    withHole->setPosition(600, 640);
    withHole->setScale(10);
    root->addChild(withHole);
    render(root);
    EXPECT_TRUE(colourNear(pixelAtWorld(200, 580), kBlue, 2));
    EXPECT_TRUE(colourNear(pixelAtWorld(400, 580), Rgb(127, 0, 128), 4));  // blue over red, half
    EXPECT_TRUE(colourNear(pixelAtWorld(580, 640), kWhite, 2));
    EXPECT_TRUE(colourNear(pixelAtWorld(620, 640), kRed, 2));  // through the clear half
}

TEST_F(DesktopTest, SheetFramesKeepTheirTrimOffsetAndRotation) {
    openTarget();
    auto* cache = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/board.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/gems.plist"));
    // The right-hand border band is stored rotated and trimmed to the band.
    engine::SpriteFrame* band = cache->getSpriteFrameByName("tile2_7.png");
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->isRotated());
    EXPECT_TRUE(band->isTrimmed());
    // A multi-colour part is a petal above the cell centre (trimmed: offset upwards).
    engine::SpriteFrame* petal = cache->getSpriteFrameByName("gem_multi_red.png");
    ASSERT_NE(petal, nullptr);
    EXPECT_GT(petal->getOffset().y, 10);

    engine::Node* root = engine::Node::create();
    engine::Sprite* b = engine::Sprite::createWithSpriteFrameName("tile2_7.png");
    b->setPosition(200, 640);
    engine::Sprite* p = engine::Sprite::createWithSpriteFrameName("gem_multi_red.png");
    p->setPosition(500, 640);
    root->addChild(b);
    root->addChild(p);
    render(root);
    // Band: just right of the piece's centre, over its full height; nothing to the left.
    EXPECT_GT(pixelAtWorld(205, 640).r, 150);
    EXPECT_GT(pixelAtWorld(205, 600).r, 150);
    EXPECT_TRUE(colourNear(pixelAtWorld(195, 640), kBlack, 2));
    // Petal: red above the centre, nothing below it.
    Rgba above = pixelAtWorld(500, 640 + 23);
    EXPECT_GT(above.r, 150);
    EXPECT_LT(above.g, 90);
    EXPECT_TRUE(colourNear(pixelAtWorld(500, 640 - 20), kBlack, 2));
}

TEST_F(DesktopTest, ClippingCutsContentAtTheStencilRectangle) {
    openTarget();
    engine::Node* root = engine::Node::create();
    engine::ClippingNode* clip = engine::ClippingNode::create(rect(100, 200, 300, 100, kWhite));
    clip->addChild(rect(0, 0, 720, 1280, kRed));
    engine::ClippingNode* hole = engine::ClippingNode::create(rect(100, 600, 300, 100, kWhite));
    hole->setInverted(true);
    hole->addChild(rect(0, 500, 720, 300, kGreen));
    root->addChild(clip);
    root->addChild(hole);
    render(root);
    // Inside, and one point beyond each edge.
    EXPECT_TRUE(colourNear(pixelAtWorld(250, 250), kRed));
    EXPECT_TRUE(colourNear(pixelAtWorld(100.5f, 250), kRed));
    EXPECT_TRUE(colourNear(pixelAtWorld(99.5f, 250), kBlack));
    EXPECT_TRUE(colourNear(pixelAtWorld(399.5f, 250), kRed));
    EXPECT_TRUE(colourNear(pixelAtWorld(400.5f, 250), kBlack));
    EXPECT_TRUE(colourNear(pixelAtWorld(250, 299.5f), kRed));
    EXPECT_TRUE(colourNear(pixelAtWorld(250, 300.5f), kBlack));
    EXPECT_TRUE(colourNear(pixelAtWorld(250, 199.5f), kBlack));
    // Inverted: the stencil is a hole in the content.
    EXPECT_TRUE(colourNear(pixelAtWorld(250, 650), kBlack));
    EXPECT_TRUE(colourNear(pixelAtWorld(99.5f, 650), kGreen));
    EXPECT_TRUE(colourNear(pixelAtWorld(400.5f, 650), kGreen));
    EXPECT_TRUE(colourNear(pixelAtWorld(250, 550), kGreen));
}

// A one-point picture stretched over the screen (a dark overlay) under an inverted clip
// shows on every side of the hole, not only on the piece that starts at its corner.
TEST_F(DesktopTest, AStretchedOnePointPictureFillsEveryPieceAroundAHole) {
    openTarget();
    engine::Image image;
    image.width = 1;
    image.height = 1;
    image.rgba = {0, 255, 0, 255};
    auto* texture = new engine::Texture2D();
    texture->initWithImage(std::move(image), "one-point-test");
    texture->autorelease();
    engine::Sprite* overlay = engine::Sprite::createWithTexture(texture);
    overlay->setAnchorPoint(Vec2(0, 0));
    overlay->setScaleX(720);
    overlay->setScaleY(1280);
    engine::ClippingNode* hole = engine::ClippingNode::create(rect(300, 500, 120, 120, kWhite));
    hole->setInverted(true);
    hole->addChild(overlay);
    engine::Node* root = engine::Node::create();
    root->addChild(hole);
    render(root);
    EXPECT_TRUE(colourNear(pixelAtWorld(360, 560), kBlack)) << "the hole";
    for (const Vec2& p : {Vec2(360, 900), Vec2(360, 200), Vec2(100, 560), Vec2(600, 560), Vec2(10, 10)})
        EXPECT_TRUE(colourNear(pixelAtWorld(p), kGreen)) << p.x << "," << p.y;
}

// A stencil that is no rectangle on screen (here turned by 45 degrees) clips at least
// by its bounding box: content inside it is kept, beyond it cut, and an inverted clip
// cuts the hole out.
TEST_F(DesktopTest, TurnedStencilClipsByItsBoundingBox) {
    openTarget();
    engine::Node* root = engine::Node::create();
    for (bool inverted : {false, true}) {
        engine::DrawNode* diamond = rect(-50, -50, 100, 100, kWhite);
        diamond->setPosition(inverted ? 540 : 180, 640);
        diamond->setRotation(45);  // bounding box: 70.7 points each way
        engine::ClippingNode* clip = engine::ClippingNode::create(diamond);
        clip->setInverted(inverted);
        clip->addChild(rect(inverted ? 440 : 80, 540, 200, 200, inverted ? kGreen : kRed));
        root->addChild(clip);
    }
    render(root);
    EXPECT_TRUE(colourNear(pixelAtWorld(180, 640), kRed));
    EXPECT_TRUE(colourNear(pixelAtWorld(180 + 60, 640), kRed));
    EXPECT_TRUE(colourNear(pixelAtWorld(180 + 80, 640), kBlack));
    EXPECT_TRUE(colourNear(pixelAtWorld(180, 640 - 80), kBlack));
    EXPECT_TRUE(colourNear(pixelAtWorld(540, 640), kBlack));  // inverted: the hole
    EXPECT_TRUE(colourNear(pixelAtWorld(540 - 60, 640), kBlack));
    EXPECT_TRUE(colourNear(pixelAtWorld(540 + 80, 640), kGreen));
    EXPECT_TRUE(colourNear(pixelAtWorld(540, 640 + 85), kGreen));
}

TEST_F(DesktopTest, NestedClipsIntersectAndHolesStayHoles) {
    openTarget();
    engine::ClippingNode* outer = engine::ClippingNode::create(rect(100, 100, 400, 400, kWhite));
    engine::ClippingNode* inner = engine::ClippingNode::create(rect(300, 300, 400, 400, kWhite));
    inner->addChild(rect(0, 0, 720, 1280, kRed));
    outer->addChild(inner);
    // Two overlapping holes in a translucent overlay: each point of the overlay is drawn once.
    engine::Node* stencil = engine::Node::create();
    stencil->addChild(rect(100, 900, 200, 100, kWhite));
    stencil->addChild(rect(200, 950, 200, 100, kWhite));
    engine::ClippingNode* holes = engine::ClippingNode::create(stencil);
    holes->setInverted(true);
    engine::DrawNode* overlay = engine::DrawNode::create();
    overlay->drawSolidRect(Vec2(0, 800), Vec2(720, 1100), Rgba(255, 255, 255, 128));
    holes->addChild(overlay);
    engine::Node* root = engine::Node::create();
    root->addChild(outer);
    root->addChild(holes);
    render(root);
    EXPECT_TRUE(colourNear(pixelAtWorld(400, 400), kRed));    // in both
    EXPECT_TRUE(colourNear(pixelAtWorld(200, 200), kBlack));  // outer only
    EXPECT_TRUE(colourNear(pixelAtWorld(600, 600), kBlack));  // inner only
    EXPECT_TRUE(colourNear(pixelAtWorld(150, 950), kBlack));   // first hole
    EXPECT_TRUE(colourNear(pixelAtWorld(350, 1000), kBlack));  // second hole
    EXPECT_TRUE(colourNear(pixelAtWorld(500, 950), Rgb(128, 128, 128), 3));  // overlay drawn once
    EXPECT_TRUE(colourNear(pixelAtWorld(150, 1040), Rgb(128, 128, 128), 3));
}

TEST_F(DesktopTest, TrueTypeLabelDrawsLettersInTheirOwnColours) {
    openTarget();
    engine::Label* label = engine::Label::createWithTTF("MM", "fonts/arial.ttf", 80);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(100, 600);
    ASSERT_TRUE(label->setLetterColor(1, Rgb(255, 0, 0)));
    render(label);
    const engine::Size size = label->getContentSize();
    ASSERT_GT(size.width, 60);
    // White letters on the left half of the label's box, red on the right.
    const Halves h = countHalves(
        [this](float x, float y) { return pixelAtWorld(x, y); }, Vec2(100, 600), size,
        [](const Rgba& p) { return p.r > 200 && p.g > 200; }, [](const Rgba& p) { return p.r > 200 && p.g < 60; });
    EXPECT_GT(h.firstLeft, 50);
    EXPECT_GT(h.secondRight, 50);
    EXPECT_EQ(h.secondLeft, 0);
    EXPECT_EQ(h.firstRight, 0);
}

TEST_F(DesktopTest, BitmapFontLabelDrawsFromItsPageInItsLetterColours) {
    openTarget();
    engine::Label* label = engine::Label::createWithBMFont("fonts/font_score_show.fnt", "88");
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(100, 600);
    label->setOpacity(255);
    ASSERT_TRUE(label->setLetterColor(1, Rgb(0, 255, 0)));  // the second digit turns green
    render(label);
    const engine::Size size = label->getContentSize();
    ASSERT_GT(size.width, 40);
    // The page's warm letters on the left half, green on the right.
    const Halves h = countHalves(
        [this](float x, float y) { return pixelAtWorld(x, y); }, Vec2(100, 600), size,
        [](const Rgba& p) { return p.r > 150; }, [](const Rgba& p) { return p.g > 120 && p.r < 40; });
    EXPECT_GT(h.firstLeft, 20);
    EXPECT_GT(h.secondRight, 20);
    EXPECT_EQ(h.secondLeft, 0);
    EXPECT_EQ(h.firstRight, 0);
    EXPECT_TRUE(colourNear(pixelAtWorld(100 + size.width + 10, 600 + size.height / 2), kBlack, 2));
}

TEST_F(DesktopTest, ColourLayerFillsItsRectangle) {
    openTarget();
    engine::LayerColor* layer = engine::LayerColor::create(Rgba(0, 0, 255, 255), 200, 100);
    ASSERT_NE(layer, nullptr);
    layer->setPosition(50, 50);
    render(layer);
    EXPECT_TRUE(colourNear(pixelAtWorld(150, 100), kBlue));
    EXPECT_TRUE(colourNear(pixelAtWorld(260, 100), kBlack));
}

// Widgets draw their own part too: a panel's backdrop colour (cut at the panel's edge
// when it clips) and a loading bar's share of its picture.
TEST_F(DesktopTest, PanelBackdropClippingAndLoadingBarShare) {
    openTarget();
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/ui.plist"));
    engine::ui::Layout* panel = engine::ui::Layout::create();
    panel->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(Rgb(0, 0, 255));
    panel->setContentSize(engine::Size(200, 100));
    panel->setPosition(Vec2(100, 100));
    panel->setClippingEnabled(true);
    panel->addChild(rect(150, 0, 100, 100, kRed));  // reaches 50 points beyond the panel
    engine::ui::LoadingBar* bar = engine::ui::LoadingBar::create("bar_fill.png", engine::ui::TextureResType::PLIST, 50);
    ASSERT_NE(bar, nullptr);
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setPosition(Vec2(100, 600));
    engine::Node* root = engine::Node::create();
    root->addChild(panel);
    root->addChild(bar);
    render(root);
    EXPECT_TRUE(colourNear(pixelAtWorld(150, 150), kBlue));
    EXPECT_TRUE(colourNear(pixelAtWorld(275, 150), kRed));
    EXPECT_TRUE(colourNear(pixelAtWorld(325, 150), kBlack));  // cut at the panel's edge
    const engine::Size size = bar->getContentSize();
    ASSERT_GT(size.width, 100);
    EXPECT_FALSE(near(pixelAtWorld(100 + size.width * 0.25f, 600 + size.height / 2), kBlack, 8));
    EXPECT_TRUE(colourNear(pixelAtWorld(100 + size.width * 0.75f, 600 + size.height / 2), kBlack, 2));
}

TEST_F(DesktopTest, MissingPicturesDrawNothingAndNeverStopTheFrame) {
    openTarget();
    engine::Node* root = engine::Node::create();
    engine::Sprite* missingFrame = engine::Sprite::createWithSpriteFrameName("no_such_frame.png");
    engine::Sprite* missingFile = engine::Sprite::create("no/such/file.png");
    engine::Label* missingFont = engine::Label::createWithTTF("Hi", "fonts/none.ttf", 40);
    // Each is still made: the sprites empty, the label in the fallback font.
    ASSERT_NE(missingFrame, nullptr);
    ASSERT_NE(missingFile, nullptr);
    ASSERT_NE(missingFont, nullptr);
    EXPECT_EQ(missingFrame->getTexture(), nullptr);
    EXPECT_EQ(missingFile->getTexture(), nullptr);
    EXPECT_GT(missingFont->getContentSize().width, 0);
    missingFrame->setPosition(100, 100);
    missingFile->setPosition(200, 200);
    root->addChild(missingFrame);
    root->addChild(missingFile);
    root->addChild(missingFont);
    root->addChild(rect(300, 300, 10, 10, kGreen));
    render(root);
    engine::Director::getInstance()->step(1.0f / 60.0f);  // and a second frame
    host->renderFrame();
    EXPECT_TRUE(colourNear(pixelAtWorld(305, 305), kGreen));
    EXPECT_TRUE(colourNear(pixelAtWorld(100, 100), kBlack));
    EXPECT_TRUE(colourNear(pixelAtWorld(200, 200), kBlack));
}

// A picture that cannot be loaded is reported once, not on every frame it is met.
TEST_F(DesktopTest, MissingParticleTextureAndFontPageAreLoggedOnce) {
    openTarget();
    const std::string fnt = writableDir() + "lost.fnt";
    {
        std::FILE* f = std::fopen(fnt.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("info face=\"lost\" size=10\ncommon lineHeight=10 base=8 scaleW=16 scaleH=16 pages=1\n"
                   "page id=0 file=\"lost_page.png\"\nchars count=1\n"
                   "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=0\n",
                   f);
        std::fclose(f);
    }
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    engine::Node* root = engine::Node::create();
    engine::ParticleSystem* ps = engine::ParticleSystem::create();
    ps->setEmissionRate(10);
    ps->setTextureFile("no/such/spark.png");
    root->addChild(ps);
    if (engine::Label* label = engine::Label::createWithBMFont(fnt, "AA")) root->addChild(label);
    root->addChild(rect(300, 300, 10, 10, kGreen));
    render(root);
    for (int i = 0; i < 3; ++i) {
        engine::Director::getInstance()->step(1.0f / 60.0f);
        host->renderFrame();
    }
    engine::setLogSink(nullptr);
    int spark = 0, page = 0;
    for (const std::string& line : lines) {
        spark += line.find("spark.png") != std::string::npos;
        page += line.find("lost_page.png") != std::string::npos;
    }
    EXPECT_EQ(spark, 1);
    EXPECT_EQ(page, 1);
    EXPECT_TRUE(colourNear(pixelAtWorld(305, 305), kGreen));
}

TEST_F(DesktopTest, ScreenshotWritesAPngOfTheTarget) {
    openTarget(360, 640);
    render(rect(0, 0, 720, 640, kRed));
    const std::string path = writableDir() + "shot.png";
    ASSERT_TRUE(host->screenshot(path));
    engine::Image image;
    ASSERT_TRUE(image.initWithFile(path));
    EXPECT_EQ(image.width, 360);
    EXPECT_EQ(image.height, 640);
    ASSERT_TRUE(image.hasPixels());
    const uint8_t* bottom = &image.rgba[(639 * 360 + 10) * 4];
    const uint8_t* top = &image.rgba[(10 * 360 + 10) * 4];
    EXPECT_EQ(bottom[0], 255);
    EXPECT_EQ(top[0], 0);
    EXPECT_EQ(bottom[3], 255);
}

namespace {

engine::ParticleSystem* redEmitter(float speed, float duration) {
    engine::ParticleSystem* ps = engine::ParticleSystem::create();
    ps->setTotalParticles(100);
    ps->setEmissionRate(10);
    ps->setDuration(duration);
    ps->setLife(5);
    ps->setLifeVar(0);
    ps->setSpeed(speed);
    ps->setSpeedVar(0);
    ps->setAngle(0);  // to the right
    ps->setAngleVar(0);
    ps->setPosVar(Vec2());
    ps->setGravity(Vec2());
    ps->setStartSize(20);
    ps->setEndSize(20);
    ps->setStartColor(Rgba(255, 0, 0, 255));
    ps->setEndColor(Rgba(255, 0, 0, 255));
    ps->setPosition(360, 640);
    return ps;
}

} // namespace

TEST_F(DesktopTest, ParticlesStreamFromTheEmitterAlongItsAngle) {
    openTarget();
    engine::ParticleSystem* ps = redEmitter(100, engine::ParticleSystem::DURATION_INFINITY);
    render(ps);
    for (int i = 0; i < 60; ++i) engine::Director::getInstance()->step(1.0f / 60.0f);
    host->renderFrame();
    EXPECT_TRUE(colourNear(pixelAtWorld(360, 640), kRed));       // newest, at the emitter
    EXPECT_TRUE(colourNear(pixelAtWorld(410, 640), kRed));       // half a second old
    EXPECT_TRUE(colourNear(pixelAtWorld(330, 640), kBlack));     // nothing flies left
    EXPECT_TRUE(colourNear(pixelAtWorld(360, 670), kBlack));     // nor up
    EXPECT_TRUE(colourNear(pixelAtWorld(500, 640), kBlack));     // none older than a second
}

TEST_F(DesktopTest, ParticlesOfAStoppedEmitterDieAfterTheirLife) {
    openTarget();
    engine::ParticleSystem* ps = redEmitter(0, 0.2f);
    ps->setLife(0.5f);
    render(ps);
    for (int i = 0; i < 18; ++i) engine::Director::getInstance()->step(1.0f / 60.0f);  // 0.3 s
    host->renderFrame();
    EXPECT_TRUE(colourNear(pixelAtWorld(360, 640), kRed));  // emission over, particles alive
    for (int i = 0; i < 60; ++i) {
        engine::Director::getInstance()->step(1.0f / 60.0f);
        host->renderFrame();
    }
    EXPECT_TRUE(colourNear(pixelAtWorld(360, 640), kBlack));
}

TEST_F(DesktopTest, SkeletonDrawsItsFirstRegion) {
    openTarget();
    const std::string dir = std::string(GAME_FIXTURES_DIR) + "/engine/render/";
    engine::SkeletonNode* hero = engine::SkeletonNode::createWithFile(dir + "hero.json", dir + "hero.atlas");
    ASSERT_NE(hero, nullptr);
    hero->setPosition(360, 640);
    hero->setScale(4);
    render(hero);
    int drawn = 0;
    for (float y = 520; y < 760; y += 4)
        for (float x = 240; x < 480; x += 4)
            if (!near(pixelAtWorld(x, y), kBlack, 4)) ++drawn;
    EXPECT_GT(drawn, 10);
    EXPECT_TRUE(colourNear(pixelAtWorld(100, 100), kBlack, 2));
}

// The board shows a diagonal gem as its colour's one "gun" frame turned clockwise by
// the state's angle; the turned arrow must point along the diagonal that state clears.
TEST_F(DesktopTest, DiagonalGemFramePointsAlongTheDiagonalItClears) {
    openTarget();
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/gems.plist"));
    auto isWhite = [](const Rgba& p) { return p.r > 215 && p.g > 215 && p.b > 215; };
    struct Diagonal {
        float clockwise;     // gun_45 ... gun_315
        float column, row;   // the way its clear runs
    };
    const Diagonal diagonals[] = {{45, -1, 1}, {135, 1, 1}, {225, 1, -1}, {315, -1, -1}};
    for (const Diagonal& d : diagonals) {
        engine::Director::getInstance()->reset();
        engine::Sprite* gem = engine::Sprite::createWithSpriteFrameName("gem_red_gun.png");
        ASSERT_NE(gem, nullptr);
        gem->setPosition(360, 640);
        gem->setRotation(d.clockwise);
        render(gem);
        const Vec2 dir = Vec2(d.column, d.row) * 0.70710678f;
        const float reach = 0.34f * gem->getContentSize().width;
        EXPECT_TRUE(isWhite(pixelAtWorld(Vec2(360, 640) + dir * reach))) << d.clockwise;
        EXPECT_FALSE(isWhite(pixelAtWorld(Vec2(360, 640) - dir * reach))) << d.clockwise;
    }
}
