package jp.co.Tessra;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;

/** Every call the game makes into the Java host, in order, with the JVM's own descriptor of the method. */
public final class HostCallLog {
    public static final class Call {
        public final String className;
        public final String method;
        public final String descriptor;
        public final String thread;
        /** The calling thread itself, to tell one attachment from the next and see it end. */
        public final Thread threadObject;
        public final boolean daemon;
        public final List<Object> args;

        Call(String className, String method, String descriptor, Thread thread, List<Object> args) {
            this.className = className;
            this.method = method;
            this.descriptor = descriptor;
            this.thread = thread.getName();
            this.threadObject = thread;
            this.daemon = thread.isDaemon();
            this.args = args;
        }

        @Override
        public String toString() {
            return className + "." + method + descriptor + " " + args + " on " + thread;
        }
    }

    private static final List<Call> calls = Collections.synchronizedList(new ArrayList<>());
    private static final StackWalker walker = StackWalker.getInstance(StackWalker.Option.RETAIN_CLASS_REFERENCE);

    private HostCallLog() {}

    /** Records the calling method (the host method the game reached) with its arguments. */
    public static void record(Object... args) {
        StackWalker.StackFrame caller = walker.walk(s -> s.skip(1).findFirst()).orElseThrow();
        calls.add(new Call(caller.getClassName().replace('.', '/'), caller.getMethodName(), caller.getDescriptor(),
                Thread.currentThread(), Arrays.asList(args)));
    }

    public static void clear() { calls.clear(); }

    public static List<Call> calls() {
        synchronized (calls) {
            return new ArrayList<>(calls);
        }
    }
}
