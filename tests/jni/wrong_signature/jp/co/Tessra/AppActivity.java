package jp.co.Tessra;

/**
 * A host activity that declares the banner switches with an int where the game passes a
 * boolean: the game's "(Z)V" look-ups find nothing, and the game must go on without them.
 */
public class AppActivity {
    public static void sendScreenTracking(String screen) { HostCallLog.record(screen); }
    public static void showAdmobBanner(int show) { HostCallLog.record(show); }
    public static void showADGBanner(int show) { HostCallLog.record(show); }

    public static native void changedMaioStatus(boolean ready);
    public static native void isloadedAdmobMovie(boolean ready);
    public static native void addMovieReward();
    public static native void closeAdmobMovie();
    public static native void closeMaioMovie();
    public static native void closeGameInterstitial();
    public static native void failedOpenInterstitial();
}
