#pragma once
// The pieces every popup and screen layout uses, free of any engine base: finding named
// widgets in a layout (a missing one is logged once and skipped), binding buttons,
// taking the layout and its timeline from the layout cache, and playing a clip once.
// Popup<Base> (Popup.h) builds on these; screens that are not popups use them directly.

#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine {
class Node;
class Timeline;
} // namespace engine

namespace popup_parts {

using ButtonHandler = std::function<void(engine::Ref* sender, engine::ui::TouchEventType type)>;

// The node at `path` ("board/_btn_close") under `root`; nullptr with one log line per
// (layout, path) for the whole run when it is missing. `layout` names the layout file.
engine::Node* find(engine::Node* root, const std::string& path, const std::string& layout);

// As find, and of type T; a node of another type counts as missing.
template <typename T>
T* findAs(engine::Node* root, const std::string& path, const std::string& layout) {
    engine::Node* node = find(root, path, layout);
    T* typed = dynamic_cast<T*>(node);
    if (node && !typed) find(root, path + " (of the expected kind)", layout + "#kind");
    return typed;
}

// Binds the widget at `path` to `handler` (its touch listener) and answers it; a missing
// widget is logged once and skipped (nullptr).
engine::ui::Widget* bindButton(engine::Node* root, const std::string& path, const std::string& layout,
                               ButtonHandler handler);

// The layout node of `path` from the layout cache with its timeline started, detached
// from any parent a spare node still has. nullptr (logged once) when the file is missing.
engine::Node* takeLayout(const std::string& path);

// A new layout node of `path` from the layout loader, with a new timeline of the same file
// running on it (stored in `*timeline`, nullptr without one): not a spare node and not the
// cache's tag, though the bytes come from the cache, so the file is read once per run.
// A missing file gives an empty node (logged by the loader).
engine::Node* loadDirect(const std::string& path, engine::Timeline** timeline);

// A new timeline of the layout at `path` (not yet running) from the cache's bytes;
// nullptr when the layout has none.
engine::Timeline* ownTimeline(const std::string& path);

// The timeline that the layout cache started on `layoutNode`: the action under the node's
// own tag. nullptr when there is none.
engine::Timeline* timelineOf(engine::Node* layoutNode);

// Plays `clip` once and answers its length in seconds ((end - start) / 60). 0 without a
// timeline or without that clip (logged once per layout and clip).
float playClip(engine::Timeline* timeline, const std::string& clip, const std::string& layout);

// The clip's length in seconds without playing it (0 when it is missing).
float clipLength(engine::Timeline* timeline, const std::string& clip);

// Sets the text of a label widget; a node of another kind, or none, is skipped.
void setLabelText(engine::Node* node, const std::string& text);

// Press feedback of a button tapped in a popup: Utils::touchNodeLikeBtn at 0.05.
void pressFeedback(engine::Ref* sender, engine::ui::TouchEventType type);

// The first integer at the start of a text ("5 moves" -> 5); 0 without leading digits.
int leadingInt(const std::string& text);

// Clears the log-once memory (tests).
void resetMissingLogForTests();

} // namespace popup_parts
