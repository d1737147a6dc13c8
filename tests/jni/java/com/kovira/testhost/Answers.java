package com.kovira.testhost;

/** Lets the host classes in other packages reach the recorder's answers. */
public final class Answers {
    private Answers() {}

    public static boolean bool(String name, Object... args) {
        HostRecorder.record(name, args);
        return HostRecorder.bool(name);
    }

    public static int integer(String name, Object... args) {
        HostRecorder.record(name, args);
        return HostRecorder.integer(name);
    }

    public static double real(String name, Object... args) {
        HostRecorder.record(name, args);
        return HostRecorder.real(name);
    }

    public static String text(String name, Object... args) {
        HostRecorder.record(name, args);
        return HostRecorder.text(name);
    }

    public static void none(String name, Object... args) {
        HostRecorder.record(name, args);
    }
}
