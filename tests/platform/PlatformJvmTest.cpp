// Opt-in check against a real JVM (set PLATFORM_JVM_TEST=1; needs javac and libjvm):
// tiny host classes prove that the class paths, method names and JNI signatures the
// library uses resolve, and that text crosses the boundary as standard UTF-8 both ways.
// A JVM cannot be created twice in a process, so this is one test; it detaches the
// engine from the JVM at the end so later tests use the in-process host again.
#include "PlatformTestSupport.h"

#include "engine/services/JavaCall.h"
#include "platform/KvPlatform.h"
#include "platform/NDKHelper.h"

#include <dlfcn.h>
#include <jni.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace {

const char* const kSources[][2] = {
    {"com/kovira/ndkwrapper/AndroidNDKHelper.java",
     "package com.kovira.ndkwrapper;\n"
     "public class AndroidNDKHelper {\n"
     "  public static String last;\n"
     "  public static void ReceiveCppMessage(String json) { last = json; }\n"
     "  public static native void CPPNativeCallHandler(String json);\n"
     "  public static void deliver(String json) { CPPNativeCallHandler(json); }\n"
     "}\n"},
    {"com/kovira/lib/KvUtils.java",
     "package com.kovira.lib;\n"
     "public class KvUtils {\n"
     "  public static boolean isRewardAdReady() { return true; }\n"
     "  public static String getCountryCode() { return \"VN\"; }\n"
     "}\n"},
    {"com/kovira/lib/KvFireBase.java",
     "package com.kovira.lib;\n"
     "public class KvFireBase {\n"
     "  public static boolean fetched;\n"
     "  public static double getDouble(String key) { return key.equals(\"k\\u00e9\") ? 2.5 : -1; }\n"
     "  public static String getString(String key) { return key + \"\\ud83d\\ude00\"; }\n"
     "  public static void fetchAndActivate() { fetched = true; }\n"
     "}\n"},
    {"com/kovira/lib/KvNotification.java",
     "package com.kovira.lib;\n"
     "public class KvNotification {\n"
     "  public static String last;\n"
     "  public static void showNotification(String m, int d, int id) { last = m + \"|\" + d + \"|\" + id; }\n"
     "}\n"},
    {"com/kovira/lib/KvConfig.java",
     "package com.kovira.lib;\n"
     "public class KvConfig {\n"
     "  public static native String getKey();\n"
     "  public static boolean keyIsNull() { return getKey() == null; }\n"
     "}\n"},
};

// Reads the field through plain JNI instead of the platform calls, so what the Java side stored is
// checked independently of the code that sent it. The class must already be on the JVM's class
// path and the field must be a static String.
std::string staticString(JNIEnv* env, const char* cls, const char* field) {
    jclass c = env->FindClass(cls);
    jfieldID f = env->GetStaticFieldID(c, field, "Ljava/lang/String;");
    auto text = static_cast<jstring>(env->GetStaticObjectField(c, f));
    std::string out = engine::JavaCall::jstringToUtf8(env, text);
    env->DeleteLocalRef(c);
    return out;
}

class PlatformJvm : public platform_test::PlatformTest {};

} // namespace

TEST_F(PlatformJvm, NamesAndSignaturesResolveInARealJvm) {
    // The skip comes before any file, library or JVM is touched, so an ordinary run needs no JDK.
    if (!std::getenv("PLATFORM_JVM_TEST")) GTEST_SKIP() << "set PLATFORM_JVM_TEST=1 to run against a real JVM";
    const char* home = std::getenv("JAVA_HOME");
    const std::string javaHome = home ? home : "/usr/lib/jvm/java-17-openjdk-amd64";

    platform_test::TempDir dir;
    std::string files;
    for (const auto& source : kSources) {
        const std::string path = dir.path() + source[0];
        const std::string folder = path.substr(0, path.rfind('/'));
        ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
        // The stream is a temporary, so it is closed and flushed at the end of this statement,
        // before javac reads the file.
        std::ofstream(path) << source[1];
        files += " '" + path + "'";
    }
    // One javac run compiles all sources. The class files go below the same root, which is then
    // the only class path entry.
    ASSERT_EQ(std::system(("javac -d '" + dir.path() + "'" + files).c_str()), 0);

    // Loading libjvm at run time keeps the test binary free of a link dependency on a JDK.
    void* jvm = dlopen((javaHome + "/lib/server/libjvm.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(jvm, nullptr) << dlerror();
    using CreateVm = jint (*)(JavaVM**, void**, void*);
    auto create = reinterpret_cast<CreateVm>(dlsym(jvm, "JNI_CreateJavaVM"));
    ASSERT_NE(create, nullptr);
    std::string classPath = "-Djava.class.path=" + dir.path();
    JavaVMOption options[2];
    // The option holds a bare pointer into classPath, so that string must stay alive and unchanged
    // until the create call returns.
    options[0].optionString = &classPath[0];
    options[1].optionString = const_cast<char*>("-Xrs");  // leave the process's signals alone
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    // An option the JVM does not know makes creation fail instead of being dropped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    // Creation also attaches the calling thread. The env it returns belongs to this thread, so
    // every later use stays in this function's thread.
    ASSERT_EQ(create(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);

    // The exported natives, bound as the host's System.loadLibrary would bind them.
    JNINativeMethod receiver = {const_cast<char*>("CPPNativeCallHandler"), const_cast<char*>("(Ljava/lang/String;)V"),
                                reinterpret_cast<void*>(&Java_com_kovira_ndkwrapper_AndroidNDKHelper_CPPNativeCallHandler)};
    jclass helper = env->FindClass("com/kovira/ndkwrapper/AndroidNDKHelper");
    // The natives live in the test binary, which Java never loads, so they are bound by hand.
    // Registration itself is a check: it fails unless the class declares a native method with
    // exactly this name and signature.
    ASSERT_EQ(env->RegisterNatives(helper, &receiver, 1), 0);
    JNINativeMethod getKey = {const_cast<char*>("getKey"), const_cast<char*>("()Ljava/lang/String;"),
                              reinterpret_cast<void*>(&Java_com_kovira_lib_KvConfig_getKey)};
    jclass config = env->FindClass("com/kovira/lib/KvConfig");
    ASSERT_EQ(env->RegisterNatives(config, &getKey, 1), 0);

    // This must come before the first platform call, since from here on those calls reach the Java
    // classes compiled above.
    engine::JavaCall::setJavaVM(vm);

    // Native -> host: the bridge message as the Java side receives it.
    sendMessageWithParams("hello", engine::Value(engine::ValueMap{{"s", engine::Value("\xC3\xA9\xF0\x9F\x98\x80")}}));
    EXPECT_EQ(staticString(env, "com/kovira/ndkwrapper/AndroidNDKHelper", "last"),
              "{\"calling_method_name\":\"hello\",\"calling_method_params\":{\"s\":\"\\u00E9\\uD83D\\uDE00\"}}");

    // Host -> native, with a character beyond the basic plane in raw form.
    engine::Value received;
    // The lambda writes to a local by reference. The value is compared right after the Java call,
    // with no engine step between, so the selector has to run before that call returns.
    NDKHelper::addSelector("T", "fromJava", [&](engine::Node*, const engine::Value& v) { received = v; }, nullptr);
    jmethodID deliver = env->GetStaticMethodID(helper, "deliver", "(Ljava/lang/String;)V");
    const std::string message = "{\"calling_method_name\":\"fromJava\",\"calling_method_params\":\"x\xF0\x9F\x98\x80\"}";
    // JNI's NewStringUTF expects modified UTF-8, which has no four-byte form for this character,
    // so the conversion helper is used instead.
    jstring text = engine::JavaCall::utf8ToJstring(env, message);
    env->CallStaticVoidMethod(helper, deliver, text);
    env->DeleteLocalRef(text);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(received, engine::Value("x\xF0\x9F\x98\x80"));

    // Direct calls.
    KvPlatform* platform = KvPlatform::getInstance();
    EXPECT_TRUE(platform->isRewardAdReady());
    EXPECT_EQ(platform->getCountryCode(), "VN");
    // The Java method answers 2.5 only if the key arrives as exactly k and U+00E9. A wrongly
    // converted key would show up as -1.
    EXPECT_EQ(platform->fbremote_getDouble("k\xC3\xA9"), 2.5);
    // Java appends the character as two UTF-16 units, and they must come back as one four-byte
    // UTF-8 sequence, not as two encoded surrogates.
    EXPECT_EQ(platform->fbremote_getString("a"), "a\xF0\x9F\x98\x80");
    EXPECT_FALSE(platform->fbremote_isLoadedSuccess());  // missing: the no-host answer
    // A failed method lookup leaves a Java exception pending, and most JNI calls are not allowed
    // while one is. This proves the fallback cleared it before the calls below.
    EXPECT_FALSE(env->ExceptionCheck());
    platform->fbremote_fetchAndActive();
    platform->showNotification("Back \xF0\x9F\x8E\x81", 3600, 7);
    EXPECT_EQ(staticString(env, "com/kovira/lib/KvNotification", "last"), "Back \xF0\x9F\x8E\x81|3600|7");
    jmethodID keyIsNull = env->GetStaticMethodID(config, "keyIsNull", "()Z");
    // The question is asked in Java because null and an empty string are different answers there.
    EXPECT_TRUE(env->CallStaticBooleanMethod(config, keyIsNull));

    env->DeleteLocalRef(helper);
    env->DeleteLocalRef(config);
    engine::JavaCall::setJavaVM(nullptr);  // later tests talk to the in-process host
}
