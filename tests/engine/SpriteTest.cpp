// Sprites: empty, from files, from frames; bad names; drawing of rotated and trimmed frames.

#include "VisualFixture.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

// Loads the sheet's frames before each test, so the tests can create sprites by frame name. The
// collected log lines and the helper that counts them come from the base fixture.
class SpriteTest : public VisualTest {
protected:
    void SetUp() override {
        VisualTest::SetUp();
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on to use
        // frames that were never loaded.
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(fixture("sheet.plist")));
    }
};

TEST_F(SpriteTest, EmptyFileAndFrameSprites) {
    Sprite* empty = Sprite::create();
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size());
    EXPECT_EQ(empty->getAnchorPoint(), Vec2(0.5f, 0.5f));

    Sprite* file = Sprite::create(fixture("sheet.png"));
    ASSERT_NE(file->getTexture(), nullptr);
    EXPECT_EQ(file->getContentSize(), Size(64, 32));
    // A sprite made from a whole image reports the image path where a frame's name would stand.
    EXPECT_EQ(visual::frameNameOf(file), fixture("sheet.png"));

    // A trimmed frame's sprite measures its untrimmed source.
    Sprite* trimmed = Sprite::createWithSpriteFrameName("trimmed.png");
    EXPECT_EQ(trimmed->getContentSize(), Size(20, 16));
    EXPECT_EQ(trimmed->getSpriteFrameName(), "trimmed.png");
    // The pointers are compared, not the contents: the frame and the plain file must share one
    // cached texture instead of loading the image twice.
    EXPECT_EQ(trimmed->getTexture(), file->getTexture());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(SpriteTest, EmptyFrameNameKeepsTheFrame) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
    SpriteFrame* frame = sprite->getSpriteFrame();
    sprite->setSpriteFrame("");
    EXPECT_EQ(sprite->getSpriteFrame(), frame);
    EXPECT_EQ(sprite->getSpriteFrameName(), "plain.png");
    // A real name afterwards shows that the sprite can still change its frame, and that its
    // content size follows the new one.
    sprite->setSpriteFrame("rotated.png");
    EXPECT_EQ(sprite->getSpriteFrameName(), "rotated.png");
    EXPECT_EQ(sprite->getContentSize(), Size(10, 20));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(SpriteTest, MissingFrameOrImageGivesAnEmptySpriteAndOneLogLine) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
    sprite->setSpriteFrame("gem_purple.png");
    // An unknown frame replaces the old picture by nothing rather than leaving it in place: frame,
    // texture and size are all cleared, while the requested name is kept for diagnosis.
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size());
    EXPECT_TRUE(sprite->isMissingPicture());
    EXPECT_EQ(sprite->getSpriteFrameName(), "gem_purple.png");  // what the game asked for
    EXPECT_EQ(logsContaining("gem_purple.png"), 1);

    Sprite* fromMissing = Sprite::createWithSpriteFrameName("tileSelect.png");
    // The create functions return an empty sprite, not null, when the picture is missing, so
    // callers may go on using the result without a check.
    ASSERT_NE(fromMissing, nullptr);
    EXPECT_EQ(fromMissing->getSpriteFrameName(), "tileSelect.png");
    Sprite* noFile = Sprite::create("background/none.png");
    ASSERT_NE(noFile, nullptr);
    EXPECT_EQ(noFile->getTexture(), nullptr);
    EXPECT_EQ(logsContaining("background/none.png"), 1);
    // Three failed lookups give three lines in total, one each for the purple gem, the tile and
    // the background.
    EXPECT_EQ(logLines.size(), 3u);

    // A found frame afterwards brings the picture back.
    sprite->setSpriteFrame("plain.png");
    EXPECT_FALSE(sprite->isMissingPicture());
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
}

TEST_F(SpriteTest, SpritesKeepTheirTextureAliveAfterCacheRemoval) {
    Sprite* sprite = Sprite::create(fixture("sheet.png"));
    // Paired with the release at the end of the test. It keeps the sprite itself alive, so that
    // only the texture's lifetime is in question.
    sprite->retain();
    TextureCache::getInstance()->removeAllTextures();
    // Both caches are emptied, because cached frames refer to textures too. What remains is the
    // sprite's own hold on its texture.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 64);
    sprite->release();
}

TEST_F(SpriteTest, DrawsRotatedAndTrimmedFramesAtTheirPlace) {
    RecordingRenderer renderer;
    Sprite* rotated = Sprite::createWithSpriteFrameName("rotated.png");
    rotated->visit(&renderer);
    ASSERT_EQ(renderer.textures.size(), 1u);
    EXPECT_TRUE(renderer.textures[0].rotated);
    EXPECT_EQ(renderer.textures[0].textureRect, Rect(16, 0, 10, 20));
    // The quad is given in the sprite's own space and starts at its corner, with the upright size
    // of 10 by 20. The turn is reported only by the flag.
    EXPECT_EQ(renderer.textures[0].quad, Rect(0, 0, 10, 20));

    // Trimmed: the 12x8 picture sits inside the 20x16 box at ((20-12)/2 + 2, (16-8)/2 - 3).
    renderer.textures.clear();
    Sprite* trimmed = Sprite::createWithSpriteFrameName("trimmed.png");
    trimmed->setOpacity(128);
    trimmed->setColor(Rgb(10, 20, 30));
    trimmed->visit(&renderer);
    ASSERT_EQ(renderer.textures.size(), 1u);
    EXPECT_EQ(renderer.textures[0].quad, Rect(6, 1, 12, 8));
    // Opacity becomes the alpha of the tint, and the colour is passed on unscaled. Multiplied by
    // 128/255, the red of 10 would arrive as 5.
    EXPECT_EQ(renderer.textures[0].tint, Rgba(10, 20, 30, 128));

    // Flipped: the quad runs backwards along the flipped axis.
    renderer.textures.clear();
    trimmed->setFlippedX(true);
    trimmed->visit(&renderer);
    // The quad starts at the former right edge, 6 + 12 = 18, and has width -12. It covers the same
    // span from 6 to 18, and the vertical values stay as they were.
    EXPECT_EQ(renderer.textures[0].quad, Rect(18, 1, -12, 8));

    // Empty and hidden sprites draw nothing.
    renderer.textures.clear();
    Sprite::create()->visit(&renderer);
    // This sprite has a texture and was drawn a moment ago, so only the visibility flag can be
    // what stops it.
    trimmed->setVisible(false);
    trimmed->visit(&renderer);
    EXPECT_TRUE(renderer.textures.empty());
}

} // namespace
