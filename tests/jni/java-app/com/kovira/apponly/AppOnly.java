package com.kovira.apponly;

import com.kovira.testhost.HostRecorder;

/**
 * A class that only the application's class loader can see (as on a phone, where a
 * thread the native side attaches finds just the system classes through FindClass).
 */
public final class AppOnly {
    private AppOnly() {}

    public static void ping(String tag) { HostRecorder.record("AppOnly.ping", tag); }
}
