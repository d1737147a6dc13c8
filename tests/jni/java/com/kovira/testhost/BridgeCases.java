package com.kovira.testhost;

/** The bridge cases, which need the platform library's messages. */
final class BridgeCases {
    private BridgeCases() {}

    static void run() {}
}
