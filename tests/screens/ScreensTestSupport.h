#pragma once
// What the screens' fixtures read back and answer alike: the save file as it stands on
// disk, and the host's answer to a rewarded video.

#include "engine/base/Value.h"
#include "platform/KvAdsManager.h"

#include <fstream>
#include <sstream>
#include <string>

namespace screens_test {

// The bytes of the save file in `writableDir` ("" while there is none).
inline std::string saveFileIn(const std::string& writableDir) {
    std::ifstream in(writableDir + "com_ro_vel.xml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The host's answer to a rewarded video: watched to the end or closed early.
inline void answerRewardedVideo(bool completed) {
    engine::ValueMap answer;
    answer["isComplete"] = engine::Value(completed);
    answer["rewardValue"] = engine::Value(1);
    KvAdsManager::getInstance()->showRewardAdComplete(nullptr, engine::Value(answer));
}

} // namespace screens_test
