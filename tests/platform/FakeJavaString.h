#pragma once
// A JNIEnv that serves Java strings, for handing the host bridge's receiver a message as
// the Java side would: as the string's UTF-16 code units, lone surrogates and all.
// Header only, so the fuzz target shares it without the platform tests' harness.

#include "platform/NDKHelper.h"

#include <jni.h>

#include <cstring>
#include <string>

namespace fake_jni {

// A Java string: the fake JNIEnv below serves its characters.
struct JavaString {
    std::u16string chars;
};

inline jsize JNICALL stringLength(JNIEnv*, jstring text) {
    return static_cast<jsize>(reinterpret_cast<JavaString*>(text)->chars.size());
}
inline const jchar* JNICALL stringChars(JNIEnv*, jstring text, jboolean* isCopy) {
    if (isCopy) *isCopy = JNI_FALSE;
    return reinterpret_cast<const jchar*>(reinterpret_cast<JavaString*>(text)->chars.data());
}
inline void JNICALL releaseStringChars(JNIEnv*, jstring, const jchar*) {}
inline jboolean JNICALL exceptionCheck(JNIEnv*) { return JNI_FALSE; }
inline void JNICALL exceptionClear(JNIEnv*) {}

// Calls the receiver with `chars` as its Java string.
inline void deliverToReceiver(std::u16string chars) {
    static JNINativeInterface_ table = [] {
        JNINativeInterface_ t;
        std::memset(&t, 0, sizeof t);
        t.GetStringLength = stringLength;
        t.GetStringChars = stringChars;
        t.ReleaseStringChars = releaseStringChars;
        t.ExceptionCheck = exceptionCheck;
        t.ExceptionClear = exceptionClear;
        return t;
    }();
    JNIEnv env;
    env.functions = &table;
    JavaString text{std::move(chars)};
    Java_com_kovira_ndkwrapper_AndroidNDKHelper_CPPNativeCallHandler(&env, nullptr, reinterpret_cast<jstring>(&text));
}

} // namespace fake_jni
