package com.kovira.lib;

/** The host's configuration class; its native method is exported by the library. */
public final class KvConfig {
    public native String getKey();
}
