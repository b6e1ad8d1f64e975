package jp.co.Tessra;

/** The game from the Java side: loads libtessra.so and runs it with the tessra command line. */
public final class GameRunner {
    static {
        System.loadLibrary("tessra");
    }

    private GameRunner() {}

    /**
     * Runs the game with the options of the tessra command line (--headless, --seconds,
     * --touch, --data-dir, --resources, --config-url, ...) on the calling thread, which is
     * the game's thread until the run ends. Returns the exit code. One run per process.
     */
    public static native int nativeRun(String[] args);

    /**
     * Runs task on the game's thread at the start of its next frame: the way a host
     * delivers its callbacks on the engine's thread. Dropped when no game is running.
     */
    public static native void runOnGameThread(Runnable task);
}
