#pragma once
// The popup tests' fixture: the level-map fixture with saved progress, lives and daily
// events started afresh from this test's writable folder, and what the tests read back
// (the save file as it stands on disk, the running scene, the toast's text), and the
// host's answer to a rewarded video.

#include "LevelMapFixture.h"
#include "ScreensTestSupport.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "services/DailyEvents.h"
#include "services/SaveXml.h"
#include "services/UserData.h"
#include "services/Utils.h"

#include <string>

namespace popup_test {

inline engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }

// The text of the toast on the running scene ("" when none shows).
inline std::string toastText() {
    engine::Node* toast = scene()->getChildByName(Utils::kToastName);
    auto* label = toast ? dynamic_cast<engine::ui::Text*>(toast->getChildByName("lbText")) : nullptr;
    return label ? label->getString() : std::string();
}

} // namespace popup_test

class PopupOverMapTest : public LevelMapTest {
protected:
    void SetUp() override {
        LevelMapTest::SetUp();
        // The save file of this test's writable folder.
        SaveXml::destroyInstance();
        UserData::resetForTests();
        DailyEvents::resetForTests();
    }
    // The save file's bytes as they stand on disk.
    std::string saveFile() const { return screens_test::saveFileIn(writableDir()); }
    // The host's answer to a rewarded video: watched to the end or closed early.
    void videoEnds(bool completed) {
        screens_test::answerRewardedVideo(completed);
        step();
    }
};
