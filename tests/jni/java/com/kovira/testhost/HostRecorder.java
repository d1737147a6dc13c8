package com.kovira.testhost;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/** What the host's static methods received, and what they answer. */
public final class HostRecorder {
    /** One call: "Class.method(arg,arg)" plus the Java thread it ran on. */
    public static final class Call {
        public final String name;
        public final List<Object> args;
        public final String thread;

        Call(String name, List<Object> args, String thread) {
            this.name = name;
            this.args = args;
            this.thread = thread;
        }

        @Override
        public String toString() {
            return name + args + " on " + thread;
        }
    }

    private static final List<Call> calls = new ArrayList<>();
    private static final Map<String, Object> answers = new ConcurrentHashMap<>();

    private HostRecorder() {}

    public static synchronized void record(String name, Object... args) {
        List<Object> list = new ArrayList<>();
        for (Object a : args) {
            list.add(a);
        }
        calls.add(new Call(name, list, Thread.currentThread().getName()));
    }

    public static synchronized List<Call> calls(String name) {
        List<Call> out = new ArrayList<>();
        for (Call c : calls) {
            if (c.name.equals(name)) {
                out.add(c);
            }
        }
        return out;
    }

    public static synchronized void clear() {
        calls.clear();
        answers.clear();
    }

    /** The answer a method gives from now on. */
    public static void answer(String name, Object value) {
        answers.put(name, value);
    }

    static boolean bool(String name) {
        Object v = answers.get(name);
        return v instanceof Boolean && (Boolean) v;
    }

    static int integer(String name) {
        Object v = answers.get(name);
        return v instanceof Integer ? (Integer) v : 0;
    }

    static double real(String name) {
        Object v = answers.get(name);
        return v instanceof Double ? (Double) v : 0.0;
    }

    static String text(String name) {
        Object v = answers.get(name);
        return v instanceof String ? (String) v : null;
    }
}
