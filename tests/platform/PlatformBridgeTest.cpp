// The message bridge: registry order, converters, exact sent text, receiving.
#include "PlatformTestSupport.h"

#include "engine/actions/InstantActions.h"
#include "engine/scene/Node.h"
#include "platform/CallFuncNV.h"
#include "platform/NDKHelper.h"

#include <gmock/gmock.h>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using platform_test::PlatformTest;

namespace {

// Flattens the registry into one string in list order, such as "A:x B:x", so a single comparison
// checks content and order together. An empty list gives the empty string.
std::string entries() {
    std::string out;
    for (const NDKCallbackNode& node : NDKHelper::selectorList) {
        if (!out.empty()) out += " ";
        out += node.getGroup() + ":" + node.getName();
    }
    return out;
}

class PlatformBridge : public PlatformTest {};

} // namespace

// ---- registry ----

TEST_F(PlatformBridge, RegistryOrderFollowsItsFillFromTheEndRule) {
    // Which fields count depends on op: 'a' and 'r' read group and name, 'g' reads only group, and
    // 'i' reads only index. The others are fillers in the table below.
    struct Step {
        char op;  // a = add, r = remove one, g = remove group, i = remove at index
        const char* group;
        const char* name;
        int index;
    };
    struct Case {
        const char* title;
        std::vector<Step> steps;
        const char* list;
    };
    // A removed entry's slot is filled by the last entry, so later entries do not shift down.
    // Re-adding x to "x y z" first removes it, which gives "z y", then appends it: "z y x".
    // Removing group A from "A:1 B:2 A:3 B:4 A:5" drops A:5, puts B:4 into the slot of A:3, and
    // then moves B:4 again into the slot of A:1, which leaves "B:4 B:2".
    const std::vector<Case> cases = {
        {"append", {{'a', "A", "x", 0}, {'a', "A", "y", 0}, {'a', "B", "x", 0}}, "A:x A:y B:x"},
        {"re-adding moves the last entry into the old slot",
         {{'a', "A", "x", 0}, {'a', "A", "y", 0}, {'a', "A", "z", 0}, {'a', "A", "x", 0}},
         "A:z A:y A:x"},
        {"re-adding the last entry", {{'a', "A", "x", 0}, {'a', "A", "y", 0}, {'a', "A", "y", 0}}, "A:x A:y"},
        {"same name in another group is another entry", {{'a', "A", "x", 0}, {'a', "B", "x", 0}}, "A:x B:x"},
        {"remove one", {{'a', "A", "x", 0}, {'a', "A", "y", 0}, {'a', "A", "z", 0}, {'r', "A", "x", 0}},
         "A:z A:y"},
        {"remove one that is missing", {{'a', "A", "x", 0}, {'r', "B", "x", 0}, {'r', "A", "q", 0}}, "A:x"},
        {"remove a group from the highest position down",
         {{'a', "A", "1", 0}, {'a', "B", "2", 0}, {'a', "A", "3", 0}, {'a', "B", "4", 0}, {'a', "A", "5", 0},
          {'g', "A", "", 0}},
         "B:4 B:2"},
        {"remove a group that owns everything", {{'a', "A", "1", 0}, {'a', "A", "2", 0}, {'g', "A", "", 0}}, ""},
        {"remove at index", {{'a', "A", "1", 0}, {'a', "A", "2", 0}, {'a', "A", "3", 0}, {'i', "", "", 0}},
         "A:3 A:2"},
        {"index outside the list does nothing",
         {{'a', "A", "1", 0}, {'a', "A", "2", 0}, {'i', "", "", 2}, {'i', "", "", -1}, {'i', "", "", 99}},
         "A:1 A:2"},
        {"index on an empty list", {{'i', "", "", 0}}, ""},
    };
    for (const Case& c : cases) {
        // Each case needs an empty registry, because entries left over from the case before would
        // show up in the next expected string.
        NDKHelper::reset();
        for (const Step& s : c.steps) {
            switch (s.op) {
            // The callbacks may be null here because no message is delivered in this test; only
            // positions matter.
            case 'a': NDKHelper::addSelector(s.group, s.name, nullptr, nullptr); break;
            case 'r': NDKHelper::removeSelectorInGroup(s.group, s.name); break;
            case 'g': NDKHelper::removeSelectorsInGroup(s.group); break;
            case 'i': NDKHelper::removeAtIndex(s.index); break;
            }
        }
        EXPECT_EQ(entries(), c.list) << c.title;
    }
    // Walking the list writes nothing and changes nothing.
    NDKHelper::addSelector("A", "x", nullptr, nullptr);
    {
        platform_test::StderrCapture err;
        NDKHelper::printSelectorList();
        EXPECT_EQ(err.text(), "");
    }
    // The last case left the registry empty, so the one entry added after the loop must be the
    // whole list.
    EXPECT_EQ(entries(), "A:x");
}

// A message carries only a name, so the group plays no part in the lookup. When two groups
// register the same name, the entry nearer the front runs and the other stays silent.
TEST_F(PlatformBridge, DispatchRunsTheFirstEntryByNameOnly) {
    std::vector<std::string> ran;
    NDKHelper::addSelector("A", "answer", [&](engine::Node*, const Value&) { ran.push_back("A"); }, nullptr);
    NDKHelper::addSelector("B", "answer", [&](engine::Node*, const Value&) { ran.push_back("B"); }, nullptr);
    deliver("answer");
    EXPECT_EQ(ran, (std::vector<std::string>{"A"}));

    // After a fill-from-the-end removal another group's entry can come first.
    NDKHelper::addSelector("C", "other", nullptr, nullptr);
    NDKHelper::removeSelectorInGroup("A", "answer");  // "other" moves to the front
    // The removal turned "A:answer B:answer C:other" into "C:other B:answer", and this call
    // appends A:answer at the end. B's entry is now the first one named "answer", so the second
    // delivery runs B and "A2" is never recorded.
    NDKHelper::addSelector("A", "answer", [&](engine::Node*, const Value&) { ran.push_back("A2"); }, nullptr);
    deliver("answer");
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B"}));
    // Each delivery that finds an entry logs two lines. They name the message but not the group,
    // which is why the callbacks record in ran who was called.
    EXPECT_THAT(logLines, ::testing::ElementsAre("function name answer", "chua rash answer",
                                                 "function name answer", "chua rash answer"));
}

// The callback takes its own entry out of the registry while it is still running. Dispatch
// therefore has to keep the callable alive by itself: if the registry held the only copy, the
// removal would destroy the closure whose captures the next statement still uses.
TEST_F(PlatformBridge, CallbackMayRemoveItselfAndRegisterOthers) {
    int first = 0, second = 0;
    engine::Node* node = engine::Node::create();
    engine::Node* seen = nullptr;
    NDKHelper::addSelector("G", "once",
                           [&](engine::Node* target, const Value&) {
                               ++first;
                               seen = target;
                               NDKHelper::removeSelectorInGroup("G", "once");
                               // The inner lambda captures second by reference, which binds to the
                               // test's local variable and not to the outer closure, so it stays
                               // valid after the outer callback is gone.
                               NDKHelper::addSelector("G", "once", [&](engine::Node*, const Value&) { ++second; },
                                                      nullptr);
                           },
                           node);
    deliver("once");
    deliver("once");
    deliver("once");
    // Of the three deliveries the first runs the original callback and the other two its
    // replacement. The replacement must not already run during the delivery that registers it, or
    // second would be 3.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(seen, node);
}

// Covers messages without a usable name: none at all, an array around an otherwise valid message,
// a number or null as the name, an unregistered name, and one that differs only in case. None of
// them may run the callback or write a log line.
TEST_F(PlatformBridge, MessagesThatRunNothing) {
    int runs = 0;
    NDKHelper::addSelector("G", "x", [&](engine::Node*, const Value&) { ++runs; }, nullptr);
    platform_test::StderrCapture err;
    for (const char* text : {"{}", "[]", "[{\"calling_method_name\":\"x\"}]", "{\"calling_method_name\":7}",
                             "{\"calling_method_name\":null}", "{\"calling_method_name\":\"y\"}",
                             "{\"calling_method_name\":\"X\"}", "\"x\""}) {
        platform_test::deliverToReceiver(text);
    }
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(logLines.empty());
    // One capture spans the whole loop, so output from an earlier text would come first and
    // normally break this prefix. Sixteen characters end right after the line number, which leaves
    // the wording that follows open.
    EXPECT_EQ(err.text().substr(0, 16), "error: on line 1");  // a bare string is no document
}

TEST_F(PlatformBridge, TextThatIsNotJsonWritesOneErrorLine) {
    int runs = 0;
    NDKHelper::addSelector("G", "x", [&](engine::Node*, const Value&) { ++runs; }, nullptr);
    std::string text;
    {
        platform_test::StderrCapture err;
        platform_test::deliverToReceiver("{\"calling_method_name\":\"x\",\n oops}");
        text = err.text();
    }
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(logLines.empty());
    // MatchesRegex has to match the entire text, so this allows exactly one line with one closing
    // line break.
    EXPECT_THAT(text, ::testing::MatchesRegex("error: on line 2: [^\n]+\n"));
}

// ---- converters ----

TEST_F(PlatformBridge, ValuesToJsonLeaveOutWhatHasNoJsonForm) {
    ValueMap nested;
    nested["f"] = Value(1.5f);
    nested["i"] = Value(-7);
    struct Case {
        const char* title;
        Value value;
        const char* json;  // nullptr: no JSON form
    };
    // A value without a JSON form gives nullptr on its own and is skipped inside a container. In
    // the list case the float, the null, the invalid UTF-8 and the unsigned value drop out, so the
    // 3 moves from index 4 to index 1: positions in a sent list are not stable.
    const std::vector<Case> cases = {
        {"integer keeps its sign", Value(-2147483647 - 1), "-2147483648"},
        {"double", Value(0.25), "0.25"},
        {"bool", Value(true), "true"},
        {"text with escapes", Value("a\"b\\c/d\n"), "\"a\\\"b\\\\c/d\\n\""},
        {"text beyond the basic plane", Value("\xC3\xA9\xF0\x9F\x98\x80"), "\"\\u00E9\\uD83D\\uDE00\""},
        {"text that is not UTF-8", Value("\xC3"), nullptr},
        {"text with a zero byte keeps it", Value(std::string("a\0b", 3)), "\"a\\u0000b\""},
        {"float", Value(1.5f), nullptr},
        {"byte", Value(static_cast<unsigned char>(3)), nullptr},
        {"unsigned", Value(3u), nullptr},
        {"null", Value(), nullptr},
        {"int-keyed map", Value(engine::ValueMapIntKey{{1, Value(1)}}), nullptr},
        {"list elements move up",
         Value(ValueVector{Value(1), Value(2.0f), Value(), Value("\xFF"), Value(3), Value(3u), Value(true)}),
         "[1,3,true]"},
        {"map members vanish", Value(nested), "{\"i\":-7}"},
        {"nested", Value(ValueVector{Value(nested), Value(ValueVector{})}), "[{\"i\":-7},[]]"},
    };
    for (const Case& c : cases) {
        json_t* json = NDKHelper::getJsonFromValue(c.value);
        if (!c.json) {
            EXPECT_EQ(json, nullptr) << c.title;
            continue;
        }
        ASSERT_NE(json, nullptr) << c.title;
        char* text = json_dumps(json, JSON_COMPACT | JSON_ENSURE_ASCII | JSON_ENCODE_ANY);
        EXPECT_STREQ(text, c.json) << c.title;
        // The dumped text is a heap block owned by the caller, and the converter's result is a
        // reference the caller must release, so both are given back here.
        free(text);
        json_decref(json);
    }
}

TEST_F(PlatformBridge, JsonToValues) {
    Value received;
    // The values are checked after a full trip through the receiver, so parsing, lookup and
    // conversion are covered together.
    NDKHelper::addSelector("G", "in", [&](engine::Node*, const Value& v) { received = v; }, nullptr);
    deliver("in",
            "{\"big\":4294967298,\"neg\":-4294967297,\"max\":2147483648,\"r\":2.5,\"t\":true,\"f\":false,"
            "\"n\":null,\"s\":\"\\u00e9\\ud83d\\ude00\",\"l\":[1,\"a\",[]],\"o\":{\"k\":{}}}");
    const ValueMap& map = received.asValueMap();
    ASSERT_EQ(received.getType(), Value::Type::MAP);
    // Integers are cut to 32 bits, not clamped: 4294967298 is 2^32 + 2 and becomes 2, while
    // -4294967297 is -(2^32 + 1) and becomes -1.
    EXPECT_EQ(map.at("big"), Value(2));                    // low 32 bits
    EXPECT_EQ(map.at("neg"), Value(-1));
    // 2147483648 has only the top bit of 32 set, which reads as the smallest int. It is written as
    // a subtraction because the literal 2147483648 does not fit in an int.
    EXPECT_EQ(map.at("max"), Value(-2147483647 - 1));
    EXPECT_EQ(map.at("r"), Value(2.5));
    EXPECT_EQ(map.at("t"), Value(true));
    EXPECT_EQ(map.at("f"), Value(false));
    EXPECT_TRUE(map.at("n").isNull());
    EXPECT_EQ(map.at("s"), Value("\xC3\xA9\xF0\x9F\x98\x80"));  // standard UTF-8
    EXPECT_EQ(map.at("l"), Value(ValueVector{Value(1), Value("a"), Value(ValueVector{})}));
    EXPECT_EQ(map.at("o"), Value(ValueMap{{"k", Value(ValueMap{})}}));

    // Absent parameters and JSON null both give the null value; a bare number passes through.
    received = Value("unset");
    deliver("in");
    EXPECT_TRUE(received.isNull());
    // The marker is replaced only if the callback runs, so a null afterwards cannot be left over
    // from the previous delivery.
    received = Value("unset");
    deliver("in", "null");
    EXPECT_TRUE(received.isNull());
    deliver("in", "12");
    EXPECT_EQ(received, Value(12));
    EXPECT_TRUE(NDKHelper::getValueFromJson(nullptr).isNull());
}

// ---- sending ----

TEST_F(PlatformBridge, SentTextIsCompactAsciiJson) {
    ValueMap params;
    params["f"] = Value(0.5f);
    params["i"] = Value(3);
    params["s"] = Value("caf\xC3\xA9 / \xF0\x9F\x8E\xB2");
    params["l"] = Value(ValueVector{Value(1.5), Value(false)});
    sendMessageWithParams("myMessage", Value(params));
    sendMessageWithParams("bare", Value());
    // A value without a JSON form is treated like a null one: the message still goes out, but
    // without the parameters member.
    sendMessageWithParams("onlyFloat", Value(2.0f));
    sendMessageWithParams("", Value(params));
    // A name that starts with a zero byte counts as empty, and an empty name sends nothing. That
    // is why these five calls produce three messages.
    sendMessageWithParams(std::string("\0x", 2), Value());
    EXPECT_THAT(host->bridgeMessages(),
                ::testing::ElementsAre("{\"calling_method_name\":\"myMessage\",\"calling_method_params\":"
                                       "{\"i\":3,\"l\":[1.5,false],\"s\":\"caf\\u00E9 / \\uD83C\\uDFB2\"}}",
                                       "{\"calling_method_name\":\"bare\"}",
                                       "{\"calling_method_name\":\"onlyFloat\"}"));
    // Every message is one call of the host's receiver, looked up each time.
    const auto calls = host->callsTo("ReceiveCppMessage");
    ASSERT_EQ(calls.size(), 3u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.classPath, "com/kovira/ndkwrapper/AndroidNDKHelper");
        EXPECT_EQ(call.signature, "(Ljava/lang/String;)V");
    }
}

TEST_F(PlatformBridge, WithoutAReceiverMessagesAreDropped) {
    // Dropping the old host first ends the fixture's hold on it before the next one is built; a
    // plain assignment would construct the new host while the old one is still held.
    host.reset();
    host = std::make_unique<harness::FakeHost>(false);
    sendMessageWithParams("lost", Value(ValueMap{{"a", Value(1)}}));
    EXPECT_TRUE(host->bridgeMessages().empty());
    // A receiver that appears later gets the next message: nothing was cached.
    std::vector<std::string> lateTexts;
    host->on(harness::FakeHost::kBridgeClass, harness::FakeHost::kBridgeMethod, harness::FakeHost::kBridgeSignature,
             [&lateTexts](const ValueVector& args) {
                 lateTexts.push_back(args.at(0).asString());
                 return Value();
             });
    sendMessageWithParams("found", Value());
    // Only "found" arrives, so the earlier message was discarded and not queued for a later
    // receiver.
    EXPECT_EQ(lateTexts, (std::vector<std::string>{"{\"calling_method_name\":\"found\"}"}));
}

// ---- the instant action ----

TEST_F(PlatformBridge, CallFuncNVCallsWithItsTargetAndValue) {
    engine::Node* node = engine::Node::create();
    std::vector<std::pair<engine::Node*, Value>> calls;
    CallFuncNV* action = CallFuncNV::create([&](engine::Node* target, const Value& v) { calls.emplace_back(target, v); });
    action->setValue(Value("payload"));
    // The copy is taken after setValue and before runAction, so it carries the callback and the
    // value but no target.
    CallFuncNV* copy = action->clone();
    node->runAction(action);
    action->step(0);
    EXPECT_TRUE(action->isDone());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, node);
    EXPECT_EQ(calls[0].second, Value("payload"));
    copy->execute();  // not started: no target
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].first, nullptr);
    EXPECT_EQ(calls[1].second, Value("payload"));
    // An empty callback finishes like any other and calls nothing.
    CallFuncNV* empty = CallFuncNV::create(nullptr);
    node->runAction(empty);
    empty->step(0);
    EXPECT_TRUE(empty->isDone());
    // Calling execute directly as well shows that the empty callback is tolerated on this path
    // too; the count stays at the two earlier calls.
    empty->execute();
    EXPECT_EQ(calls.size(), 2u);
}
