#pragma once
// Small text helpers shared by the test natives.

#include "engine/services/JavaCall.h"

#include <jni.h>

#include <string>

namespace jnitest {

inline std::string text(JNIEnv* env, jstring s) { return engine::JavaCall::jstringToUtf8(env, s); }

// Lower-case hex of the bytes, so the Java side can compare exact UTF-8.
inline std::string toHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace jnitest
