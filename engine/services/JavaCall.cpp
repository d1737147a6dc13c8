/*
 * Carries static method calls either into a JVM through JNI or, while no VM is stored, to
 * HostRegistry. A JNI call obtains the thread's env, parses the signature, finds the class and
 * method, converts each Value to a jvalue, and converts the answer back. The VM pointer and the
 * cached class loader are shared by all threads; setJavaVM() must run before JNI calls can happen.
 * Each helper clears the Java exceptions it causes, because most JNI functions must not be called
 * while one is pending.
 */
#include "engine/services/JavaCall.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace engine {

namespace {

// Null selects the HostRegistry route in call() and getStaticMethodInfo(). It is atomic because
// any thread may read it while setJavaVM() stores a new value.
std::atomic<JavaVM*> g_vm{nullptr};

// The application's class loader, taken when the VM is set (on a Java thread): a
// native thread attached later only sees the system class loader through FindClass.
std::mutex g_loaderMutex;
// A global reference, since a local one would be valid only on the thread that made it and only
// until its native call returns. It is set together with g_loadClass under g_loaderMutex, so the
// two belong to each other.
jobject g_classLoader = nullptr;
jmethodID g_loadClass = nullptr;

// Detaches, at thread exit, a thread that getEnv() attached.
struct ThreadDetacher {
    // Stays null on threads that were already attached when getEnv() ran, such as Java's own
    // threads, which must not be detached here.
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadDetacher t_detacher;

// Answers whether an exception was pending. Callers use that as the failure test, because a JNI
// result obtained while an exception was thrown cannot be relied on.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

void cacheClassLoader(JNIEnv* env) {
    // Thread.currentThread().getContextClassLoader(), checking for an exception after
    // every step (all of these are core classes, so a failure only means "no loader").
    jclass threadClass = env->FindClass("java/lang/Thread");
    if (clearException(env) || !threadClass) return;
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    if (clearException(env) || !loaderClass) {
        env->DeleteLocalRef(threadClass);
        return;
    }
    // From here each failed step leaves null, which makes the later steps skip themselves. Control
    // therefore reaches the one cleanup block at the end whichever step failed.
    jmethodID currentThread = env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    if (clearException(env)) currentThread = nullptr;
    jmethodID getLoader =
        currentThread ? env->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
    if (clearException(env)) getLoader = nullptr;
    jmethodID loadClass =
        getLoader ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;") : nullptr;
    if (clearException(env)) loadClass = nullptr;
    jobject thread = loadClass ? env->CallStaticObjectMethod(threadClass, currentThread) : nullptr;
    if (clearException(env)) thread = nullptr;
    jobject loader = thread ? env->CallObjectMethod(thread, getLoader) : nullptr;
    if (clearException(env)) loader = nullptr;
    if (loader) {
        std::lock_guard<std::mutex> lock(g_loaderMutex);
        // A second setJavaVM() call replaces the loader; the old global reference has to be
        // deleted explicitly or the loader could never be collected.
        if (g_classLoader) env->DeleteGlobalRef(g_classLoader);
        g_classLoader = env->NewGlobalRef(loader);
        g_loadClass = loadClass;
        env->DeleteLocalRef(loader);
    }
    if (thread) env->DeleteLocalRef(thread);
    env->DeleteLocalRef(loaderClass);
    env->DeleteLocalRef(threadClass);
}

// A local reference to the class, or nullptr (no exception left pending).
jclass findClass(JNIEnv* env, const char* classPath) {
    jclass cls = env->FindClass(classPath);
    if (cls && !clearException(env)) return cls;
    // A failed FindClass leaves an exception pending, which must go before the loader is tried.
    clearException(env);
    jobject loader;
    jmethodID loadClass;
    {
        // Only the copy is made under the lock. loadClass runs Java code, which may take long or
        // call back into native code that needs the same lock.
        std::lock_guard<std::mutex> lock(g_loaderMutex);
        loader = g_classLoader;
        loadClass = g_loadClass;
    }
    if (!loader) return nullptr;
    // ClassLoader.loadClass expects dots where FindClass expects slashes: "java/lang/String"
    // becomes "java.lang.String".
    std::string dotted(classPath);
    for (char& c : dotted) {
        if (c == '/') c = '.';
    }
    jstring name = JavaCall::utf8ToJstring(env, dotted);
    jobject found = env->CallObjectMethod(loader, loadClass, name);
    env->DeleteLocalRef(name);
    if (clearException(env)) {
        if (found) env->DeleteLocalRef(found);
        return nullptr;
    }
    return static_cast<jclass>(found);
}

// Splits "(Ljava/lang/String;I)Z" into one type code per argument ('L' for a String,
// '[' for any array or other object) and the return code.
bool parseSignature(const char* signature, std::vector<char>& args, char& ret) {
    // For "([ILjava/lang/String;J)V" the codes are '[', 'L' and 'J', with 'V' as the return code.
    // An empty argument list "()V" gives no codes and still succeeds.
    args.clear();
    const char* p = signature;
    if (!p || *p != '(') return false;
    ++p;
    while (*p && *p != ')') {
        char code = *p;
        if (code == '[') {
            while (*p == '[') ++p;
            // An array of objects runs up to its ';', while an array of primitives has one letter
            // after the brackets. Either way the whole type, however many dimensions, yields a
            // single '['.
            if (*p == 'L') {
                while (*p && *p != ';') ++p;
            }
            if (!*p) return false;
            ++p;
            args.push_back('[');
            continue;
        }
        if (code == 'L') {
            const char* start = p;
            while (*p && *p != ';') ++p;
            if (!*p) return false;
            const bool isString = std::string(start, static_cast<size_t>(p - start + 1)) == "Ljava/lang/String;";
            args.push_back(isString ? 'L' : '[');
            ++p;
            continue;
        }
        // 'V' is missing from the list because void is valid only as a return type.
        if (std::string("ZBCSIJFD").find(code) == std::string::npos) return false;
        args.push_back(code);
        ++p;
    }
    if (*p != ')') return false;
    ++p;
    ret = *p;
    // The comparison covers the rest of the signature, so a String return followed by extra
    // characters is not taken for a String. An array return already starts with '['.
    if (ret == 'L' && std::string(p) != "Ljava/lang/String;") ret = '[';
    // A signature that stops after ')' has no return type and is refused.
    return ret != '\0';
}

// The class (a local reference the caller deletes) and the static method; false, with
// nothing left to delete, when either is missing.
bool findStaticMethod(JNIEnv* env, const char* classPath, const char* method, const char* signature, jclass& cls,
                      jmethodID& mid) {
    cls = findClass(env, classPath);
    if (!cls) return false;
    mid = env->GetStaticMethodID(cls, method, signature);
    if (clearException(env) || !mid) {
        env->DeleteLocalRef(cls);
        cls = nullptr;
        return false;
    }
    return true;
}

bool callJni(JNIEnv* env, const char* classPath, const char* method, const char* signature,
             const ValueVector& args, Value& result) {
    std::vector<char> types;
    char ret = 0;
    // The ...MethodA functions read one jvalue per parameter in the signature and are given no
    // length, so a shorter array would be read past its end. The count is checked before any class
    // lookup, when there is nothing to release yet.
    if (!parseSignature(signature, types, ret) || types.size() != args.size()) {
        log("JavaCall: %s.%s%s called with %zu arguments; not called", classPath, method, signature, args.size());
        return false;
    }
    jclass cls = nullptr;
    jmethodID mid = nullptr;
    if (!findStaticMethod(env, classPath, method, signature, cls, mid)) return false;
    std::vector<jvalue> jargs(args.size());
    // Collects the strings created for arguments so they can be deleted after the call. On a
    // natively attached thread there is no return to Java that would free them, and a long-running
    // thread would fill its local reference table.
    std::vector<jobject> locals;
    for (size_t i = 0; i < args.size(); ++i) {
        jvalue& v = jargs[i];
        const Value& a = args[i];
        switch (types[i]) {
        case 'Z': v.z = a.asBool() ? JNI_TRUE : JNI_FALSE; break;
        case 'B': v.b = static_cast<jbyte>(a.asInt()); break;
        case 'C': v.c = static_cast<jchar>(a.asInt()); break;
        case 'S': v.s = static_cast<jshort>(a.asInt()); break;
        case 'I': v.i = a.asInt(); break;
        case 'J':
            // A Java long arrives from the typed calls as decimal text. Going through double would
            // lose digits: 9007199254740993 would become 9007199254740992, while strtoll keeps it
            // exact. Values of other types do go through double.
            v.j = a.getType() == Value::Type::STRING ? std::strtoll(a.asString().c_str(), nullptr, 10)
                                                     : static_cast<jlong>(a.asDouble());
            break;
        case 'F': v.f = a.asFloat(); break;
        case 'D': v.d = a.asDouble(); break;
        case 'L':
            v.l = JavaCall::utf8ToJstring(env, a.asString());
            locals.push_back(v.l);
            break;
        // Arrays and objects other than String have no conversion from Value, so Java receives
        // null for them whatever the caller passed.
        default: v.l = nullptr; break;
        }
    }
    const jvalue* argv = jargs.empty() ? nullptr : jargs.data();
    result = Value();
    switch (ret) {
    case 'V': env->CallStaticVoidMethodA(cls, mid, argv); break;
    case 'Z': result = Value(env->CallStaticBooleanMethodA(cls, mid, argv) == JNI_TRUE); break;
    case 'B': result = Value(static_cast<int>(env->CallStaticByteMethodA(cls, mid, argv))); break;
    case 'C': result = Value(static_cast<int>(env->CallStaticCharMethodA(cls, mid, argv))); break;
    case 'S': result = Value(static_cast<int>(env->CallStaticShortMethodA(cls, mid, argv))); break;
    case 'I': result = Value(static_cast<int>(env->CallStaticIntMethodA(cls, mid, argv))); break;
    // Returned as decimal text for the same reason that long arguments travel as text.
    case 'J': result = Value(std::to_string(static_cast<long long>(env->CallStaticLongMethodA(cls, mid, argv)))); break;
    case 'F': result = Value(static_cast<float>(env->CallStaticFloatMethodA(cls, mid, argv))); break;
    case 'D': result = Value(static_cast<double>(env->CallStaticDoubleMethodA(cls, mid, argv))); break;
    case 'L': {
        jobject text = env->CallStaticObjectMethodA(cls, mid, argv);
        // jstringToUtf8 makes JNI calls that are not allowed with an exception pending, so the
        // check comes first. Deleting the local reference is allowed in that state.
        if (!env->ExceptionCheck()) result = Value(JavaCall::jstringToUtf8(env, static_cast<jstring>(text)));
        if (text) env->DeleteLocalRef(text);
        break;
    }
    // The returned array or object is discarded: the result stays null, yet the call still counts
    // as successful.
    default: {
        jobject other = env->CallStaticObjectMethodA(cls, mid, argv);
        if (other) env->DeleteLocalRef(other);
        break;
    }
    }
    // The primitive cases above store whatever the call returned, even after a throw, so the
    // result is set back to null here. This also has to precede the cleanup and any later JNI use.
    const bool threw = clearException(env);
    if (threw) {
        log("JavaCall: %s.%s%s threw an exception", classPath, method, signature);
        result = Value();
    }
    for (jobject local : locals) {
        if (local) env->DeleteLocalRef(local);
    }
    env->DeleteLocalRef(cls);
    return !threw;
}

} // namespace

void JavaCall::setJavaVM(JavaVM* vm) {
    // Stored first because getEnv(), used below to reach the class loader, reads g_vm.
    g_vm.store(vm);
    if (!vm) {
        std::lock_guard<std::mutex> lock(g_loaderMutex);
        g_classLoader = nullptr;  // the VM that owned it is gone
        g_loadClass = nullptr;
        return;
    }
    // Without an env the VM stays set and only the class loader fallback is lacking; findClass()
    // then relies on FindClass alone.
    if (JNIEnv* env = getEnv()) cacheClassLoader(env);
}

JavaVM* JavaCall::getJavaVM() { return g_vm.load(); }

JNIEnv* JavaCall::getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    // JNI_OK means the thread is already attached and its env can be used directly. JNI_EDETACHED
    // leads to attaching it below; any other status, such as an unsupported version, is final.
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    if (status != JNI_EDETACHED) {
        log("JavaCall: GetEnv failed (%d)", static_cast<int>(status));
        return nullptr;
    }
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) {
        log("JavaCall: could not attach the thread to the JVM");
        return nullptr;
    }
    // Arms the thread-exit detach. Later calls on this thread find it attached and return early,
    // so attaching happens once.
    t_detacher.vm = vm;
    return attached;
}

bool JavaCall::getStaticMethodInfo(JavaMethodInfo& info, const char* classPath, const char* method,
                                   const char* signature) {
    // Cleared first, so each false answer leaves null fields and no class reference to delete.
    info = JavaMethodInfo();
    if (!classPath || !method || !signature) return false;
    if (!g_vm.load()) return HostRegistry::instance().hasMethod(classPath, method, signature);
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass cls = nullptr;
    jmethodID mid = nullptr;
    if (!findStaticMethod(env, classPath, method, signature, cls, mid)) return false;
    // The env belongs to the calling thread, so the filled info must not be handed to another one.
    info.env = env;
    info.classID = cls;
    info.methodID = mid;
    return true;
}

bool JavaCall::call(const char* classPath, const char* method, const char* signature, const ValueVector& args,
                    char kind, Value& result) {
    (void)kind;  // the result's kind follows the signature; the typed helpers convert it
    result = Value();
    if (!classPath || !method || !signature) return false;
    // This route passes the arguments on without comparing them to the signature; the count check
    // exists only in callJni().
    if (!g_vm.load()) return HostRegistry::instance().invoke(classPath, method, signature, args, result);
    JNIEnv* env = getEnv();
    if (!env) return false;
    return callJni(env, classPath, method, signature, args, result);
}

std::string JavaCall::jstringToUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    // The length counts UTF-16 units, not characters: an emoji beyond the basic plane counts 2 and
    // becomes 4 bytes of UTF-8.
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    // Null means the VM could not provide the characters, and an exception may be pending.
    if (!chars) {
        clearException(env);
        return std::string();
    }
    std::string out = utf16ToUtf8(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
    // Must follow the conversion, since the characters are invalid once released.
    env->ReleaseStringChars(text, chars);
    return out;
}

std::string JavaCall::jstringToUtf8(jstring text) { return jstringToUtf8(getEnv(), text); }

jstring JavaCall::utf8ToJstring(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    const std::u16string wide = utf8ToUtf16(text);
    // The length is passed explicitly, so the text needs no terminator and may contain zero
    // characters.
    jstring out = env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
    if (!out) clearException(env);
    return out;
}

jstring JavaCall::utf8ToJstring(const std::string& text) { return utf8ToJstring(getEnv(), text); }

} // namespace engine
