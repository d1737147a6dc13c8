package com.kovira.lib;

import com.kovira.testhost.Answers;

/** The host's local notifications. */
public final class KvNotification {
    private KvNotification() {}

    public static void showNotification(String message, int delaySeconds, int id) {
        Answers.none("KvNotification.showNotification", message, delaySeconds, id);
    }
    public static void cancelLocalNotification(int id) { Answers.none("KvNotification.cancelLocalNotification", id); }
}
