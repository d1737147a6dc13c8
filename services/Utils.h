#pragma once
// Small services the screens share: a toast in the middle of the screen, press
// feedback of buttons, the lives maximum that means unlimited lives, and the daily
// local reminder for 18:00.

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Ref;
class Node;
}

class Utils {
public:
    // Shows `text` 0.1 s later for 1 s, then fades it out over 0.5 s; dropped while a
    // toast is showing. A toast layout without its text widget shows no text.
    static void showToast(const std::string& text);
    // Began lowers the sender's scale by `amount`, ended and cancelled raise it.
    static void touchNodeLikeBtn(engine::Ref* sender, engine::ui::TouchEventType event, float amount);
    static void touchNodeLikeButton(engine::Node* node, engine::ui::TouchEventType event, float amount);
    static int getMaxLifeRemoveLife() { return 10; }
    // Schedules today's 18:00 local reminder once a day, before 18:00 only.
    static void checkAndSetNotificationOffline();

    static const char* const kToastName;
    static const int kToastDepth = 111;
};
