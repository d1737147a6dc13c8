package com.kovira.ndkwrapper;

import com.kovira.testhost.Answers;

/** The bridge class of the app's host: receives native messages, delivers host messages. */
public final class AndroidNDKHelper {
    private AndroidNDKHelper() {}

    public static void ReceiveCppMessage(String json) {
        Answers.none("AndroidNDKHelper.ReceiveCppMessage", json);
    }

    /** Implemented by the library (platform bridge). */
    public static native void CPPNativeCallHandler(String json);
}
