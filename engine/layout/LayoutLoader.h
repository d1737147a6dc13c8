#pragma once
// Builds node trees and timelines from layout files: our own JSON format (described in
// engine/docs/layout.md), kept under the game's layout names such as
// "cos/game_ui/layer_pause.csb".
//
// Everything it answers is autoreleased. A missing or malformed layout gives an empty
// node (and a log line), never a crash; the game's layout cache keeps the file's bytes
// and builds from them with createNodeFromBytes / createTimeline.

#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

namespace ui {
class Text;
}

class LayoutLoader {
public:
    // Called for every text widget the loader creates, after its properties are set
    // (the game picks the font for the player's country here).
    using TextWidgetHook = std::function<void(ui::Text* text)>;

    static Node* createNode(const std::string& path);
    // `path` names the layout in log lines and places nested layouts.
    static Node* createNodeFromBytes(const std::vector<unsigned char>& bytes, const std::string& path);
    static Node* createNodeFromString(const std::string& text, const std::string& path);

    // The layout's timeline, not yet running; nullptr when the layout has none or
    // cannot be read (the latter with a log line).
    static Timeline* createTimeline(const std::string& path);
    static Timeline* createTimeline(const std::vector<unsigned char>& bytes, const std::string& path);

    // nullptr removes the hook.
    static void setTextWidgetHook(TextWidgetHook hook);
    static const TextWidgetHook& getTextWidgetHook();
};

} // namespace engine
