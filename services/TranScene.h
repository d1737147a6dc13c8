#pragma once
// The full-screen overlay that covers the screen before a scene change (goOut) and
// uncovers it after one (goIn). It plays a clip of "cos/transcene.csb", runs the
// callback when the clip's length has passed and removes itself in the same frame.
// Without the layout or the clip the length is 0 and the callback still runs.

#include "engine/scene/Node.h"

namespace engine {
class FiniteTimeAction;
class Timeline;
}

class TranScene : public engine::Node {
public:
    static TranScene* create();
    bool init() override;
    // init() with another layout file (the game uses "cos/transcene.csb").
    bool initWithLayout(const std::string& path);

    // Plays "fadeOut"; answers the clip's length in seconds.
    float goIn(engine::FiniteTimeAction* callback);
    // Plays "fadeIn"; answers the clip's length in seconds.
    float goOut(engine::FiniteTimeAction* callback);

private:
    float play(const char* clip, engine::FiniteTimeAction* callback);

    engine::Timeline* timeline_ = nullptr; // owned by the layout node it runs on
};
