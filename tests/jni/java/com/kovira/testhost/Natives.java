package com.kovira.testhost;

/** Test-only native methods (tests/jni/native) that drive the library's Java-call layer. */
public final class Natives {
    private Natives() {}

    public static native boolean hasJavaVM();
    public static native boolean methodExists(String cls, String method, String signature);
    public static native void callVoidWithText(String cls, String method, String signature, String text);
    public static native boolean callBool(String cls, String method, String signature);
    public static native int callIntWithInts(String cls, String method, String signature, int a, int b);
    public static native double callDoubleWithInts(String cls, String method, String signature, int a, int b);
    public static native String callStringWithText(String cls, String method, String signature, String text);
    public static native String callString(String cls, String method, String signature);
    /** The UTF-8 bytes (hex) that the native side made of the Java string. */
    public static native String utf8Hex(String text);
    /** The Java string that the native side makes of UTF-8 bytes given in hex. */
    public static native String fromUtf8Hex(String hex);
    /** Calls Echo.echo with the native text U+1F600 and answers the hex of the UTF-8 result. */
    public static native String echoNativeText();
    /** Calls the method (one String argument) from a new native thread, twice; answers "ok" or an error. */
    public static native String callFromNewThread(String cls, String method, String signature, String tag);
    /** Makes that many string calls in one native frame; answers how many answered right. */
    public static native int manyCalls(int count, boolean onNewThread);
}
