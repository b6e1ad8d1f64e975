package jp.co.Tessra;

import java.util.Arrays;
import java.util.List;
import java.util.stream.Collectors;
import jp.co.Tessra.HostCallLog.Call;

/**
 * The game's host calls from a thread the VM did not start. Run from a class loader the
 * system class loader cannot see into (IsolatedLoaderMain), so the calls arrive only if
 * the host finds its classes through their own loader; each thread the host attached must
 * be one Java thread for all its calls, a daemon, and gone once it has ended.
 */
public final class NativeThreadProbe {
    static {
        System.loadLibrary("tessra_thread_probe");
    }

    private NativeThreadProbe() {}

    /** See NativeThreadProbe.cpp for what the native thread does and reports. */
    static native int[] callFromNativeThread(boolean attachFirst);

    static int failures = 0;

    public static void main(String[] args) {
        AppActivity.unclaimedAchievementCount = 5;
        // Each twice: a second thread must get an attachment of its own, not the first one's.
        Thread first = check(false, null);
        Thread second = check(false, null);
        expect(first == null || first != second, "each native thread is a Java thread of its own");
        check(true, "host engine");
        check(true, "host engine");
        if (failures > 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("passed");
    }

    /**
     * One native thread's calls; ownName is the name the thread attached itself under,
     * or null when the host is to attach it. Gives the Java thread the calls came on.
     */
    static Thread check(boolean attachFirst, String ownName) {
        String how = attachFirst ? "self-attached thread: " : "unattached thread: ";
        HostCallLog.clear();
        int[] r = callFromNativeThread(attachFirst);
        List<Call> calls = HostCallLog.calls();
        List<String> methods = calls.stream().map(c -> c.method).collect(Collectors.toList());
        expect(methods.equals(List.of("sendScreenTracking", "getUnclaimedAchievementCount", "createInstance",
                "showAlertView", "sendScreenTracking")), how + "every host call arrived: " + methods);
        if (calls.size() == 5) {
            expect(calls.get(0).args.equals(List.of("native 1")) && calls.get(4).args.equals(List.of("native 2")),
                    how + "arguments intact: " + calls);
            expect(calls.get(3).args.equals(Arrays.asList("t", "m", 1, "OK", "", 9)), how + "the alert's arguments");
        }
        expect(r != null && r[0] == 5, how + "the host's answer came back: " + Arrays.toString(r));
        expect(r != null && r[1] == 0, how + "a missing class leaves no exception pending");
        expect(r != null && r[2] == 1 && r[3] == 1, how + "still attached between and after the calls");
        if (calls.isEmpty()) return null;
        Thread t = calls.get(0).threadObject;
        expect(calls.stream().allMatch(c -> c.threadObject == t), how + "one attachment for all calls: " + calls);
        expect(t != Thread.currentThread(), how + "the calls came on the native thread");
        if (ownName == null) {
            expect(t.isDaemon() && t.getName().startsWith("tessra native"),
                    how + "attached as a named daemon: " + t.getName() + " daemon " + t.isDaemon());
        } else {
            expect(t.getName().equals(ownName) && !t.isDaemon(), how + "its own attachment kept: " + t.getName());
        }
        // The native thread has been joined: whoever attached it has detached it.
        expect(!t.isAlive() && !Thread.getAllStackTraces().containsKey(t), how + "detached once it ended");
        return t;
    }

    static void expect(boolean ok, String what) {
        if (!ok) {
            ++failures;
            System.err.println("FAILED: " + what);
        }
    }
}
