package jp.co.Tessra;

/**
 * The host activity for tests: every static method the game may call, recording each
 * call. Rewarded videos and full-screen ads answer through the native callbacks on the
 * game's thread, the way the real host does once a video has played.
 */
public class AppActivity {
    /** What getUnclaimedAchievementCount answers. */
    public static volatile int unclaimedAchievementCount = 0;
    /** Reported ready through the native callbacks at the host's first call. */
    public static volatile boolean maioReady = false;
    public static volatile boolean admobReady = false;

    /** Handed to the game's thread at the host's first call, when a test sets it. */
    public static volatile Runnable onFirstCall = null;

    private static boolean reported = false;

    private static synchronized void reportReadiness() {
        if (reported) return;
        reported = true;
        if (onFirstCall != null) GameRunner.runOnGameThread(onFirstCall);
        if (maioReady) GameRunner.runOnGameThread(() -> changedMaioStatus(true));
        if (admobReady) GameRunner.runOnGameThread(() -> isloadedAdmobMovie(true));
    }

    // The call log names the method that called record, so each method records itself.
    public static void initAdmobBanner(String unitId) { reportReadiness(); HostCallLog.record(unitId); }
    public static void initAdmobGameRectangle(String unitId) { reportReadiness(); HostCallLog.record(unitId); }
    public static void initAdmobFullScreen(String unitId) { reportReadiness(); HostCallLog.record(unitId); }
    public static void initAdmobStartUpFullScreen(String unitId) { reportReadiness(); HostCallLog.record(unitId); }
    public static void initAdmobMovie(String unitId) { reportReadiness(); HostCallLog.record(unitId); }
    public static void getRakutenReward(String actionCode) { reportReadiness(); HostCallLog.record(actionCode); }
    public static void showGooglePlayStore(String url) { reportReadiness(); HostCallLog.record(url); }
    public static void sendScreenTracking(String screen) { reportReadiness(); HostCallLog.record(screen); }

    public static void showAdmobBanner(boolean show) { reportReadiness(); HostCallLog.record(show); }
    public static void showAdmobGameRectangle(boolean show) { reportReadiness(); HostCallLog.record(show); }
    public static void showAdmobResultRectangle(boolean show) { reportReadiness(); HostCallLog.record(show); }
    public static void showADGBanner(boolean show) { reportReadiness(); HostCallLog.record(show); }
    public static void showADGGameRectangle(boolean show) { reportReadiness(); HostCallLog.record(show); }
    public static void showADGResultRectangle(boolean show) { reportReadiness(); HostCallLog.record(show); }

    public static void showAdmobInterstitial() {
        reportReadiness();
        HostCallLog.record();
        GameRunner.runOnGameThread(AppActivity::closeGameInterstitial);
    }
    public static void showAdmobStartUpInterstitial() { reportReadiness(); HostCallLog.record(); }
    public static void showAdmobMovie() {
        reportReadiness();
        HostCallLog.record();
        GameRunner.runOnGameThread(() -> {
            addMovieReward();
            closeAdmobMovie();
        });
    }
    public static void showMaioMovie() {
        reportReadiness();
        HostCallLog.record();
        GameRunner.runOnGameThread(AppActivity::closeMaioMovie);
    }
    public static void initADGBanner() { reportReadiness(); HostCallLog.record(); }
    public static void initADGGameRectangle() { reportReadiness(); HostCallLog.record(); }
    public static void initADGResultRectangle() { reportReadiness(); HostCallLog.record(); }
    public static void showRakutenRewardView() { reportReadiness(); HostCallLog.record(); }
    public static void backKeyNotTaken() { reportReadiness(); HostCallLog.record(); }

    public static int getUnclaimedAchievementCount() {
        reportReadiness();
        HostCallLog.record();
        return unclaimedAchievementCount;
    }

    public static void shareTwitter(String text, String url, String imageFile) {
        reportReadiness();
        HostCallLog.record(text, url, imageFile);
    }

    public static void showLocalNotification(String text, int delay, int slot) {
        reportReadiness();
        HostCallLog.record(text, delay, slot);
    }

    public static void sendEventTracking(String category, String action, String installDate, int value) {
        reportReadiness();
        HostCallLog.record(category, action, installDate, value);
    }

    public static native void changedMaioStatus(boolean ready);
    public static native void isloadedAdmobMovie(boolean ready);
    public static native void addMovieReward();
    public static native void closeAdmobMovie();
    public static native void closeMaioMovie();
    public static native void closeGameInterstitial();
    public static native void failedOpenInterstitial();
}
