// Sprite sheets, the texture cache and images.

#include "VisualFixture.h"

#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"

using namespace engine;

namespace {

// Joins n copies of s, and gives an empty string when n is zero or negative. The malformed sheet
// cases use it to build 90 nested arrays.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Several tests below compare absolute counts in the shared frame and texture caches, such as 3
// frames or 1 texture, so they depend on starting with both caches and logLines empty. A frame or
// log line left over from another test would break them.
class RenderSheetTest : public VisualTest {
protected:
    SpriteFrameCache* frames() { return SpriteFrameCache::getInstance(); }
};

TEST_F(RenderSheetTest, LoadsRotatedAndTrimmedFramesWithTheirGeometry) {
    // ASSERT rather than EXPECT, because the lookups below mean nothing if the sheet did not load.
    ASSERT_TRUE(frames()->addSpriteFramesWithFile(fixture("sheet.plist")));
    EXPECT_EQ(frames()->getSpriteFrameCount(), 3u);

    SpriteFrame* plain = frames()->getSpriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getRect(), Rect(0, 0, 16, 16));
    EXPECT_FALSE(plain->isRotated());
    EXPECT_FALSE(plain->isTrimmed());

    // A rotated frame keeps the picture's own (upright) size; the sheet holds it turned.
    SpriteFrame* rotated = frames()->getSpriteFrameByName("rotated.png");
    ASSERT_NE(rotated, nullptr);
    EXPECT_TRUE(rotated->isRotated());
    // Width and height are those of the upright picture. Turned on the sheet, it covers 20 across
    // and 10 down from (16, 0), so it ends at x = 36, before the trimmed frame at x = 40.
    EXPECT_EQ(rotated->getRect(), Rect(16, 0, 10, 20));
    EXPECT_EQ(rotated->getOriginalSize(), Size(10, 20));

    // A trimmed frame: smaller than its source, shifted off centre.
    SpriteFrame* trimmed = frames()->getSpriteFrameByName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_TRUE(trimmed->isTrimmed());
    EXPECT_EQ(trimmed->getRect(), Rect(40, 0, 12, 8));
    // The offset is how far the trimmed part's centre lies from the source's centre. Trimming
    // 20x16 to 12x8 leaves 8 spare each way, 4 a side if centred; (2, -3) makes that 6 and 2
    // across, 1 and 7 vertically.
    EXPECT_EQ(trimmed->getOffset(), Vec2(2, -3));
    EXPECT_EQ(trimmed->getOriginalSize(), Size(20, 16));

    // Every frame shares the sheet's texture, named in the metadata and found beside it.
    ASSERT_NE(plain->getTexture(), nullptr);
    EXPECT_EQ(plain->getTexture(), trimmed->getTexture());
    EXPECT_EQ(plain->getTexture()->getPixelsWide(), 64);
    EXPECT_EQ(plain->getTexture()->getPixelsHigh(), 32);
    // One texture for the whole sheet also covers the rotated frame, which is not compared above.
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 1u);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(RenderSheetTest, LoadsASheetOnceAndRemovesItsFramesByFile) {
    ASSERT_TRUE(frames()->addSpriteFramesWithFile(fixture("sheet.plist")));
    SpriteFrame* before = frames()->getSpriteFrameByName("plain.png");
    ASSERT_TRUE(frames()->addSpriteFramesWithFile(fixture("sheet.plist")));
    // Compared by pointer: a second load that replaced the frame with an equal new one would fail
    // here.
    EXPECT_EQ(frames()->getSpriteFrameByName("plain.png"), before);

    // This sheet names the same picture as sheet.plist but brings a frame of its own, so the
    // removal below has to tell frames apart by their sheet and not by their texture.
    FileUtils::getInstance()->addMemoryFile("other.plist", R"(<plist><dict>
      <key>frames</key><dict><key>other.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict></dict>
      <key>metadata</key><dict><key>format</key><integer>1</integer><key>textureFileName</key>
      <string>engine/render/sheet.png</string></dict></dict></plist>)");
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("other.plist"));
    EXPECT_EQ(frames()->getSpriteFrameCount(), 4u);

    frames()->removeSpriteFramesFromFile(fixture("sheet.plist"));
    EXPECT_EQ(frames()->getSpriteFrameByName("plain.png"), nullptr);
    EXPECT_NE(frames()->getSpriteFrameByName("other.png"), nullptr);
    // The loaded mark has to go together with the frames. If it stayed, the next load could report
    // success without bringing anything back, which is why plain.png is looked up again after
    // reloading.
    EXPECT_FALSE(frames()->isSpriteFramesWithFileLoaded(fixture("sheet.plist")));
    // Removed sheets load again.
    EXPECT_TRUE(frames()->addSpriteFramesWithFile(fixture("sheet.plist")));
    EXPECT_NE(frames()->getSpriteFrameByName("plain.png"), nullptr);

    // Clears frames whatever sheet they came from: here three from sheet.plist and one from
    // other.plist.
    frames()->removeSpriteFrames();
    EXPECT_EQ(frames()->getSpriteFrameCount(), 0u);
}

TEST_F(RenderSheetTest, ReadsTheOlderAndNewerSheetFormats) {
    FileUtils* files = FileUtils::getInstance();
    // Format 0 spells the geometry out as separate numbers instead of rectangle strings. The
    // negative originalWidth is deliberate input for the size check below.
    files->addMemoryFile("f0.plist", R"(<plist><dict><key>frames</key><dict><key>zero.png</key><dict>
      <key>x</key><integer>1</integer><key>y</key><integer>2</integer><key>width</key><integer>3</integer>
      <key>height</key><integer>4</integer><key>offsetX</key><real>0.5</real><key>offsetY</key><real>-1</real>
      <key>originalWidth</key><integer>-6</integer><key>originalHeight</key><integer>8</integer></dict></dict>
      <key>metadata</key><dict><key>format</key><integer>0</integer></dict></dict></plist>)");
    // Format 3 uses its own key names, adds a rotation flag and lets a frame list further names
    // for itself.
    files->addMemoryFile("f3.plist", R"(<plist><dict><key>frames</key><dict><key>three.png</key><dict>
      <key>aliases</key><array><string>three_alias.png</string></array>
      <key>spriteOffset</key><string>{1,1}</string><key>spriteSize</key><string>{5,6}</string>
      <key>spriteSourceSize</key><string>{7,8}</string><key>textureRect</key><string>{{9,10},{5,6}}</string>
      <key>textureRotated</key><true/></dict></dict>
      <key>metadata</key><dict><key>format</key><integer>3</integer></dict></dict></plist>)");
    // Neither sheet's metadata names a picture, so it is passed as the second argument.
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("f0.plist", fixture("sheet.png")));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("f3.plist", fixture("sheet.png")));

    SpriteFrame* zero = frames()->getSpriteFrameByName("zero.png");
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->getRect(), Rect(1, 2, 3, 4));
    EXPECT_EQ(zero->getOffset(), Vec2(0.5f, -1));
    // The sign of the original size is dropped: -6 by 8 reads as 6 by 8.
    EXPECT_EQ(zero->getOriginalSize(), Size(6, 8));

    SpriteFrame* three = frames()->getSpriteFrameByName("three.png");
    ASSERT_NE(three, nullptr);
    // An alias leads to the same frame object, not to a copy of it.
    EXPECT_EQ(frames()->getSpriteFrameByName("three_alias.png"), three);
    EXPECT_EQ(three->getRect(), Rect(9, 10, 5, 6));
    EXPECT_TRUE(three->isRotated());
    EXPECT_EQ(three->getOriginalSize(), Size(7, 8));
}

// Each damaged sheet adds nothing, logs one line and leaves the frames loaded before.
TEST_F(RenderSheetTest, MalformedSheetsGiveNothingAndNeverCrash) {
    // Gives the loop three frames that have to survive every failed load.
    ASSERT_TRUE(frames()->addSpriteFramesWithFile(fixture("sheet.plist")));
    // A valid format 1 style frame, so that in the cases using it the fault lies elsewhere: in the
    // format number or in the frame next to it.
    const std::string good = R"(<dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>)";
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"not xml", "this is not a property list"},
        {"no plist root", "<dict><key>frames</key><dict/></dict>"},
        {"empty plist", "<plist/>"},
        {"truncated", "<plist><dict><key>frames</key><dict><key>a.png</key>"},
        {"frames not a dict", "<plist><dict><key>frames</key><string>x</string></dict></plist>"},
        {"unknown format", "<plist><dict><key>frames</key><dict><key>a.png</key>" + good +
                               "</dict><key>metadata</key><dict><key>format</key><integer>7</integer></dict></dict></plist>"},
        {"bad rectangle", "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key>"
                          "<string>{{0,0},{4}}</string></dict></dict></dict></plist>"},
        {"rectangle with letters", "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key>"
                                   "<string>{{0,0},{4,x}}</string></dict></dict></dict></plist>"},
        {"format 0 without size", "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>x</key>"
                                  "<integer>1</integer></dict></dict><key>metadata</key><dict><key>format</key>"
                                  "<integer>0</integer></dict></dict></plist>"},
        {"a good and a bad frame", "<plist><dict><key>frames</key><dict><key>a.png</key>" + good +
                                       "<key>b.png</key><string>oops</string></dict></dict></plist>"},
        {"key without value", "<plist><dict><key>frames</key></dict></plist>"},
        {"nested too deep", "<plist>" + repeat("<array>", 90) + repeat("</array>", 90) + "</plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = std::string("bad/") + c.name + ".plist";
        FileUtils::getInstance()->addMemoryFile(name, c.content);
        // Cleared per case, so that the count of one line below belongs to this sheet alone.
        logLines.clear();
        EXPECT_FALSE(frames()->addSpriteFramesWithFile(name));
        EXPECT_EQ(logLines.size(), 1u);
        EXPECT_EQ(frames()->getSpriteFrameCount(), 3u);
        // Matters most for the case with a good and a bad frame: a.png is valid there, yet must
        // not be added, since a sheet loads whole or not at all.
        EXPECT_EQ(frames()->getSpriteFrameByName("a.png"), nullptr);
        // A failed sheet must not count as loaded, or a later attempt could be taken for a repeat
        // and skipped.
        EXPECT_FALSE(frames()->isSpriteFramesWithFileLoaded(name));
    }
    logLines.clear();
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("no/such/sheet.plist"));
    EXPECT_EQ(logsContaining("no/such/sheet.plist"), 1);
}

TEST_F(RenderSheetTest, FramesOfASheetWithoutItsPictureKeepTheirGeometry) {
    FileUtils::getInstance()->addMemoryFile("lonely.plist", R"(<plist><dict><key>frames</key><dict>
      <key>lonely.png</key><dict><key>frame</key><string>{{0,0},{4,5}}</string></dict></dict>
      <key>metadata</key><dict><key>format</key><integer>1</integer>
      <key>textureFileName</key><string>missing.png</string></dict></dict></plist>)");
    // A missing picture is not a failed load: the frames are added, the call returns true, and the
    // problem shows only in the log and in a null texture. Code that uses a frame's texture has to
    // allow for that null.
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("lonely.plist"));
    SpriteFrame* frame = frames()->getSpriteFrameByName("lonely.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(), nullptr);
    // No source size is given, so the original size comes from the frame rectangle.
    EXPECT_EQ(frame->getOriginalSize(), Size(4, 5));
    EXPECT_EQ(logsContaining("missing.png"), 1);
}

TEST_F(RenderSheetTest, TextureCacheRemovalNeverFreesATextureInUse) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* texture = cache->addImage(fixture("sheet.png"));
    ASSERT_NE(texture, nullptr);
    // The second request is served from the cache, so the pointer is the same.
    EXPECT_EQ(cache->addImage(fixture("sheet.png")), texture);
    // The key is the full path; the name given works too.
    EXPECT_EQ(cache->getTextureForKey(texture->getPath()), texture);
    EXPECT_EQ(cache->getTextureForKey(fixture("sheet.png")), texture);

    texture->retain();  // a user, as a sprite would be
    cache->removeTextureForKey(fixture("sheet.png"));
    EXPECT_EQ(cache->getTextureForKey(fixture("sheet.png")), nullptr);
    // The one reference left is the test's own; the cache has given up its reference.
    EXPECT_EQ(texture->referenceCount(), 1u);
    EXPECT_EQ(texture->getPixelsWide(), 64);  // still alive and whole
    // The key is gone, so the picture is loaded anew while the old texture is still held by the
    // test.
    Texture2D* reloaded = cache->addImage(fixture("sheet.png"));
    EXPECT_NE(reloaded, nullptr);
    // Drops the last reference, so texture must not be used after this.
    texture->release();

    cache->addImage(fixture("font.png"));
    // The reloaded sheet and the font; the texture removed earlier no longer counts.
    EXPECT_EQ(cache->getTextureCount(), 2u);
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(RenderSheetTest, ImagesKeepTheirPixelsAndDamagedOnesAreRefused) {
    Texture2D* texture = TextureCache::getInstance()->addImage(fixture("sheet.png"));
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->hasPixels());
    const std::vector<uint8_t>& px = texture->getPixels();
    // Four bytes a pixel, 8192 in all. ASSERT, because a shorter buffer would make the indexing
    // below read past its end.
    ASSERT_EQ(px.size(), 64u * 32u * 4u);
    EXPECT_EQ(px[0], 255);  // left half red
    EXPECT_EQ(px[2], 0);
    // Rows are stored one after another, 64 pixels each: (320 + 40) * 4 = byte 1440, where the
    // pixel's red starts, with blue at +2 and alpha at +3.
    size_t right = (5 * 64 + 40) * 4;  // row 5, column 40: blue
    EXPECT_EQ(px[right], 0);
    EXPECT_EQ(px[right + 2], 255);
    EXPECT_EQ(px[right + 3], 255);

    // A picture that cannot be decoded and one that does not exist end the same way: a null
    // texture and one log line naming the file.
    EXPECT_EQ(TextureCache::getInstance()->addImage(fixture("damaged.png")), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->addImage("nowhere.png"), nullptr);
    EXPECT_EQ(logsContaining("damaged.png"), 1);
    EXPECT_EQ(logsContaining("nowhere.png"), 1);
}

TEST_F(RenderSheetTest, TheGamesOwnSheetsLoadWithTheirPictures) {
    FileUtils::getInstance()->setResourceRoot(std::string(GAME_SOURCE_DIR) + "/Resources");
    const char* sheets[] = {"sheets/ui.plist", "sheets/gems.plist", "sheets/objects.plist", "sheets/board.plist"};
    for (const char* sheet : sheets) {
        SCOPED_TRACE(sheet);
        // Growth is checked per sheet instead of a fixed total, so adding pictures to the game
        // does not break the test. A sheet that only repeated names already loaded would fail.
        size_t before = frames()->getSpriteFrameCount();
        ASSERT_TRUE(frames()->addSpriteFramesWithFile(sheet));
        EXPECT_GT(frames()->getSpriteFrameCount(), before);
    }
    // One picture per sheet. Since a sheet loads even without its picture, this count and the
    // empty log at the end are what reveal a missing one.
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 4u);
    SpriteFrame* ditch = frames()->getSpriteFrameByName("ditch_0.png");
    ASSERT_NE(ditch, nullptr);
    EXPECT_TRUE(ditch->isRotated());
    ASSERT_NE(ditch->getTexture(), nullptr);
    EXPECT_EQ(ditch->getTexture()->getPixelsWide(), 1024);
    EXPECT_TRUE(logLines.empty());
}

} // namespace
