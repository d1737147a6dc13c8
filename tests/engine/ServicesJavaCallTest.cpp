// The Java-call layer without a JVM: lookups and calls go to the host registry; the
// fake host sees every call.

#include "tests/support/FakeHost.h"

#include "engine/input/Input.h"
#include "engine/services/JavaCall.h"
#include "engine/services/ServicesReset.h"

#include <gtest/gtest.h>

#include <thread>

using engine::HostRegistry;
using engine::JavaCall;
using engine::Value;
using engine::ValueVector;
using harness::FakeHost;

namespace {

// Registers answers on a FakeHost by class path, method and signature, makes static calls through
// JavaCall, and compares both the returned value and the host's record of the call. Answers are
// Value objects that the typed calls convert to their C++ result. A host serves calls only while
// its local variable exists, so scope decides what a lookup can find. Messages delivered from the
// host take another route: they are queued until dispatchQueued runs them.
const char* const kUtils = "com/kovira/lib/KvUtils";

class JavaCallTest : public ::testing::Test {
protected:
    void SetUp() override { engine::resetServicesForTests(); }
    void TearDown() override { engine::resetServicesForTests(); }
};

TEST_F(JavaCallTest, WithoutAnyHostEveryCallGivesTheNoHostAnswer) {
    // The answers below hold only without a JVM, so the test stops here if there is one.
    ASSERT_EQ(JavaCall::getJavaVM(), nullptr);
    engine::JavaMethodInfo info;
    EXPECT_FALSE(JavaCall::getStaticMethodInfo(info, kUtils, "isOnline", "()Z"));
    EXPECT_FALSE(JavaCall::callStaticBool(kUtils, "isOnline", "()Z"));
    EXPECT_EQ(JavaCall::callStaticInt(kUtils, "count", "()I"), 0);
    EXPECT_EQ(JavaCall::callStaticDouble(kUtils, "ratio", "()D"), 0.0);
    EXPECT_EQ(JavaCall::callStaticString(kUtils, "name", "()Ljava/lang/String;"), "");
    // Has no result to check; it only has to return normally with no host to take the call.
    JavaCall::callStaticVoid(kUtils, "doIt", "(Ljava/lang/String;)V", std::string("x"));
    EXPECT_EQ(JavaCall::getEnv(), nullptr);
    EXPECT_EQ(JavaCall::utf8ToJstring("text"), nullptr);
    EXPECT_EQ(JavaCall::jstringToUtf8(nullptr), "");
}

TEST_F(JavaCallTest, LookupMatchesClassMethodAndSignatureExactly) {
    FakeHost host;
    host.answer(kUtils, "isOnline", "()Z", Value(true));
    engine::JavaMethodInfo info;
    struct Case {
        const char* cls;
        const char* method;
        const char* sig;
        bool found;
    };
    // Each row that must fail changes one thing: the return type, the letter case of the method,
    // the class, or dots in place of slashes. The last row needs no answer call, since FakeHost
    // registers the bridge itself.
    const Case cases[] = {
        {kUtils, "isOnline", "()Z", true},
        {kUtils, "isOnline", "()V", false},
        {kUtils, "isonline", "()Z", false},
        {"com/kovira/lib/KvAdsManager", "isOnline", "()Z", false},
        {"com.kovira.lib.KvUtils", "isOnline", "()Z", false},
        {FakeHost::kBridgeClass, FakeHost::kBridgeMethod, FakeHost::kBridgeSignature, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JavaCall::getStaticMethodInfo(info, c.cls, c.method, c.sig), c.found)
            << c.cls << " " << c.method << c.sig;
        // Even a successful lookup leaves env null, because the match comes from the registry and
        // not from a JVM. A found method therefore does not mean that JNI calls can be made
        // through info.
        EXPECT_EQ(info.env, nullptr);
    }
    // A null class name counts as not found.
    EXPECT_FALSE(JavaCall::getStaticMethodInfo(info, nullptr, "isOnline", "()Z"));
}

TEST_F(JavaCallTest, TypedCallsPassArgumentsAndConvertAnswers) {
    FakeHost host;
    host.answer(kUtils, "isOnline", "()Z", Value(true));
    host.answer(kUtils, "getVersionCode", "()I", Value(42));
    host.answer(kUtils, "getRatio", "()D", Value(0.25));
    // The handler joins the text and the sum of the two integers: 2 and 3 give \":5\" at the end.
    // The four-byte UTF-8 character in the argument has to pass through in both directions
    // unchanged.
    host.on(kUtils, "greet", "(Ljava/lang/String;II)Ljava/lang/String;", [](const ValueVector& args) {
        return Value(args.at(0).asString() + ":" + std::to_string(args.at(1).asInt() + args.at(2).asInt()));
    });
    EXPECT_TRUE(JavaCall::callStaticBool(kUtils, "isOnline", "()Z"));
    EXPECT_EQ(JavaCall::callStaticInt(kUtils, "getVersionCode", "()I"), 42);
    EXPECT_EQ(JavaCall::callStaticDouble(kUtils, "getRatio", "()D"), 0.25);
    EXPECT_EQ(JavaCall::callStaticString(kUtils, "greet", "(Ljava/lang/String;II)Ljava/lang/String;",
                                         "hi \xf0\x9f\x98\x80", 2, 3),
              "hi \xf0\x9f\x98\x80:5");

    const auto greets = host.callsTo("greet");
    // Stops the test before the element is accessed if the call was not recorded exactly once.
    ASSERT_EQ(greets.size(), 1u);
    EXPECT_EQ(greets[0].classPath, kUtils);
    EXPECT_EQ(greets[0].signature, "(Ljava/lang/String;II)Ljava/lang/String;");
    EXPECT_EQ(greets[0].args, (ValueVector{Value("hi \xf0\x9f\x98\x80"), Value(2), Value(3)}));
    EXPECT_TRUE(greets[0].found);
}

TEST_F(JavaCallTest, TheFakeHostRecordsUnansweredCallsAndBridgeMessages) {
    FakeHost host;
    JavaCall::callStaticVoid(FakeHost::kBridgeClass, FakeHost::kBridgeMethod, FakeHost::kBridgeSignature,
                             std::string("{\"calling_method_name\":\"hideBanner\"}"));
    // Nothing was registered for this method, so the caller gets false, yet the call is still
    // recorded, with found set to false.
    EXPECT_FALSE(JavaCall::callStaticBool("com/kovira/lib/KvFacebook", "isLoggedIn", "()Z"));
    EXPECT_EQ(host.bridgeMessages(), std::vector<std::string>{"{\"calling_method_name\":\"hideBanner\"}"});
    const auto calls = host.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].found);
    EXPECT_EQ(calls[1].method, "isLoggedIn");
    EXPECT_FALSE(calls[1].found);
    host.clearRecords();
    EXPECT_TRUE(host.calls().empty());
    EXPECT_TRUE(host.bridgeMessages().empty());
}

TEST_F(JavaCallTest, WithoutTheBridgeMessagesGoNowhereAndTheHostIsGoneAfterwards) {
    {
        // Passing false leaves the bridge method unregistered. The call is still counted, but no
        // bridge message is kept.
        FakeHost host(false);
        JavaCall::callStaticVoid(FakeHost::kBridgeClass, FakeHost::kBridgeMethod, FakeHost::kBridgeSignature,
                                 std::string("{}"));
        EXPECT_TRUE(host.bridgeMessages().empty());
        EXPECT_EQ(host.countCalls(FakeHost::kBridgeMethod), 1);
        // Registered so that the false result after the block can only come from the host being
        // gone, not from a missing answer.
        host.answer(kUtils, "isOnline", "()Z", Value(true));
    }
    EXPECT_FALSE(JavaCall::callStaticBool(kUtils, "isOnline", "()Z"));
}

TEST_F(JavaCallTest, HandlersMayCallBackIntoTheRegistryAndCallsMayComeFromOtherThreads) {
    FakeHost host;
    host.answer(kUtils, "inner", "()I", Value(7));
    // The handler calls the registry again while its own call is in progress, so the registry must
    // not hold a plain lock around a handler, or this would deadlock. The result is 7 + 1.
    host.on(kUtils, "outer", "()I", [](const ValueVector&) {
        return Value(JavaCall::callStaticInt(kUtils, "inner", "()I") + 1);
    });
    EXPECT_EQ(JavaCall::callStaticInt(kUtils, "outer", "()I"), 8);
    int fromThread = 0;
    std::thread worker([&] { fromThread = JavaCall::callStaticInt(kUtils, "outer", "()I"); });
    // The join makes the worker's write to fromThread visible before it is read.
    worker.join();
    EXPECT_EQ(fromThread, 8);
    // One inner call comes from each outer call, the first on this thread and the second on the
    // worker.
    EXPECT_EQ(host.countCalls("inner"), 2);
}

TEST_F(JavaCallTest, DeliveredHostMessagesWaitForTheEngineThread) {
    FakeHost host;
    std::vector<std::string> order;
    // The message is only queued here, so the line pushed next comes first in the order.
    host.deliver([&] { order.push_back("message"); });
    order.push_back("before the frame");
    engine::input::dispatchQueued();  // frame step 1
    EXPECT_EQ(order, (std::vector<std::string>{"before the frame", "message"}));
}

TEST_F(JavaCallTest, ValuesOfOtherKindsConvertLikeValues) {
    FakeHost host;
    // The answers are strings on purpose: \"true\" must convert to a bool and \"12\" to an int.
    host.answer(kUtils, "flag", "()Z", Value("true"));
    host.answer(kUtils, "number", "()I", Value("12"));
    // Registered without a value: the method is found, and its string result is empty.
    host.answer(kUtils, "nothing", "()Ljava/lang/String;");
    host.on(kUtils, "echoLong", "(J)J", [](const ValueVector& args) { return args.at(0); });
    EXPECT_TRUE(JavaCall::callStaticBool(kUtils, "flag", "()Z"));
    EXPECT_EQ(JavaCall::callStaticInt(kUtils, "number", "()I"), 12);
    EXPECT_EQ(JavaCall::callStaticString(kUtils, "nothing", "()Ljava/lang/String;"), "");
    Value result;
    // The number is 2^53 + 1, the first whole number a double cannot hold. Getting all its digits
    // back shows that a long does not pass through a double on the way; 'J' repeats the return
    // type from the signature.
    EXPECT_TRUE(JavaCall::call(kUtils, "echoLong", "(J)J", ValueVector{Value("9007199254740993")}, 'J', result));
    EXPECT_EQ(result.asString(), "9007199254740993");
}

} // namespace
