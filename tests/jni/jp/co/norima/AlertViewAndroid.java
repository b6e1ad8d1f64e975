package jp.co.norima;

import java.util.concurrent.ConcurrentLinkedQueue;
import jp.co.Tessra.HostCallLog;

/**
 * The native alert for tests: records each alert and answers it from a new thread, as a
 * UI thread would, with the next button of {@link #answers}; an alert with no answer
 * left stays up.
 */
public class AlertViewAndroid {
    /** Buttons to press, one per alert in turn (0 the first, 1 the second). */
    public static final ConcurrentLinkedQueue<Integer> answers = new ConcurrentLinkedQueue<>();
    /** How often each answer is pressed (a second press of one alert must change nothing). */
    public static volatile int pressesPerAnswer = 1;

    public static Object createInstance() {
        HostCallLog.record();
        return new AlertViewAndroid();
    }

    public void showAlertView(String title, String message, int buttonCount, String firstButton, String secondButton,
            int tag) {
        HostCallLog.record(title, message, buttonCount, firstButton, secondButton, tag);
        Integer button = answers.poll();
        if (button == null) return;
        Thread presser = new Thread(() -> {
            for (int i = 0; i < pressesPerAnswer; ++i) onClickCallback(button, tag);
        }, "alert-button-" + tag);
        presser.start();
        // The game's thread waits for the press, so the run does not hurry past it on its
        // virtual clock; the press itself still lands in the game's main-thread queue.
        try {
            presser.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    public static native void onClickCallback(int button, int tag);
}
