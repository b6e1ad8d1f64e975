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

    // Input and lifecycle of a live run. Each may be called from any thread: it hands its
    // work to the game's thread and returns at once, never waiting for a frame. With no
    // game running (before nativeRun, after it returned) the call is dropped.

    /** Touch phases, as a phone reports them. */
    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;

    /**
     * A finger on the game's surface: phase (TOUCH_BEGAN .. TOUCH_CANCELLED), the finger's
     * id, and its position in the surface's pixels, x to the right and y down from the
     * top-left corner. The surface is the run's window size (--window WxH, default
     * 450x800, headless runs too); the picture fills it as large as fits, centred, and a
     * touch is mapped to the picture the way the desktop window maps the mouse. An
     * unknown phase or a position that is not a number is dropped with a log line.
     */
    public static native void touch(int phase, int pointerId, float x, float y);

    /**
     * The back key, as Escape on the desktop: the host's panels and alerts first, then the
     * screen on top. When nothing had a use for it (the title), the game's thread calls
     * AppActivity.backKeyNotTaken(), and the activity may finish itself.
     */
    public static native void backKey();

    /** The activity went to the background (paused): the frame loop stops, as on a phone. */
    public static native void enterBackground();

    /** The activity came back: the frame loop and the music start again. */
    public static native void enterForeground();
}
