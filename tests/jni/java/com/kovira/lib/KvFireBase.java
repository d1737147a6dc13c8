package com.kovira.lib;

import com.kovira.testhost.Answers;

/** The host's remote configuration. */
public final class KvFireBase {
    private KvFireBase() {}

    public static boolean getBoolean(String key) { return Answers.bool("KvFireBase.getBoolean", key); }
    public static double getDouble(String key) { return Answers.real("KvFireBase.getDouble", key); }
    public static String getString(String key) { return Answers.text("KvFireBase.getString", key); }
    public static boolean isLoadedSuccess() { return Answers.bool("KvFireBase.isLoadedSuccess"); }
    public static void fetchAndActivate() { Answers.none("KvFireBase.fetchAndActivate"); }
    public static String getFII() { return Answers.text("KvFireBase.getFII"); }
}
