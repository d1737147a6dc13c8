package com.kovira.testhost;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.charset.StandardCharsets;
import java.util.List;

/**
 * Loads the library into this JVM and checks the JNI boundary end to end. Arguments:
 * the path of libzumibramble.so, the path of the test natives, and the folder of the
 * classes only the application class loader can see. Prints one line per
 * check ("ok ..." or "FAIL ...") and exits with 1 when any check failed.
 */
public final class JniEndToEnd {
    private static int failures = 0;

    private JniEndToEnd() {}

    static void check(String name, boolean ok, Object detail) {
        if (ok) {
            System.out.println("ok   " + name);
        } else {
            failures++;
            System.out.println("FAIL " + name + ": " + detail);
        }
    }

    static String hex(byte[] bytes) {
        StringBuilder sb = new StringBuilder();
        for (byte b : bytes) {
            sb.append(String.format("%02x", b & 0xff));
        }
        return sb.toString();
    }

    @SuppressWarnings("resource") // the application loader lives as long as the process
    public static void main(String[] args) throws Exception {
        if (args.length < 3) {
            System.out.println("FAIL usage: JniEndToEnd <libzumibramble.so> <libjni_test_natives.so> <app classes>");
            System.exit(2);
        }
        // As on a phone: the library is loaded while the app's own class loader is the
        // thread's context loader.
        URLClassLoader appLoader = new URLClassLoader(new URL[] {new File(args[2]).toURI().toURL()},
                                                      JniEndToEnd.class.getClassLoader());
        Thread.currentThread().setContextClassLoader(appLoader);
        System.load(args[0]);
        System.load(args[1]);
        check("JNI_OnLoad stored the JavaVM", Natives.hasJavaVM(), "no JavaVM");

        directCalls();
        text();
        missing();
        threads();
        BridgeCases.run();

        System.out.println(failures == 0 ? "all JNI checks passed" : failures + " JNI check(s) failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    static final String ECHO = "com/kovira/testhost/Echo";

    static void directCalls() {
        HostRecorder.clear();
        Natives.callVoidWithText(ECHO, "note", "(Ljava/lang/String;)V", "hello");
        List<HostRecorder.Call> notes = HostRecorder.calls("Echo.note");
        check("void call with a text argument", notes.size() == 1 && "hello".equals(notes.get(0).args.get(0)),
              notes);

        check("boolean call answers false by default", !Natives.callBool(ECHO, "yes", "()Z"), "true");
        HostRecorder.answer("Echo.yes", true);
        check("boolean call answers true", Natives.callBool(ECHO, "yes", "()Z"), "false");
        check("int call with int arguments", Natives.callIntWithInts(ECHO, "multiply", "(II)I", 6, 7) == 42,
              Natives.callIntWithInts(ECHO, "multiply", "(II)I", 6, 7));
        double r = Natives.callDoubleWithInts(ECHO, "ratio", "(II)D", 1, 4);
        check("double call", r == 0.25, r);
        String s = Natives.callStringWithText(ECHO, "echo", "(Ljava/lang/String;)Ljava/lang/String;", "abc");
        check("string call", ("abc" + "\uD83D\uDE00").equals(s), s);
        check("a null Java string reads as empty text",
              "".equals(Natives.callString(ECHO, "nothing", "()Ljava/lang/String;")), "not empty");
    }

    static void text() {
        String[] samples = {"plain", "\u00e9\u20ac", "\uD83D\uDE00 smile", "\uD800\uDF48 gothic", "nul\u0000inside"};
        for (String sample : samples) {
            String expected = hex(sample.getBytes(StandardCharsets.UTF_8));
            String got = Natives.utf8Hex(sample);
            check("Java to native is standard UTF-8: " + expected, expected.equals(got), got);
            String back = Natives.fromUtf8Hex(expected);
            check("native to Java from standard UTF-8: " + expected, sample.equals(back), back);
        }
        HostRecorder.clear();
        String result = Natives.echoNativeText();
        List<HostRecorder.Call> echoes = HostRecorder.calls("Echo.echo");
        check("native text beyond the basic plane reaches Java as one character",
              echoes.size() == 1 && "\uD83D\uDE00".equals(echoes.get(0).args.get(0)), echoes);
        check("Java text beyond the basic plane reaches native code as four bytes each",
              "f09f9880f09f9880".equals(result), result);
        String round = Natives.callStringWithText(ECHO, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                                  "\uD83D\uDE00");
        check("round trip through a call", "\uD83D\uDE00\uD83D\uDE00".equals(round), round);
    }

    static void missing() {
        // A pending exception would be thrown here, when the native method returns.
        try {
            check("missing class answers false", !Natives.callBool("com/kovira/lib/NoSuchClass", "isLoggedIn", "()Z"),
                  "true");
            check("missing method answers false", !Natives.callBool(ECHO, "noSuchMethod", "()Z"), "true");
            check("wrong signature answers 0", Natives.callIntWithInts(ECHO, "multiply", "(JJ)I", 2, 3) == 0,
                  "not 0");
            check("missing string method answers empty text",
                  "".equals(Natives.callString(ECHO, "missing", "()Ljava/lang/String;")), "not empty");
            check("a throwing method answers false", !Natives.callBool(ECHO, "fail", "()Z"), "true");
            check("lookup reports a missing method", !Natives.methodExists(ECHO, "noSuchMethod", "()V"), "found");
            check("lookup finds an existing method", Natives.methodExists(ECHO, "note", "(Ljava/lang/String;)V"),
                  "not found");
            check("lookup of a host class", Natives.methodExists("com/kovira/lib/KvFacebook", "isLoggedIn", "()Z"),
                  "not found");
            Natives.callVoidWithText("com/kovira/lib/NoSuchClass", "note", "(Ljava/lang/String;)V", "x");
            check("no exception left pending", true, "");
        } catch (Throwable t) {
            check("no exception left pending", false, t);
        }
    }

    static void threads() {
        HostRecorder.clear();
        String result = Natives.callFromNewThread(ECHO, "recordThread", "(Ljava/lang/String;)V", "worker");
        List<HostRecorder.Call> calls = HostRecorder.calls("Echo.recordThread");
        check("a second native thread is attached and calls Java", "ok".equals(result) && calls.size() == 2, result
              + " " + calls);
        String main = Thread.currentThread().getName();
        boolean otherThread = !calls.isEmpty() && !calls.get(0).thread.equals(main);
        check("the call ran on the native thread", otherThread, calls);
        check("the thread stayed attached between its calls",
              calls.size() == 2 && calls.get(0).thread.equals(calls.get(1).thread), calls);

        int correct = Natives.manyCalls(5000, false);
        check("thousands of calls in one native method", correct == 5000, correct);
        correct = Natives.manyCalls(5000, true);
        check("thousands of calls from one native thread", correct == 5000, correct);

        // A class of the application's loader, from a native thread and from a native
        // method of a system-loader class: FindClass alone sees neither.
        HostRecorder.clear();
        String app = "com/kovira/apponly/AppOnly";
        result = Natives.callFromNewThread(app, "ping", "(Ljava/lang/String;)V", "thread");
        Natives.callVoidWithText(app, "ping", "(Ljava/lang/String;)V", "main");
        List<HostRecorder.Call> pings = HostRecorder.calls("AppOnly.ping");
        check("application classes are found from an attached native thread",
              "ok".equals(result) && pings.size() == 3, result + " " + pings);
    }
}
