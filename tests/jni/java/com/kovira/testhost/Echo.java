package com.kovira.testhost;

/** Static methods with every result kind, for the direct-call cases. */
public final class Echo {
    private Echo() {}

    public static void note(String text) { HostRecorder.record("Echo.note", text); }
    public static boolean yes() { return HostRecorder.bool("Echo.yes"); }
    public static int multiply(int a, int b) { return a * b; }
    public static double ratio(int a, int b) { return (double) a / b; }
    /** Answers the text it got with a grinning face (U+1F600) appended. */
    public static String echo(String text) {
        HostRecorder.record("Echo.echo", text);
        return text + "\uD83D\uDE00";
    }
    public static String nothing() { return null; }
    public static boolean fail() { throw new IllegalStateException("thrown on purpose"); }
    public static void recordThread(String tag) { HostRecorder.record("Echo.recordThread", tag); }
}
