// The entry a JVM calls when it loads the library as a shared object: remember the VM
// so that JavaCall makes real JNI calls from then on.

#include "engine/services/JavaCall.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    engine::JavaCall::setJavaVM(vm);
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
    engine::JavaCall::setJavaVM(nullptr);
}
