// Clipping and draw nodes, particle systems, skeletons and screen capture.

#include "VisualFixture.h"

#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SkeletonNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"

using namespace engine;

namespace {

class RenderNodesTest : public VisualTest {
protected:
    // The scene is made current before it is returned, so nodes a test adds to it enter at once
    // and their actions run.
    Scene* runScene() {
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        return scene;
    }
};

TEST_F(RenderNodesTest, ClippingNodeDrawsStencilThenContentAndRunsItsStencil) {
    DrawNode* stencil = DrawNode::create();
    stencil->drawSolidRect(Vec2(0, 0), Vec2(80, 40), Rgba(255, 255, 255, 255));
    ClippingNode* clipper = ClippingNode::create(stencil);
    clipper->setInverted(true);
    clipper->setAlphaThreshold(0.5f);
    Sprite* content = Sprite::create(fixture("sheet.png"));
    clipper->addChild(content);
    EXPECT_EQ(clipper->getChildrenCount(), 1u);  // the stencil is no child
    EXPECT_EQ(stencil->getParent(), nullptr);

    RecordingRenderer renderer;
    clipper->visit(&renderer);
    // The order matters: the stencil's shape must be drawn between opening the mask and the
    // content, and the clip closed last, or later nodes would be clipped as well.
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"mask inverted", "rect 80x40", "content", "texture", "end clip"}));

    // The stencil enters and exits with the clipper, so actions on it run.
    Scene* scene = runScene();
    scene->addChild(clipper);
    EXPECT_TRUE(stencil->isRunning());
    stencil->runAction(MoveBy::create(1.0f, Vec2(64, 0)));
    // Each step is 1/64 s, which a float holds exactly. 64 steps add up to 1 s without rounding,
    // so the position can be compared for equality.
    runFrames(64, harness::kExactDt);
    EXPECT_EQ(stencil->getPosition(), Vec2(64, 0));
    // Leaving the scene drops the parent's reference. This retain keeps the clipper, and the
    // stencil it holds, alive for the check that follows.
    clipper->retain();
    clipper->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
    clipper->release();

    // A stencil set later replaces the first one.
    ClippingNode* other = ClippingNode::create();
    Node* plain = Node::create();
    other->setStencil(plain);
    EXPECT_EQ(other->getStencil(), plain);
    EXPECT_FALSE(other->isInverted());
    EXPECT_EQ(other->getAlphaThreshold(), 1.0f);
}

TEST_F(RenderNodesTest, DrawNodeKeepsItsRectanglesInOrder) {
    DrawNode* node = DrawNode::create();
    node->drawSolidRect(Vec2(10, 10), Vec2(0, 0), Rgba(1, 2, 3, 4));  // corners in any order
    node->drawRect(Vec2(0, 0), Vec2(20, 30), Rgba(0, 0, 0, 255), 2);
    ASSERT_EQ(node->getShapes().size(), 2u);
    // The corners (10, 10) and (0, 0) are sorted into an origin of (0, 0) and a size of 10 by 10,
    // so no negative size reaches the renderer.
    EXPECT_EQ(node->getShapes()[0].rect, Rect(0, 0, 10, 10));
    EXPECT_TRUE(node->getShapes()[0].filled);
    EXPECT_FALSE(node->getShapes()[1].filled);
    RecordingRenderer renderer;
    node->visit(&renderer);
    // The filled shape is a single rectangle. The outline is four bars as thick as its line: two
    // of 20 by 2 and two of 2 by 30.
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"rect 10x10", "rect 20x2", "rect 20x2", "rect 2x30", "rect 2x30"}));
    node->clear();
    EXPECT_TRUE(node->getShapes().empty());
}

TEST_F(RenderNodesTest, ParticleSystemReadsItsFileAndRemovesItselfWhenDone) {
    FileUtils::getInstance()->addMemoryFile("effects/spark.plist", R"(<plist><dict>
      <key>maxParticles</key><integer>40</integer><key>particleLifespan</key><real>0.5</real>
      <key>particleLifespanVariance</key><real>0.25</real><key>duration</key><real>1</real>
      <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>
      <key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>
      <key>textureFileName</key><string>spark.png</string></dict></plist>)");
    ParticleSystem* system = ParticleSystem::create("effects/spark.plist");
    EXPECT_EQ(system->getTotalParticles(), 40);
    EXPECT_EQ(system->getEmissionRate(), 80);  // keeps the pool full: 40 / 0.5 s
    // Colour parts from 0 to 1 become bytes with rounding: 0.5 * 255 = 127.5 gives 128.
    EXPECT_EQ(system->getStartColor(), Rgba(255, 128, 0, 255));
    // The file names only "spark.png". The picture is looked for beside the plist, so its
    // directory is put in front.
    EXPECT_EQ(system->getTextureFile(), "effects/spark.png");
    // A rate set by hand takes the place of the one worked out from the file.
    system->setEmissionRate(12);
    EXPECT_EQ(system->getEmissionRate(), 12);

    system->setAutoRemoveOnFinish(true);
    Scene* scene = runScene();
    scene->addChild(system);
    // 63 steps are 63/64 s, just short of the 1 s duration, so the system must still be emitting.
    // The next step ends emission.
    runFrames(63, harness::kExactDt);
    EXPECT_TRUE(system->isActive());
    runFrames(1, harness::kExactDt);  // 1 s of emission
    EXPECT_FALSE(system->isActive());
    // The end of emission is not the end of the system: it stays in the scene while its last
    // particles can still be alive.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // 0.5 s of life plus 0.25 s of variance is 48 steps. After 47 it must still be there, and the
    // next one removes it.
    runFrames(47, harness::kExactDt);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    runFrames(1, harness::kExactDt);  // life + variance = 0.75 s later it leaves
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    logLines.clear();
    ParticleSystem* missing = ParticleSystem::create("effects/none.plist");
    // A missing file gives an inactive node and one log line rather than null, so a caller can
    // still add the result to a scene.
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->isActive());
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(RenderNodesTest, SkeletonReadsItsFilesAndRecordsWhatItPlays) {
    SkeletonData* data = SkeletonData::createWithFiles(fixture("hero.json"), fixture("hero.atlas"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getVersion(), "3.8.99");
    EXPECT_EQ(data->getSize(), Size(48, 96));
    EXPECT_EQ(data->getSlotNames(), (std::vector<std::string>{"body", "head"}));
    EXPECT_EQ(data->getSkinNames(), (std::vector<std::string>{"default"}));
    EXPECT_FLOAT_EQ(data->getAnimationDuration("idle"), 1.25f);
    EXPECT_FLOAT_EQ(data->getAnimationDuration("wave"), 0.75f);
    ASSERT_EQ(data->getPages().size(), 1u);
    EXPECT_EQ(data->getPages()[0].file, fixture("hero.png"));
    EXPECT_EQ(data->getPages()[0].size, Size(64, 32));
    const AtlasRegion* head = data->findRegion("head");
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->rotated);
    EXPECT_EQ(head->rect, Rect(2, 4, 20, 10));
    // The original size, 24 by 12, is kept apart from the packed 20 by 10, so the border trimmed
    // off in packing is not lost.
    EXPECT_EQ(head->originalSize, Size(24, 12));

    // Two nodes share the data; the map page's use: setup pose, a zero step, a looping clip.
    data->retain();
    SkeletonNode* a = SkeletonNode::createWithData(data);
    SkeletonNode* b = SkeletonNode::createWithData(data);
    EXPECT_EQ(a->getSkeletonData(), b->getSkeletonData());
    b->retain();  // kept out of the scene
    a->setSlotsToSetupPose();
    a->update(0);
    EXPECT_TRUE(a->setAnimation(0, "idle", true));
    // An unknown clip returns false, logs a line and leaves the track empty, yet the request still
    // appears in the record. The record lists what was asked for, not what succeeded.
    EXPECT_FALSE(a->setAnimation(1, "dance", false));
    EXPECT_EQ(a->getRecord(), (std::vector<std::string>{"setSlotsToSetupPose", "update 0", "setAnimation 0 idle loop",
                                                         "setAnimation 1 dance once"}));
    EXPECT_EQ(a->getCurrent(1), nullptr);
    EXPECT_EQ(logsContaining("dance"), 1);

    Scene* scene = runScene();
    scene->addChild(a);
    runFrames(96, harness::kExactDt);  // 1.5 s of a 1.25 s loop
    ASSERT_NE(a->getCurrent(0), nullptr);
    // 96 steps are 1.5 s; taking off one full round of 1.25 s leaves 0.25 s. A looping clip never
    // counts as complete.
    EXPECT_FLOAT_EQ(a->getCurrent(0)->time, 0.25f);
    EXPECT_FALSE(a->getCurrent(0)->complete);

    // A once clip, then the queued one.
    a->setAnimation(0, "wave", false);
    a->addAnimation(0, "idle", true);
    // 48 steps are exactly the 0.75 s of "wave", so the queued clip has to take over on the very
    // step in which the first one ends.
    runFrames(48, harness::kExactDt);
    EXPECT_EQ(a->getCurrent(0)->animation, "idle");
    // The nodes share their data but not their playback: everything played on a has left b's
    // record empty.
    EXPECT_EQ(b->getRecord().size(), 0u);
    b->release();

    RecordingRenderer renderer;
    a->visit(&renderer);
    ASSERT_EQ(renderer.textures.size(), 1u);  // the first region as a stand-in picture
    EXPECT_EQ(renderer.textures[0].textureRect, Rect(2, 4, 20, 10));
    data->release();
}

TEST_F(RenderNodesTest, BrokenSkeletonFilesGiveAnEmptyNode) {
    FileUtils* files = FileUtils::getInstance();
    files->addMemoryFile("spine/bad.json", "{ not json");
    files->addMemoryFile("spine/bad.atlas", "page.png\nsize: 4,4\n");
    files->addMemoryFile("spine/noatlas.json", "{}");
    files->addMemoryFile("spine/noatlas.atlas", "  xy: 1, 2\n");
    // Brackets nested 200000 deep would exhaust the stack of a parser that calls itself once per
    // level. The file must be refused like the other broken ones.
    files->addMemoryFile("spine/deep.json", std::string(200000, '[') + std::string(200000, ']'));
    files->addMemoryFile("spine/deep.atlas", "page.png\nsize: 4,4\n");
    const char* names[] = {"spine/bad", "spine/noatlas", "spine/missing", "spine/deep"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Cleared for each name, so that each broken pair has to log exactly one line of its own.
        logLines.clear();
        std::string base(name);
        SkeletonNode* node = SkeletonNode::createWithFile(base + ".json", base + ".atlas");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getSkeletonData(), nullptr);
        EXPECT_EQ(logLines.size(), 1u);
        // A node without data must accept the usual calls: playing answers false, updating does
        // nothing and visiting draws nothing. Callers therefore need no null check of the data
        // first.
        EXPECT_FALSE(node->setAnimation(0, "idle", true));
        node->update(0.5f);
        RecordingRenderer renderer;
        node->visit(&renderer);
        EXPECT_TRUE(renderer.calls.empty());
    }
}

TEST_F(RenderNodesTest, AtlasOfNewerEditorsReadsToo) {
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;
    // In this form "bounds" holds position and size together, and "offsets" holds the trim offset
    // followed by the untrimmed size. The blank line closes the first page, so "dot" belongs to
    // the page at index 1.
    const char* atlas = "page1.png\nsize:128,64\nfilter:Linear,Linear\nstar\nbounds:1,2,30,40\noffsets:3,4,36,48\n"
                        "rotate:90\n\npage2.png\nsize:16,16\ndot\nbounds:0,0,8,8\n";
    ASSERT_TRUE(SkeletonData::parseAtlas(atlas, "maps/fx.atlas", pages, regions));
    ASSERT_EQ(pages.size(), 2u);
    // Page names are resolved against the directory of the atlas path, here "maps/".
    EXPECT_EQ(pages[1].file, "maps/page2.png");
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].rect, Rect(1, 2, 30, 40));
    EXPECT_TRUE(regions[0].rotated);
    EXPECT_EQ(regions[0].offset, Vec2(3, 4));
    EXPECT_EQ(regions[0].originalSize, Size(36, 48));
    EXPECT_EQ(regions[1].page, 1);
    // With no "offsets" line a region counts as untrimmed, so its original size is that of its
    // bounds, 8 by 8.
    EXPECT_EQ(regions[1].originalSize, Size(8, 8));
}

TEST_F(RenderNodesTest, ScreenCaptureFailsWithoutABackendAndUsesTheWritableDirectory) {
    // The result starts as true, so the false expected below can only have come from the callback.
    bool called = false, result = true;
    std::string path;
    auto done = [&](bool ok, const std::string& file) {
        called = true;
        result = ok;
        path = file;
    };
    ScreenCapture::captureScreen(done, "shot.png");
    // No frame is run in between, so the callback has to be called before captureScreen returns,
    // on failure as well.
    EXPECT_TRUE(called);
    EXPECT_FALSE(result);
    // A bare file name is placed in the writable directory, and the callback gets the full path
    // even though nothing was written.
    EXPECT_EQ(path, writableDir() + "shot.png");
    EXPECT_EQ(logsContaining("shot.png"), 1);

    std::vector<std::string> written;
    ScreenCapture::setBackend([&](const std::string& full) {
        written.push_back(full);
        return true;
    });
    ScreenCapture::captureScreen(done, "/tmp/absolute.png");
    EXPECT_TRUE(result);
    // An absolute path reaches the backend unchanged, without the writable directory in front.
    EXPECT_EQ(written, (std::vector<std::string>{"/tmp/absolute.png"}));
}

} // namespace
