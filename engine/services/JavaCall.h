#pragma once
// Calls to static methods of the Java host, by class path ("com/kovira/lib/KvUtils"),
// method name and JNI signature ("(Ljava/lang/String;)Z").
//
// Inside a JVM (JNI_OnLoad stored the JavaVM) these are real JNI calls: the calling
// thread is attached when needed, Java exceptions are cleared and turn into the
// no-host answer, local references are released. Without a JVM every lookup goes to
// the in-process HostRegistry. A method that is found nowhere gives the no-host
// answers: false, 0, 0.0, "" or nothing.
//
// Text crosses the boundary as standard UTF-8 on the native side (characters beyond
// the basic plane included); the conversion goes through UTF-16, never through JNI's
// modified UTF-8.

#include "engine/base/Value.h"
#include "engine/services/HostRegistry.h"

#include <jni.h>

#include <string>
#include <utility>

namespace engine {

struct JavaMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // a local reference the caller deletes (JNI only)
    jmethodID methodID = nullptr;
};

class JavaCall {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's JNIEnv, attaching the thread when it is not yet attached
    // (it is detached again when the thread ends). nullptr without a JVM.
    static JNIEnv* getEnv();

    // True when the static method exists. With a JVM, fills `info` (the caller deletes
    // info.classID); with the host registry, env/classID/methodID stay null and the
    // typed calls below are the way to call it. No exception is left pending.
    static bool getStaticMethodInfo(JavaMethodInfo& info, const char* classPath, const char* method,
                                    const char* signature);

    // Typed calls. Arguments: std::string / const char* (Java String), int, bool,
    // float, double, long long (Java long). They must agree with the signature.
    template <typename... Args>
    static void callStaticVoid(const char* classPath, const char* method, const char* signature, Args&&... args) {
        ValueVector values;
        packAll(values, std::forward<Args>(args)...);
        Value ignored;
        call(classPath, method, signature, values, 'V', ignored);
    }
    template <typename... Args>
    static bool callStaticBool(const char* classPath, const char* method, const char* signature, Args&&... args) {
        ValueVector values;
        packAll(values, std::forward<Args>(args)...);
        Value result;
        return call(classPath, method, signature, values, 'Z', result) && result.asBool();
    }
    template <typename... Args>
    static int callStaticInt(const char* classPath, const char* method, const char* signature, Args&&... args) {
        ValueVector values;
        packAll(values, std::forward<Args>(args)...);
        Value result;
        return call(classPath, method, signature, values, 'I', result) ? result.asInt() : 0;
    }
    template <typename... Args>
    static double callStaticDouble(const char* classPath, const char* method, const char* signature,
                                   Args&&... args) {
        ValueVector values;
        packAll(values, std::forward<Args>(args)...);
        Value result;
        return call(classPath, method, signature, values, 'D', result) ? result.asDouble() : 0.0;
    }
    template <typename... Args>
    static std::string callStaticString(const char* classPath, const char* method, const char* signature,
                                        Args&&... args) {
        ValueVector values;
        packAll(values, std::forward<Args>(args)...);
        Value result;
        return call(classPath, method, signature, values, 'S', result) ? result.asString() : std::string();
    }

    // The general form behind the typed calls: `kind` is 'V', 'Z', 'I', 'J', 'F', 'D'
    // or 'S' (String). Answers false when the method was not found or threw.
    static bool call(const char* classPath, const char* method, const char* signature, const ValueVector& args,
                     char kind, Value& result);

    // Java String <-> standard UTF-8. A null jstring gives "".
    static std::string jstringToUtf8(JNIEnv* env, jstring text);
    static std::string jstringToUtf8(jstring text);
    // A new local reference; nullptr without a JVM.
    static jstring utf8ToJstring(JNIEnv* env, const std::string& text);
    static jstring utf8ToJstring(const std::string& text);

private:
    static void packAll(ValueVector&) {}
    template <typename First, typename... Rest>
    static void packAll(ValueVector& out, First&& first, Rest&&... rest) {
        out.push_back(pack(std::forward<First>(first)));
        packAll(out, std::forward<Rest>(rest)...);
    }
    static Value pack(const std::string& v) { return Value(v); }
    static Value pack(const char* v) { return Value(v); }
    static Value pack(int v) { return Value(v); }
    static Value pack(bool v) { return Value(v); }
    static Value pack(float v) { return Value(v); }
    static Value pack(double v) { return Value(v); }
    // Java long travels as its decimal text inside the Value (Value has no 64-bit kind).
    static Value pack(long long v) { return Value(std::to_string(v)); }
};

} // namespace engine
