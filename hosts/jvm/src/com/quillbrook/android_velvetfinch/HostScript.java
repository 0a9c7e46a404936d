package com.quillbrook.android_velvetfinch;

import java.util.HashSet;
import java.util.Set;

/** Which host methods throw instead of answering; the harness's stand-in for a misbehaving device. */
public final class HostScript {
    private final Set<String> throwing = new HashSet<>();

    public synchronized void throwFrom(String method) {
        throwing.add(method);
    }

    public synchronized void reset() {
        throwing.clear();
    }

    /** Throws when the test scripted method to fail. */
    public synchronized void check(String method) {
        if (throwing.contains(method)) throw new IllegalStateException("scripted failure in " + method);
    }
}
