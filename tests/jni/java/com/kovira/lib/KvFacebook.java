package com.kovira.lib;

import com.kovira.testhost.Answers;

/** The host's social sign-in state. */
public final class KvFacebook {
    private KvFacebook() {}

    public static boolean isLoggedIn() { return Answers.bool("KvFacebook.isLoggedIn"); }
}
