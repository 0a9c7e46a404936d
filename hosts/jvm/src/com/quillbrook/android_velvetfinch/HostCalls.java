package com.quillbrook.android_velvetfinch;

import java.util.ArrayList;
import java.util.List;

/** Records every call the native library makes into the harness's host classes, for tests to read. */
public final class HostCalls {
    /** One recorded call: which host method, its arguments as text, and the calling thread's name. */
    public static final class Call {
        public final String method;
        public final List<String> args;
        public final String thread;

        Call(String method, List<String> args, String thread) {
            this.method = method;
            this.args = args;
            this.thread = thread;
        }

        @Override
        public String toString() {
            return method + args;
        }
    }

    private static final List<Call> calls = new ArrayList<>();

    private HostCalls() {}

    public static synchronized void record(String method, Object... args) {
        List<String> text = new ArrayList<>();
        for (Object arg : args) text.add(String.valueOf(arg));
        calls.add(new Call(method, text, Thread.currentThread().getName()));
    }

    public static synchronized List<Call> snapshot() {
        return new ArrayList<>(calls);
    }

    /** The calls as "Class.method[arg, ...]" lines. */
    public static synchronized List<String> lines() {
        List<String> out = new ArrayList<>();
        for (Call call : calls) out.add(call.toString());
        return out;
    }

    public static synchronized void clear() {
        calls.clear();
    }

}
