// The JSON layout loader and its timeline on any bytes: the node tree is built (an
// empty node for a bad file), and the timeline plays through its frames and clips.

#include "FuzzSupport.h"

#include "engine/core/Director.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Scene.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->step(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    // Under the game's layout folder, so nested layouts resolve against the shipped ones.
    const std::string path = "cos/game_ui/fuzz.csb";
    engine::Director* director = engine::Director::getInstance();
    engine::Node* node = engine::LayoutLoader::createNodeFromBytes(bytes, path);
    engine::Timeline* timeline = engine::LayoutLoader::createTimeline(bytes, path);
    if (node) {
        director->getRunningScene()->addChild(node);
        if (timeline) {
            node->runAction(timeline);
            timeline->gotoFrameAndPlay(0, true);
            for (int frame = 0; frame < 8; ++frame) director->step(1.0f / 60);
            timeline->gotoFrameAndPause(timeline->getDuration());
            timeline->play("", false);
            director->step(1.0f / 60);
        }
        node->removeFromParent();
    }
    director->step(0);
    fuzz::drainPool();
    return 0;
}
