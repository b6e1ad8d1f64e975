import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.TreeSet;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicLong;
import java.util.function.Predicate;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Collectors;
import java.util.stream.Stream;

import jp.co.Tessra.AppActivity;
import jp.co.Tessra.GameRunner;
import jp.co.Tessra.HostCallLog;
import jp.co.Tessra.HostCallLog.Call;
import jp.co.norima.AlertViewAndroid;

/**
 * The game loaded by a Java VM from libtessra.so and run headless by the test host
 * classes: one case per process (the game's singletons live as long as the process).
 *
 * java JniHostTest CASE RESOURCES WORK_DIR SHIPPED_CONFIG
 *
 * Each case writes the host methods it reached to WORK_DIR/reached.txt; the case
 * "all_reached" reads those of the other cases from WORK_DIR's parent.
 */
public class JniHostTest {
    static final String ACTIVITY = "jp/co/Tessra/AppActivity";
    static final String ALERT = "jp/co/norima/AlertViewAndroid";
    static final String S = "(Ljava/lang/String;)V";
    static final String Z = "(Z)V";
    static final String V = "()V";

    /** The host interface's static methods with their JNI signatures. */
    static final Map<String, String> ACTIVITY_METHODS = new LinkedHashMap<>();
    static {
        for (String m : new String[] {"initAdmobBanner", "initAdmobGameRectangle", "initAdmobFullScreen",
                "initAdmobStartUpFullScreen", "initAdmobMovie", "getRakutenReward", "showGooglePlayStore",
                "sendScreenTracking"})
            ACTIVITY_METHODS.put(m, S);
        for (String m : new String[] {"showAdmobBanner", "showAdmobGameRectangle", "showAdmobResultRectangle",
                "showADGBanner", "showADGGameRectangle", "showADGResultRectangle"})
            ACTIVITY_METHODS.put(m, Z);
        for (String m : new String[] {"showAdmobInterstitial", "showAdmobStartUpInterstitial", "showAdmobMovie",
                "showMaioMovie", "initADGBanner", "initADGGameRectangle", "initADGResultRectangle",
                "showRakutenRewardView", "backKeyNotTaken"})
            ACTIVITY_METHODS.put(m, V);
        ACTIVITY_METHODS.put("getUnclaimedAchievementCount", "()I");
        ACTIVITY_METHODS.put("shareTwitter", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
        ACTIVITY_METHODS.put("showLocalNotification", "(Ljava/lang/String;II)V");
        ACTIVITY_METHODS.put("sendEventTracking", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");
    }
    static final String CREATE_INSTANCE = "()Ljava/lang/Object;";
    static final String SHOW_ALERT = "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;I)V";

    static String resources;
    static Path work;
    static String shippedConfig;
    static int failures = 0;

    public static void main(String[] args) throws Exception {
        if (args.length != 4) {
            System.err.println("usage: JniHostTest CASE RESOURCES WORK_DIR SHIPPED_CONFIG");
            System.exit(2);
        }
        resources = args[1];
        work = Paths.get(args[2]).toAbsolutePath();
        shippedConfig = args[3];
        if (!args[0].equals("all_reached")) {
            deleteTree(work);
            Files.createDirectories(work);
        }
        switch (args[0]) {
            case "startup": startup(); break;
            case "video": video(); break;
            case "alert": alert(); break;
            case "strings": strings(); break;
            case "wrong_signature": wrongSignature(); break;
            case "title_buttons": titleButtons(); break;
            case "missing_alert_class": missingAlertClass(); break;
            case "long_session": longSession(); break;
            case "clear_admob": clear(true); break;
            case "clear_adg": clear(false); break;
            case "all_reached": allReached(); break;
            case "live_450x800":
            case "live_1080x2400":
            case "live_1200x1136": live(args[0].substring("live_".length())); break;
            default:
                System.err.println("unknown case " + args[0]);
                System.exit(2);
        }
        if (!args[0].equals("all_reached")) writeReached();
        if (failures > 0) {
            System.err.println(failures + " check(s) failed");
            for (Call c : HostCallLog.calls()) System.err.println("  " + c);
            System.exit(1);
        }
        System.out.println("passed");
    }

    // ---- cases ----

    /** From launch through the splash to the title with the shipped configuration. */
    static void startup() throws IOException {
        AppActivity.unclaimedAchievementCount = 7;
        String doc = read(Paths.get(shippedConfig));
        expect(run("--seconds", "3", "--config-url", fileUrl(shippedConfig), "--dump-scene", dump()) == 0, "exit code 0");

        Calls calls = new Calls(HostCallLog.calls());
        calls.next("sendScreenTracking", "スプラッシュ画面");
        calls.next("initAdmobStartUpFullScreen", field(doc, "admob_startUPInterstitial_ID"));
        calls.next("initAdmobFullScreen", field(doc, "admob_gameInterstitial_ID"));
        calls.next("initAdmobMovie", field(doc, "admob_movie_ID"));
        // The networks are drawn at random; each draw's own calls follow from it.
        boolean admobBanner = calls.peekIs("initAdmobBanner");
        if (admobBanner) calls.next("initAdmobBanner", field(doc, "admob_banner_ID"));
        else calls.next("initADGBanner");
        boolean admobRectangle = calls.peekIs("initAdmobGameRectangle");
        if (admobRectangle) calls.next("initAdmobGameRectangle", field(doc, "admob_gameRectangle_ID"));
        else calls.next("initADGGameRectangle");
        // The result banner sets up the other banner view only when it drew the other one.
        if (admobBanner && calls.peekIs("initADGBanner")) calls.next("initADGBanner");
        if (!admobBanner && calls.peekIs("initAdmobBanner")) calls.next("initAdmobBanner", field(doc, "admob_banner_ID"));
        calls.next("showAdmobBanner", admobBanner);
        calls.next("showADGBanner", !admobBanner);
        if (!admobRectangle && calls.peekIs("initAdmobGameRectangle"))
            calls.next("initAdmobGameRectangle", field(doc, "admob_gameRectangle_ID"));
        else if (calls.peekIs("initADGResultRectangle")) calls.next("initADGResultRectangle");
        calls.next("sendScreenTracking", "タイトル画面");
        calls.next("showAdmobBanner", admobBanner);
        calls.next("showADGBanner", !admobBanner);
        calls.next("getUnclaimedAchievementCount");
        calls.end();
        // The count the host answered is the title's reward badge.
        expect(Pattern.compile("\"name\":\\s*\"rewardButton\".{0,12000}?\"text\":\\s*\"7\"", Pattern.DOTALL)
                .matcher(read(Paths.get(dump()))).find(), "the reward badge shows the host's count 7");
    }

    /** Maio ready, the hint offer plays its video, the close gives the hint. */
    static void video() throws IOException {
        AppActivity.maioReady = true;
        // Title start, Easy, stage 1; the hint button, then the offer's watch button once it is up.
        expect(run("--seconds", "8", "--config-url", fileUrl(shippedConfig), "--touch",
                "3:320,306;3.5:320,971;4:88,990;5:580,986;6.5:180,498", "--dump-scene", dump()) == 0, "exit code 0");
        List<Call> all = HostCallLog.calls();
        int offer = indexOf(all, "sendScreenTracking", List.of("タイムオーバー画面"));
        int maio = indexOf(all, "showMaioMovie", List.of());
        expect(offer >= 0, "the hint offer was shown");
        expect(maio > offer, "showMaioMovie after the hint offer");
        expect(indexOf(all, "showAdmobMovie", null) < 0, "no AdMob video: it never reported ready");
        Matcher m = Pattern.compile("\"image\":\\s*\"button_hint_[a-z]+\\.png\".*?\"class\":\\s*\"Label\".*?\"text\":\\s*\"(\\d+)\"",
                Pattern.DOTALL).matcher(read(Paths.get(dump())));
        expect(m.find() && m.group(1).equals("1"), "one of the two hints given after the video closed");
    }

    /** A configuration that cannot be loaded: the retry alert, answered from other threads. */
    static void alert() throws IOException {
        // Retry, then cancel; each pressed twice, and only the first press of an alert counts.
        AlertViewAndroid.answers.add(0);
        AlertViewAndroid.answers.add(1);
        AlertViewAndroid.pressesPerAnswer = 2;
        String missing = fileUrl(work.resolve("no-such-config.json").toString());
        expect(run("--seconds", "20", "--config-url", missing) == 0, "cancel ends the run with exit code 0");
        List<Call> shown = HostCallLog.calls().stream().filter(c -> c.className.equals(ALERT)).collect(Collectors.toList());
        List<String> names = shown.stream().map(c -> c.method).collect(Collectors.toList());
        expect(names.equals(List.of("createInstance", "showAlertView", "createInstance", "showAlertView")),
                "one alert, one retry, a second alert, then the end: " + names);
        if (shown.size() == 4) {
            String message = "初期データのダウンロードに失敗\n電波状態等を確認してください";
            expect(shown.get(1).args.equals(Arrays.asList("", message, 2, "再試行", "キャンセル", 0)), "first alert " + shown.get(1).args);
            expect(shown.get(3).args.get(5).equals(1), "the second alert has the next tag");
        }
        for (Call c : HostCallLog.calls()) expect(c.thread.equals("main"), "host call on the game's thread: " + c);
        expect(indexOf(HostCallLog.calls(), "sendScreenTracking", List.of("タイトル画面")) < 0, "the title never came");
    }

    /** Japanese text with characters beyond U+FFFF reaches Java as the same string. */
    static void strings() throws IOException {
        String text1 = "𠮷野家で🍣を食べよう！新しいステージが待っています";
        String text2 = "しばらくぶりです😀ヒントで挑戦🀄";
        String doc = read(Paths.get(shippedConfig));
        doc = setField(doc, "notifi_1_text_JA", text1);
        doc = setField(doc, "notifi_2_text_JA", text2);
        Path config = work.resolve("config.json");
        Files.write(config, doc.getBytes(StandardCharsets.UTF_8));
        expect(run("--seconds", "3", "--config-url", fileUrl(config.toString()), "--background-at", "2") == 0, "exit code 0");
        List<Call> notes = HostCallLog.calls().stream().filter(c -> c.method.equals("showLocalNotification"))
                .collect(Collectors.toList());
        expect(notes.size() == 2, "two notifications");
        if (notes.size() == 2) {
            expect(notes.get(0).args.get(0).equals(text1), "first text intact: " + notes.get(0).args.get(0));
            expect(notes.get(1).args.get(0).equals(text2), "second text intact: " + notes.get(1).args.get(0));
            expect(notes.get(0).args.get(2).equals(1) && notes.get(1).args.get(2).equals(2), "slots 1 and 2");
        }
        expect(indexOf(HostCallLog.calls(), "sendScreenTracking", List.of("スプラッシュ画面")) == 0, "screen name intact");
    }

    /** A host whose banner switches take an int: those calls find nothing and the game goes on. */
    static void wrongSignature() throws IOException {
        expect(run("--seconds", "3", "--config-url", fileUrl(shippedConfig)) == 0, "exit code 0");
        List<Call> all = HostCallLog.calls();
        expect(indexOf(all, "showAdmobBanner", null) < 0 && indexOf(all, "showADGBanner", null) < 0,
                "no banner switch reached a method of another signature");
        expect(indexOf(all, "sendScreenTracking", List.of("タイトル画面")) > 0, "the title came after the splash");
    }

    /**
     * Run without the alert class on the class path: the splash's retry alert finds no
     * class and nothing happens, with no exception left behind. Before it, a malformed
     * command line is refused the way tessra refuses it.
     */
    static void missingAlertClass() throws IOException {
        expect(GameRunner.nativeRun(new String[] {"--no-such-option"}) == 2, "a malformed option gives exit code 2");
        String missing = fileUrl(work.resolve("no-such-config.json").toString());
        expect(run("--seconds", "3", "--config-url", missing) == 0, "exit code 0");
        List<Call> all = HostCallLog.calls();
        expect(all.stream().noneMatch(c -> c.className.equals(ALERT)), "no alert call reached Java");
        expect(indexOf(all, "sendScreenTracking", List.of("スプラッシュ画面")) == 0 && all.size() == 1,
                "the splash stays, waiting for an answer that cannot come");
    }

    /**
     * Title and difficulty select in turn, dozens of times, all within one native call:
     * a host call that kept a local reference would pile them up past the VM's capacity,
     * which -Xcheck:jni reports.
     */
    static void longSession() throws IOException {
        StringBuilder touches = new StringBuilder();
        for (int i = 0; i < 45; ++i) touches.append(i == 0 ? "" : ";").append(3 + i).append(":320,306;").append(3.5 + i).append(":60,1071");
        expect(run("--seconds", "49", "--config-url", fileUrl(shippedConfig), "--touch", touches.toString()) == 0, "exit code 0");
        long visits = HostCallLog.calls().stream().filter(c -> c.method.equals("sendScreenTracking")
                && c.args.equals(List.of("難易度選択画面"))).count();
        expect(visits >= 20, "the difficulty select came again and again: " + visits);
    }

    /** The title's info and reward buttons with an AdMob video ready, then the background. */
    static void titleButtons() throws IOException {
        AppActivity.admobReady = true;
        AppActivity.unclaimedAchievementCount = 3;
        String doc = read(Paths.get(shippedConfig));
        // Every placement on AdMob, and the start-up interstitial on every title visit.
        for (String placement : new String[] {"game_banner", "result_banner", "game_rectangle", "result_rectangle"})
            doc = doc.replaceAll("\"" + placement + "\"\\s*:\\s*\\{[^}]*\\}",
                    "\"" + placement + "\": { \"admob\": 2147483647, \"adgeneration\": 0 }");
        doc = doc.replaceAll("\"count_showStartInterstitial\"\\s*:\\s*\\d+", "\"count_showStartInterstitial\": 1");
        Path config = work.resolve("config.json");
        Files.write(config, doc.getBytes(StandardCharsets.UTF_8));
        expect(run("--seconds", "12", "--config-url", fileUrl(config.toString()), "--touch", TITLE_TOUCHES,
                "--background-at", "11") == 0, "exit code 0");
        List<Call> all = HostCallLog.calls();
        for (String m : new String[] {"initAdmobBanner", "initAdmobGameRectangle", "showAdmobStartUpInterstitial",
                "showGooglePlayStore", "showAdmobMovie", "getRakutenReward", "showRakutenRewardView",
                "sendEventTracking"})
            expect(indexOf(all, m, null) >= 0, m + " reached");
        expect(indexOf(all, "initADGBanner", null) < 0, "no ADG banner set up");
    }

    /**
     * Easy stage 1 played from the title to its clear with the rectangles, the
     * interstitial and the share of one network; the share text keeps a 4-byte character.
     */
    static void clear(boolean admob) throws IOException {
        String shareWord = "𩸽を釣った気分！全部のマスを埋めた🎯";
        String doc = read(Paths.get(shippedConfig));
        String weights = admob ? "{ \"admob\": 2147483647, \"adgeneration\": 0 }" : "{ \"admob\": 0, \"adgeneration\": 0 }";
        for (String placement : new String[] {"game_rectangle", "result_rectangle"})
            doc = doc.replaceAll("\"" + placement + "\"\\s*:\\s*\\{[^}]*\\}", "\"" + placement + "\": " + Matcher.quoteReplacement(weights));
        doc = doc.replaceAll("\"show_interstitial_count\"\\s*:\\s*\\d+", "\"show_interstitial_count\": 1");
        doc = doc.replaceAll("\"show_gameRectangle_count\"\\s*:\\s*\\d+", "\"show_gameRectangle_count\": 1");
        doc = setField(doc, "share_Word_JA", shareWord);
        Path config = work.resolve("config.json");
        Files.write(config, doc.getBytes(StandardCharsets.UTF_8));
        expect(run("--seconds", "18", "--config-url", fileUrl(config.toString()), "--touch", CLEAR_TOUCHES) == 0,
                "exit code 0");
        List<Call> all = HostCallLog.calls();
        String net = admob ? "Admob" : "ADG";
        int result = indexOf(all, "sendScreenTracking", List.of("結果画面"));
        int clearLayer = indexOf(all, "sendScreenTracking", List.of("クリア画面"));
        expect(result >= 0 && clearLayer > result, "the star result, then the clear layer");
        int shown = indexOf(all, "show" + net + "GameRectangle", List.of(true));
        int closed = indexOf(all, "show" + net + "GameRectangle", List.of(false));
        expect(shown > result && closed > shown && clearLayer > closed, "the game rectangle shown and closed on the result");
        expect(indexOf(all, "show" + net + "ResultRectangle", List.of(true)) > clearLayer, "the result rectangle on the clear layer");
        expect(indexOf(all, "showAdmobInterstitial", List.of()) > clearLayer, "the interstitial after the clear");
        String shareUrl = field(doc, "share_URL");
        expect(indexOf(all, "shareTwitter", List.of("ステージ1" + shareWord, shareUrl, "SNSImage.png")) > clearLayer,
                "the share text arrives intact");
    }

    // Title start, Easy, stage 1; the stage's one path from its start panel; close the
    // result's rectangle, tap the result away, share on the clear layer.
    static final String CLEAR_TOUCHES = "3:320,306;3.5:320,971;4:88,990;5:122,488;5.2:221,488;5.4:320,488;5.6:419,488;"
            + "5.8:518,488;6:518,588;6.2:419,588;6.4:320,588;6.6:221,588;6.8:122,588;13.5:320,250;14.5:320,600;16.5:160,200";

    // Info button, the reward button, the reward layer's video button, again the reward
    // button and its reward-view video button.
    static final String TITLE_TOUCHES = "3:580,1071;4:150,1071;5:320,500;7:150,1071;8:320,400";

    /** Every static method of the host interface was reached by one of the cases. */
    static void allReached() throws IOException {
        TreeSet<String> reached = new TreeSet<>();
        try (Stream<Path> dirs = Files.list(work.getParent())) {
            for (Path d : dirs.collect(Collectors.toList())) {
                Path f = d.resolve("reached.txt");
                if (Files.exists(f)) reached.addAll(Files.readAllLines(f, StandardCharsets.UTF_8));
            }
        }
        for (Map.Entry<String, String> e : ACTIVITY_METHODS.entrySet())
            expect(reached.contains(ACTIVITY + " " + e.getKey() + " " + e.getValue()), e.getKey() + e.getValue() + " reached");
        expect(reached.contains(ALERT + " createInstance " + CREATE_INSTANCE), "createInstance reached");
        expect(reached.contains(ALERT + " showAlertView " + SHOW_ALERT), "showAlertView reached");
    }

    // ---- a run driven live from another thread, as a phone's UI thread drives it ----

    /**
     * The title's START button (design 320, 306) in the surface's pixels, per surface:
     * 640 x 1136 fitted whole and centred, y down. The phone shape leaves a bar above and
     * below, the wide one a bar left and right.
     */
    static final Map<String, float[]> START_PIXEL = Map.of(
            "450x800", new float[] {225f, 584.21875f},
            "1080x2400", new float[] {540f, 1642.125f},
            "1200x1136", new float[] {600f, 830f});

    // Frames the game's thread has run since pacing started; pacing slows the virtual
    // clock to a few times real time, so the run outlasts the driving thread's steps.
    static final AtomicLong frames = new AtomicLong();
    static volatile boolean pacing = true;

    static void pace() {
        frames.incrementAndGet();
        if (!pacing) return;
        try {
            Thread.sleep(2);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        GameRunner.runOnGameThread(JniHostTest::pace);
    }

    /**
     * From the Java main thread while the game runs on a thread of its own: touches by
     * pixel position, the back key, and the activity going to the background and back.
     * Before the run and after it, the same calls are dropped.
     */
    static void live(String window) throws Exception {
        float[] start = START_PIXEL.get(window);
        String doc = read(Paths.get(shippedConfig));
        // Without a game: nothing is kept for a later run, nothing breaks.
        GameRunner.touch(GameRunner.TOUCH_BEGAN, 1, start[0], start[1]);
        GameRunner.touch(GameRunner.TOUCH_ENDED, 1, start[0], start[1]);
        GameRunner.backKey();
        GameRunner.enterBackground();
        GameRunner.enterForeground();

        AppActivity.onFirstCall = JniHostTest::pace;
        AtomicInteger rc = new AtomicInteger(-1);
        Thread game = new Thread(() -> rc.set(run("--seconds", "60", "--window", window,
                "--config-url", fileUrl(shippedConfig))), "game");
        game.start();

        String title = "タイトル画面", levels = "難易度選択画面";
        await(game, "the title", c -> c.method.equals("sendScreenTracking") && c.args.equals(List.of(title)));
        expect(HostCallLog.calls().stream().noneMatch(c -> c.method.equals("backKeyNotTaken")
                || c.method.equals("sendEventTracking")), "input given before the run was dropped");
        settle(game);  // the cross-fade from the splash is over

        // Phases and finger ids as a phone reports them: a cancelled press does nothing.
        GameRunner.touch(GameRunner.TOUCH_BEGAN, 7, start[0], start[1]);
        awaitFrames(game, 2);
        GameRunner.touch(GameRunner.TOUCH_CANCELLED, 7, start[0], start[1]);
        GameRunner.touch(9, 7, start[0], start[1]);  // no such phase: dropped
        GameRunner.touch(GameRunner.TOUCH_ENDED, 7, Float.NaN, start[1]);
        settle(game);
        expect(count(levels) == 0, "a cancelled press on START opens nothing");
        tap(game, 3, start);
        await(game, "the difficulty select after tapping START at " + Arrays.toString(start),
                c -> c.method.equals("sendScreenTracking") && c.args.equals(List.of(levels)));

        // Back from the difficulty select: the title again, whose START opens it anew.
        settle(game);
        GameRunner.backKey();
        settle(game);
        expect(count("backKeyNotTaken") == 0, "the difficulty select took the back key");
        tap(game, 4, start);
        awaitCount(game, "the difficulty select again, from the title", levels, 2);
        settle(game);
        GameRunner.backKey();
        settle(game);
        GameRunner.backKey();
        awaitCount(game, "backKeyNotTaken for a back on the title", "backKeyNotTaken", 1);
        Call notTaken = HostCallLog.calls().stream().filter(c -> c.method.equals("backKeyNotTaken")).findFirst().get();
        expect(notTaken.thread.equals("game"), "backKeyNotTaken on the game's thread: " + notTaken);

        // Background and foreground, given while the game's thread is busy: none waits for
        // it. A second pause in a row is ignored; after coming back, a pause counts again.
        int before = HostCallLog.calls().size();
        CountDownLatch parked = new CountDownLatch(1), release = new CountDownLatch(1);
        GameRunner.runOnGameThread(() -> {
            parked.countDown();
            try {
                release.await();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        });
        expect(parked.await(20, TimeUnit.SECONDS), "the game's thread took the task");
        Thread host = new Thread(() -> {
            GameRunner.enterBackground();
            GameRunner.enterBackground();
            GameRunner.enterForeground();
            GameRunner.enterBackground();
            GameRunner.touch(GameRunner.TOUCH_MOVED, 2, start[0], start[1]);
            GameRunner.backKey();
        }, "host ui");
        host.start();
        host.join(10000);
        expect(!host.isAlive(), "the natives returned while the game's thread was busy");
        release.countDown();
        host.join();
        awaitCount(game, "the second pause's tracking", "showLocalNotification", 4);
        settle(game);
        List<Call> after = HostCallLog.calls();
        after = after.subList(before, after.size());
        List<String> paused = new ArrayList<>();
        for (Call c : after) paused.add(c.method + c.args);
        String date = after.isEmpty() ? "" : String.valueOf(after.get(0).args.size() > 2 ? after.get(0).args.get(2) : "");
        List<String> once = List.of(
                "sendEventTracking" + List.of("UserData", "1起動で0回プレイ", date, 1),
                "sendEventTracking" + List.of("UserData", "プレイ総数:0回", date, 1),
                "showLocalNotification" + List.of(field(doc, "notifi_1_text_JA"), intField(doc, "notifi_1_interval"), 1),
                "showLocalNotification" + List.of(field(doc, "notifi_2_text_JA"), intField(doc, "notifi_2_interval"), 2));
        List<String> twice = new ArrayList<>(once);
        twice.addAll(once);
        // The back key of a paused game still reaches the title, which lets it go.
        twice.add("backKeyNotTaken[]");
        expect(paused.equals(twice), "two pauses' host calls, then the back key: " + paused);
        GameRunner.enterForeground();

        pacing = false;
        game.join();
        expect(rc.get() == 0, "exit code 0");
        int calls = HostCallLog.calls().size();
        GameRunner.touch(GameRunner.TOUCH_BEGAN, 1, start[0], start[1]);
        GameRunner.backKey();
        GameRunner.enterBackground();
        GameRunner.runOnGameThread(() -> HostCallLog.record("after the run"));
        expect(HostCallLog.calls().size() == calls, "input after the run was dropped");
    }

    /** A tap as a finger makes it: down, up a couple of frames later. */
    static void tap(Thread game, int finger, float[] at) {
        GameRunner.touch(GameRunner.TOUCH_BEGAN, finger, at[0], at[1]);
        awaitFrames(game, 2);
        GameRunner.touch(GameRunner.TOUCH_ENDED, finger, at[0], at[1]);
    }

    /** One second of game time: past any cross-fade, and past every task posted before. */
    static void settle(Thread game) { awaitFrames(game, 60); }

    static void awaitFrames(Thread game, long n) {
        long until = frames.get() + n;
        waitFor(game, "game frames", () -> frames.get() >= until);
    }

    static void await(Thread game, String what, Predicate<Call> call) {
        waitFor(game, what, () -> HostCallLog.calls().stream().anyMatch(call));
    }

    static void awaitCount(Thread game, String what, String methodOrScreen, long n) {
        waitFor(game, what, () -> count(methodOrScreen) >= n);
    }

    /** Calls of a method, or screen tracking calls of a screen name. */
    static long count(String methodOrScreen) {
        return HostCallLog.calls().stream().filter(c -> c.method.equals(methodOrScreen)
                || (c.method.equals("sendScreenTracking") && c.args.equals(List.of(methodOrScreen)))).count();
    }

    /** Polls until done, the run ends or 20 s pass; a failure names what never came. */
    static void waitFor(Thread game, String what, java.util.function.BooleanSupplier done) {
        long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(20);
        while (!done.getAsBoolean()) {
            if (!game.isAlive() || System.nanoTime() > deadline) {
                expect(false, "waited for " + what + (game.isAlive() ? " for 20 s" : " until the run ended"));
                throw new IllegalStateException("gave up waiting for " + what);
            }
            try {
                Thread.sleep(1);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return;
            }
        }
    }

    static int intField(String doc, String key) {
        Matcher m = Pattern.compile("\"" + Pattern.quote(key) + "\"\\s*:\\s*\"?(-?\\d+)").matcher(doc);
        if (!m.find()) throw new IllegalStateException("no " + key + " in the configuration");
        return Integer.parseInt(m.group(1));
    }

    // ---- helpers ----

    static int run(String... options) {
        List<String> args = new ArrayList<>(List.of("--headless", "--resources", resources, "--data-dir", work.toString()));
        args.addAll(Arrays.asList(options));
        return GameRunner.nativeRun(args.toArray(new String[0]));
    }

    static void writeReached() throws IOException {
        TreeSet<String> lines = new TreeSet<>();
        for (Call c : HostCallLog.calls()) {
            lines.add(c.className + " " + c.method + " " + c.descriptor);
            String want = c.className.equals(ACTIVITY) ? ACTIVITY_METHODS.get(c.method)
                    : c.method.equals("createInstance") ? CREATE_INSTANCE : SHOW_ALERT;
            expect(c.descriptor.equals(want), c.method + " reached with " + c.descriptor + ", the interface says " + want);
        }
        Files.write(work.resolve("reached.txt"), lines, StandardCharsets.UTF_8);
    }

    static String dump() { return work.resolve("scene.json").toString(); }

    static String fileUrl(String path) { return Paths.get(path).toAbsolutePath().toUri().toString(); }

    static String read(Path p) throws IOException { return new String(Files.readAllBytes(p), StandardCharsets.UTF_8); }

    /** A string member of the configuration document. */
    static String field(String doc, String key) {
        Matcher m = Pattern.compile("\"" + Pattern.quote(key) + "\"\\s*:\\s*\"([^\"]*)\"").matcher(doc);
        if (!m.find()) throw new IllegalStateException("no " + key + " in the configuration");
        return m.group(1);
    }

    static String setField(String doc, String key, String value) {
        return doc.replaceFirst("(\"" + Pattern.quote(key) + "\"\\s*:\\s*)\"[^\"]*\"", "$1\"" + Matcher.quoteReplacement(value) + "\"");
    }

    /** Index of the first call of method (with these arguments unless null), or -1. */
    static int indexOf(List<Call> calls, String method, List<Object> args) {
        for (int i = 0; i < calls.size(); ++i)
            if (calls.get(i).method.equals(method) && (args == null || calls.get(i).args.equals(args))) return i;
        return -1;
    }

    static void expect(boolean ok, String what) {
        if (!ok) {
            ++failures;
            System.err.println("FAILED: " + what);
        }
    }

    static void deleteTree(Path p) throws IOException {
        if (!Files.exists(p)) return;
        try (Stream<Path> s = Files.walk(p)) {
            for (Path q : s.sorted(Comparator.reverseOrder()).collect(Collectors.toList())) Files.delete(q);
        }
    }

    /** Walks the recorded calls in order. */
    static final class Calls {
        final List<Call> calls;
        int at = 0;

        Calls(List<Call> calls) { this.calls = calls; }

        boolean peekIs(String method) { return at < calls.size() && calls.get(at).method.equals(method); }

        void next(String method, Object... args) {
            if (at >= calls.size()) {
                expect(false, "expected " + method + Arrays.asList(args) + ", no more calls");
                return;
            }
            Call c = calls.get(at++);
            expect(c.method.equals(method) && c.args.equals(Arrays.asList(args)),
                    "call " + at + ": expected " + method + Arrays.asList(args) + ", got " + c);
        }

        void end() { expect(at == calls.size(), "no calls after the expected ones, got " + (calls.size() - at) + " more"); }
    }
}
