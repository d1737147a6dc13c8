/*
 * Turns engine values into JSON text for one static host method, and routes JSON text from the
 * host to registered callbacks. Outgoing, sendMessageWithParams builds the message through
 * getJsonFromValue, looks the receiver up and leaves the call to callHost. Incoming, the exported
 * handler passes text to handleMessageText, which parses it for handleMessage; that converts the
 * parameters with getValueFromJson and runs one callback. Sending never touches selectorList and
 * an incoming message without a matching entry is dropped, so a caller that wants an answer has to
 * register before it sends.
 */
#include "platform/NDKHelper.h"

#include "engine/base/Log.h"
#include "engine/services/JavaCall.h"
#include "platform/JavaClasses.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Used for both the JVM lookup and the in-process call, so a receiver on either side has to match
// all three strings.
const char* const kHostClass = javaclass::kBridge;
const char* const kHostMethod = "ReceiveCppMessage";
const char* const kHostSignature = "(Ljava/lang/String;)V";

const char* const kNameKey = "calling_method_name";
const char* const kParamsKey = "calling_method_params";

// Hands the text to the receiver found by the lookup (and releases the class reference).
void callHost(engine::JavaMethodInfo& info, const char* text) {
    if (!info.env) {
        // No JVM: the in-process host registry answers.
        engine::JavaCall::callStaticVoid(kHostClass, kHostMethod, kHostSignature, text);
        return;
    }
    jstring jtext = engine::JavaCall::utf8ToJstring(info.env, text);
    info.env->CallStaticVoidMethod(info.classID, info.methodID, jtext);
    // A Java exception left pending would make most later JNI calls on this thread illegal. It is
    // dropped here, so the sender never learns that the host threw.
    if (info.env->ExceptionCheck()) info.env->ExceptionClear();
    // Local references are otherwise freed only when control returns to Java, so a long native run
    // that sends many messages would fill the local reference table.
    if (jtext) info.env->DeleteLocalRef(jtext);
    info.env->DeleteLocalRef(info.classID);
}

} // namespace

// ---- registry entry ----

NDKCallbackNode::NDKCallbackNode(const std::string& group, const std::string& name, NDKCallback selector,
                                 engine::Node* target)
    : group_(group), name_(name), selector_(std::move(selector)), target_(target) {}

// removeAtIndex relies on this to overwrite a slot; removing the last entry assigns it to itself,
// which the check turns into a no-op.
NDKCallbackNode& NDKCallbackNode::operator=(const NDKCallbackNode& other) {
    if (this != &other) {
        group_ = other.group_;
        name_ = other.name_;
        selector_ = other.selector_;
        target_ = other.target_;
    }
    return *this;
}

// ---- registry ----

std::vector<NDKCallbackNode> NDKHelper::selectorList;

// Replacing an entry also changes its rank: with [A, B, C], adding A again moves C into slot 0 and
// appends the new A, giving [C, B, A].
void NDKHelper::addSelector(const std::string& group, const std::string& name, NDKCallback selector,
                            engine::Node* target) {
    for (size_t i = 0; i < selectorList.size(); ++i) {
        if (selectorList[i].getName() == name && selectorList[i].getGroup() == group) {
            removeAtIndex(static_cast<int>(i));
            break;
        }
    }
    selectorList.emplace_back(group, name, std::move(selector), target);
}

void NDKHelper::removeSelectorInGroup(const std::string& group, const std::string& name) {
    int found = -1;
    for (size_t i = 0; i < selectorList.size(); ++i) {
        if (selectorList[i].getGroup() == group && selectorList[i].getName() == name) found = static_cast<int>(i);
    }
    if (found >= 0) removeAtIndex(found);
}

void NDKHelper::removeSelectorsInGroup(const std::string& group) {
    // From the back: whatever moves into a freed slot has already been checked.
    for (int i = static_cast<int>(selectorList.size()) - 1; i >= 0; --i) {
        if (selectorList[static_cast<size_t>(i)].getGroup() == group) removeAtIndex(i);
    }
}

// Fills the gap with the last entry instead of shifting, so order is not kept. This can change who
// answers a name shared by several groups: in [x/A, y/B, z/B], removing index 0 gives [z/B, y/B],
// and "B" now reaches z instead of y.
void NDKHelper::removeAtIndex(int index) {
    if (index < 0 || static_cast<size_t>(index) >= selectorList.size()) return;
    selectorList[static_cast<size_t>(index)] = selectorList.back();
    selectorList.pop_back();
}

void NDKHelper::printSelectorList() {
    for (const NDKCallbackNode& node : selectorList) (void)node;
}

void NDKHelper::reset() { selectorList.clear(); }

// ---- dispatch ----

void NDKHelper::handleMessage(json_t* name, json_t* params) {
    if (!name || !json_is_string(name) || selectorList.empty()) return;
    const std::string methodName(json_string_value(name), json_string_length(name));
    for (const NDKCallbackNode& node : selectorList) {
        if (node.getName() != methodName) continue;
        // The callback gets a converted copy, so it may keep the value after the JSON tree is
        // freed.
        const engine::Value value = getValueFromJson(params);
        // Copies: the callback may remove its own entry or register others.
        NDKCallback selector = node.getSelector();
        engine::Node* target = node.getTarget();
        engine::log("function name %s", methodName.c_str());
        if (selector) selector(target, value);
        engine::log("chua rash %s", methodName.c_str());
        // The loop must end here: the callback may have changed selectorList, which would leave
        // the iterator and node dangling.
        return;
    }
}

void NDKHelper::handleMessageText(const std::string& text) {
    json_error_t error;
    // root is a new reference, while the name and params read from it are borrowed, so it is
    // released only after handleMessage has returned.
    json_t* root = json_loadb(text.data(), text.size(), 0, &error);
    if (!root) {
        std::fprintf(stderr, "error: on line %d: %s\n", error.line, error.text);
        return;
    }
    // An array carries no name: json_object_get gives null and nothing runs.
    handleMessage(json_object_get(root, kNameKey), json_object_get(root, kParamsKey));
    json_decref(root);
}

// ---- converters ----

json_t* NDKHelper::getJsonFromValue(const engine::Value& value) {
    using Type = engine::Value::Type;
    switch (value.getType()) {
    case Type::INTEGER: return json_integer(static_cast<json_int_t>(value.asInt()));
    case Type::DOUBLE: return json_real(value.asDouble());
    case Type::BOOLEAN: return value.asBool() ? json_true() : json_false();
    case Type::STRING: {
        const std::string text = value.asString();
        return json_stringn(text.data(), text.size());  // nullptr when not UTF-8
    }
    case Type::VECTOR: {
        json_t* array = json_array();
        for (const engine::Value& element : value.asValueVector()) {
            // append_new takes over the element's reference. A skipped element closes the gap, so
            // later positions shift: [1, null, 3] becomes [1,3].
            if (json_t* json = getJsonFromValue(element)) json_array_append_new(array, json);
        }
        return array;
    }
    case Type::MAP: {
        json_t* object = json_object();
        for (const auto& entry : value.asValueMap()) {
            // set_new takes the reference even when it refuses the key (not UTF-8).
            if (json_t* json = getJsonFromValue(entry.second)) json_object_set_new(object, entry.first.c_str(), json);
        }
        return object;
    }
    case Type::NONE:
    case Type::BYTE:
    case Type::UNSIGNED:
    case Type::FLOAT:
    case Type::INT_KEY_MAP: break;
    }
    return nullptr;
}

engine::Value NDKHelper::getValueFromJson(json_t* json) {
    if (!json) return engine::Value();
    switch (json_typeof(json)) {
    case JSON_OBJECT: {
        engine::ValueMap map;
        const char* key;
        json_t* member;
        // A member that is JSON null keeps its key with a null value, whereas getJsonFromValue
        // drops such a key on the way out.
        json_object_foreach(json, key, member) { map[key] = getValueFromJson(member); }
        return engine::Value(std::move(map));
    }
    case JSON_ARRAY: {
        engine::ValueVector list;
        list.reserve(json_array_size(json));
        size_t index;
        json_t* element;
        json_array_foreach(json, index, element) { list.push_back(getValueFromJson(element)); }
        return engine::Value(std::move(list));
    }
    case JSON_STRING: return engine::Value(std::string(json_string_value(json), json_string_length(json)));
    case JSON_INTEGER: {
        // The low 32 bits, as two's complement.
        const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(json_integer_value(json)));
        return engine::Value(static_cast<int>(static_cast<std::int32_t>(low)));
    }
    case JSON_REAL: return engine::Value(json_real_value(json));
    case JSON_TRUE: return engine::Value(true);
    case JSON_FALSE: return engine::Value(false);
    case JSON_NULL: break;
    }
    return engine::Value();
}

// ---- sending and receiving ----

void sendMessageWithParams(const std::string& name, const engine::Value& params) {
    // A name whose first byte is NUL counts as empty too.
    if (name.empty() || name[0] == '\0') return;
    json_t* nameJson = json_stringn(name.data(), name.size());
    if (!nameJson) return;  // a name that is not UTF-8 has no JSON form; the host could not dispatch it
    json_t* message = json_object();
    json_object_set_new(message, kNameKey, nameJson);
    if (!params.isNull()) {
        // Parameters without a JSON form, such as a bare float, do not stop the message; it goes
        // out with the name alone.
        if (json_t* paramsJson = NDKHelper::getJsonFromValue(params)) json_object_set_new(message, kParamsKey, paramsJson);
    }
    // Looked up for every message; without a receiver the message is dropped.
    engine::JavaMethodInfo info;
    // A successful lookup with a JVM leaves a local class reference in info. callHost releases it
    // after the call, and the branch for a failed dump has to do so itself.
    if (engine::JavaCall::getStaticMethodInfo(info, kHostClass, kHostMethod, kHostSignature)) {
        char* text = json_dumps(message, JSON_COMPACT | JSON_ENSURE_ASCII);
        if (text) {
            callHost(info, text);
            std::free(text);
        } else if (info.env) {
            info.env->DeleteLocalRef(info.classID);
        }
    }
    // Also frees the name and parameter values, whose references the object took over.
    json_decref(message);
}

// The exported symbol spells out the Java package, class and method, so renaming any of them there
// breaks the binding unless this name changes too.
extern "C" JNIEXPORT void JNICALL Java_com_kovira_ndkwrapper_AndroidNDKHelper_CPPNativeCallHandler(JNIEnv* env,
                                                                                                  jclass /*clazz*/,
                                                                                                  jstring json) {
    NDKHelper::handleMessageText(engine::JavaCall::jstringToUtf8(env, json));
}
