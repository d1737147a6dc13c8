// Test-only native methods of com.kovira.testhost.Natives: each drives the engine's
// Java-call layer inside the real JVM that loaded the library.

#include "NativeText.h"
#include "engine/services/JavaCall.h"

#include <jni.h>

#include <string>
#include <thread>

using engine::JavaCall;

namespace {

using jnitest::text;
using jnitest::toHex;

// Turns each pair of digits into one byte, so "c3a9" gives two bytes. The loop needs a full pair,
// so an odd last digit is dropped ("abc" gives the single byte ab) and empty text gives an empty
// string. The input must be hex digits: std::stoi throws when a pair does not start with a number.
std::string fromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        // Values from 128 to 255 keep their bit pattern in the char, which is what the bytes of
        // non-ASCII UTF-8 need.
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return out;
}

} // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_kovira_testhost_Natives_hasJavaVM(JNIEnv*, jclass) {
    return JavaCall::getJavaVM() != nullptr ? JNI_TRUE : JNI_FALSE;
}

// Looks the method up without calling it. The three converted strings are temporaries that live
// until the end of the whole call expression, so their c_str() pointers stay valid during the
// lookup; the other natives here rely on the same rule.
JNIEXPORT jboolean JNICALL Java_com_kovira_testhost_Natives_methodExists(JNIEnv* env, jclass, jstring cls,
                                                                         jstring method, jstring sig) {
    engine::JavaMethodInfo info;
    const bool found =
        JavaCall::getStaticMethodInfo(info, text(env, cls).c_str(), text(env, method).c_str(), text(env, sig).c_str());
    // The class reference is checked by itself instead of through "found", so it is also released
    // when the class was resolved but the method was not.
    if (info.classID) info.env->DeleteLocalRef(info.classID);
    return found ? JNI_TRUE : JNI_FALSE;
}

// The signature must describe a static method that takes one String and returns void, because the
// argument list is fixed here while the signature comes from Java.
JNIEXPORT void JNICALL Java_com_kovira_testhost_Natives_callVoidWithText(JNIEnv* env, jclass, jstring cls,
                                                                         jstring method, jstring sig, jstring arg) {
    JavaCall::callStaticVoid(text(env, cls).c_str(), text(env, method).c_str(), text(env, sig).c_str(),
                             text(env, arg));
}

JNIEXPORT jboolean JNICALL Java_com_kovira_testhost_Natives_callBool(JNIEnv* env, jclass, jstring cls, jstring method,
                                                                     jstring sig) {
    return JavaCall::callStaticBool(text(env, cls).c_str(), text(env, method).c_str(), text(env, sig).c_str())
               ? JNI_TRUE
               : JNI_FALSE;
}

// Expects a signature such as "(II)I". The casts hand the call layer plain int arguments whatever
// type the platform's jint is.
JNIEXPORT jint JNICALL Java_com_kovira_testhost_Natives_callIntWithInts(JNIEnv* env, jclass, jstring cls,
                                                                        jstring method, jstring sig, jint a, jint b) {
    return JavaCall::callStaticInt(text(env, cls).c_str(), text(env, method).c_str(), text(env, sig).c_str(),
                                   static_cast<int>(a), static_cast<int>(b));
}

// The same two int arguments as callIntWithInts, but the signature must return a double, as
// "(II)D" does.
JNIEXPORT jdouble JNICALL Java_com_kovira_testhost_Natives_callDoubleWithInts(JNIEnv* env, jclass, jstring cls,
                                                                              jstring method, jstring sig, jint a,
                                                                              jint b) {
    return JavaCall::callStaticDouble(text(env, cls).c_str(), text(env, method).c_str(), text(env, sig).c_str(),
                                      static_cast<int>(a), static_cast<int>(b));
}

// Text crosses the boundary four times: from Java to UTF-8, into the called method, back as UTF-8,
// and out as a new Java string. A conversion error in either direction therefore shows in the
// result.
JNIEXPORT jstring JNICALL Java_com_kovira_testhost_Natives_callStringWithText(JNIEnv* env, jclass, jstring cls,
                                                                              jstring method, jstring sig,
                                                                              jstring arg) {
    const std::string result = JavaCall::callStaticString(text(env, cls).c_str(), text(env, method).c_str(),
                                                          text(env, sig).c_str(), text(env, arg));
    return JavaCall::utf8ToJstring(env, result);
}

JNIEXPORT jstring JNICALL Java_com_kovira_testhost_Natives_callString(JNIEnv* env, jclass, jstring cls,
                                                                      jstring method, jstring sig) {
    const std::string result =
        JavaCall::callStaticString(text(env, cls).c_str(), text(env, method).c_str(), text(env, sig).c_str());
    return JavaCall::utf8ToJstring(env, result);
}

// The answer is plain ASCII, so the way back cannot hide or repair a mistake made while reading
// the string. An e with an acute accent should answer "c3a9".
JNIEXPORT jstring JNICALL Java_com_kovira_testhost_Natives_utf8Hex(JNIEnv* env, jclass, jstring s) {
    return JavaCall::utf8ToJstring(env, toHex(text(env, s)));
}

// The opposite check to utf8Hex: the bytes are built natively from ASCII digits, so only the
// conversion to a Java string is under test.
JNIEXPORT jstring JNICALL Java_com_kovira_testhost_Natives_fromUtf8Hex(JNIEnv* env, jclass, jstring hex) {
    return JavaCall::utf8ToJstring(env, fromHex(text(env, hex)));
}

// The four bytes are U+1F600, which Java holds as a surrogate pair and JNI's modified UTF-8 would
// write as six bytes. The hex answer shows which form came back.
JNIEXPORT jstring JNICALL Java_com_kovira_testhost_Natives_echoNativeText(JNIEnv* env, jclass) {
    const std::string result = JavaCall::callStaticString("com/kovira/testhost/Echo", "echo",
                                                          "(Ljava/lang/String;)Ljava/lang/String;",
                                                          std::string("\xf0\x9f\x98\x80"));
    return JavaCall::utf8ToJstring(env, toHex(result));
}

JNIEXPORT jstring JNICALL Java_com_kovira_testhost_Natives_callFromNewThread(JNIEnv* env, jclass, jstring cls,
                                                                             jstring method, jstring sig,
                                                                             jstring tag) {
    // Converted before the thread starts, because the JNIEnv and the jstring references belong to
    // the calling thread and must not be used on another.
    const std::string c = text(env, cls), m = text(env, method), s = text(env, sig), t = text(env, tag);
    // Written by the worker and read only after join(), which orders the two, so no lock is
    // needed.
    std::string outcome = "not run";
    std::thread worker([&] {
        JNIEnv* first = JavaCall::getEnv();
        JavaCall::callStaticVoid(c.c_str(), m.c_str(), s.c_str(), t);
        // An attached thread keeps one JNIEnv, so a different pointer here means the first call
        // detached the thread and this one attached it again.
        JNIEnv* second = JavaCall::getEnv();
        JavaCall::callStaticVoid(c.c_str(), m.c_str(), s.c_str(), t);
        if (!first) {
            outcome = "the thread could not be attached";
        } else if (first != second) {
            outcome = "the thread was attached twice";
        } else {
            outcome = "ok";
        }
    });
    worker.join();  // the worker detached itself when it ended
    return JavaCall::utf8ToJstring(env, outcome);
}

// Many calls inside one native frame (from Java, or from an attached native thread,
// which never returns to Java and so never gets its local references freed for it).
static int manyCalls(int count) {
    int correct = 0;
    for (int i = 0; i < count; ++i) {
        // Each call sends a different text, so an answer left from an earlier call cannot match.
        // For i = 12 the expected reply is "12" followed by the four emoji bytes.
        const std::string n = std::to_string(i);
        if (JavaCall::callStaticString("com/kovira/testhost/Echo", "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                       n) == n + "\xf0\x9f\x98\x80") {
            ++correct;
        }
    }
    return correct;
}

// Answers how many replies were right, so the caller compares the result with count; a count of
// zero or less makes no calls and answers 0.
JNIEXPORT jint JNICALL Java_com_kovira_testhost_Natives_manyCalls(JNIEnv*, jclass, jint count, jboolean onNewThread) {
    if (!onNewThread) return manyCalls(count);
    int correct = 0;
    std::thread worker([&] { correct = manyCalls(count); });
    worker.join();
    return correct;
}

} // extern "C"
