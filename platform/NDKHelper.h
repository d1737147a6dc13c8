#pragma once
// The message bridge to the app's Java host.
//
// A bridge message is a JSON object {"calling_method_name": name,
// "calling_method_params": params}; params is absent when there are none. We send one
// by calling the host's static "ReceiveCppMessage"; the host sends one back through
// the exported CPPNativeCallHandler, which runs the first registered callback of
// that name. Callbacks are one-shot by convention: whoever registers removes its own
// entry when the answer arrives.
//
// Everything here runs on the engine thread: the registry takes no locks, and the host
// must deliver its messages on the engine thread.

#include "engine/base/Value.h"

#include <jansson.h>
#include <jni.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

// What runs when a host message arrives: (registered target, converted parameters).
using NDKCallback = std::function<void(engine::Node* target, const engine::Value& params)>;

// One registry entry.
class NDKCallbackNode {
public:
    NDKCallbackNode(const std::string& group, const std::string& name, NDKCallback selector, engine::Node* target);
    NDKCallbackNode(const NDKCallbackNode& other) = default;
    NDKCallbackNode& operator=(const NDKCallbackNode& other);

    std::string getGroup() const { return group_; }
    std::string getName() const { return name_; }
    NDKCallback getSelector() const { return selector_; }
    engine::Node* getTarget() const { return target_; }

private:
    std::string group_;
    std::string name_;
    NDKCallback selector_;
    engine::Node* target_;  // not owned; may be null
};

class NDKHelper {
public:
    NDKHelper() = delete;

    // Registers a callback. An entry with the same group and name is removed first
    // (the last entry moves into its place), then the new one is appended.
    static void addSelector(const std::string& group, const std::string& name, NDKCallback selector,
                            engine::Node* target);
    // Removes the last entry with that group and name (the last entry fills its place).
    static void removeSelectorInGroup(const std::string& group, const std::string& name);
    // Removes every entry of the group.
    static void removeSelectorsInGroup(const std::string& group);
    // Removes the entry at a position; an index outside the list does nothing.
    static void removeAtIndex(int index);
    // Walks the list without output (kept for callers that used it while debugging).
    static void printSelectorList();
    static void reset();

    // Runs the first entry whose name equals the message name (the group is not
    // compared). name and params may be null.
    static void handleMessage(json_t* name, json_t* params);
    // Handles the JSON text of a host message (what the exported receiver calls).
    static void handleMessageText(const std::string& text);

    // Variant value -> new JSON value, or nullptr for a value with no JSON form (null,
    // byte, unsigned, float, int-keyed map, text that is not UTF-8). Such values are
    // left out of lists and maps.
    static json_t* getJsonFromValue(const engine::Value& value);
    // JSON -> variant value (integers keep their low 32 bits; null/absent -> null).
    static engine::Value getValueFromJson(json_t* json);

    // The registry, in dispatch order.
    static std::vector<NDKCallbackNode> selectorList;
};

// Sends a bridge message; an empty name sends nothing, a null params sends no
// "calling_method_params". Dropped silently when the host has no receiver.
void sendMessageWithParams(const std::string& name, const engine::Value& params);

extern "C" {
// The host's native method com.kovira.ndkwrapper.AndroidNDKHelper.CPPNativeCallHandler(String).
JNIEXPORT void JNICALL Java_com_kovira_ndkwrapper_AndroidNDKHelper_CPPNativeCallHandler(JNIEnv* env, jclass clazz,
                                                                                       jstring json);
}
