#pragma once
// Native two-button alerts with a callback: keeps each callback under a tag until the
// host reports a button of that alert, then runs it once on the engine's thread.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "JniTypes.h"

class AlertViewManager {
public:
    // As the host reports them.
    enum class ButtonType : int32_t { First = 0, Second = 1 };
    // Number of buttons handed to the host.
    enum class ButtonCount : int32_t { One = 1, Two = 2 };
    using Callback = std::function<void(ButtonType)>;

    // Highest tag handed out; the next one after it is 0.
    static constexpr int32_t lastTag = 2147483646;

    static AlertViewManager* getInstance();

    // Shows the alert; with a callback it gets the next tag, without one tag -1.
    void showAlertView(const std::string& title, const std::string& message, Callback callback, ButtonCount count,
                       const std::string& firstButton, const std::string& secondButton);
    // A button of alert tag was pressed: runs and forgets its callback. Negative and
    // unknown tags are dropped.
    void onClickCallback(ButtonType button, int tag);

    std::map<int32_t, Callback> callbacks;
    int32_t nextTag = 0;

    AlertViewManager(const AlertViewManager&) = delete;
    AlertViewManager& operator=(const AlertViewManager&) = delete;

private:
    AlertViewManager() = default;
};

extern "C" {
// May arrive on any thread: the press is queued onto the engine's main thread.
JNIEXPORT void JNICALL Java_jp_co_norima_AlertViewAndroid_onClickCallback(JNIEnv* env, jobject thiz, jint button,
                                                                          jint tag);
}
