#pragma once
// The quit confirmation between the pause popup and a replay or a return to the map that
// would waste a life. Yes takes one life, saves, then runs `callbacks` (the step that
// opened it); no closes it and play goes on.

#include "engine/scene/Node.h"
#include "screens/common/Popup.h"

class LayerGamePlayQuit : public Popup<engine::Node> {
public:
    static const char* const kLayout;

    LayerGamePlayQuit() : Popup("LayerGamePlayQuit") {}
    static bool have() { return haveNamed("LayerGamePlayQuit"); }

    bool init() override;

    void cb_no(engine::Ref* sender, TouchEventType type);
    void cb_yes(engine::Ref* sender, TouchEventType type);
};
