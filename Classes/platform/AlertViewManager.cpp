/*
 * Links an alert's callback to an integer tag, so that the host can report a press by number
 * alone. Showing stores the callback and passes the tag on; the exported JNI function queues the
 * press onto the main thread, where the callback is taken out and run. The map and the tag counter
 * have no lock, so alerts must be shown from that same thread.
 */
#include "AlertViewManager.h"

#include "AlertView.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/Director.h"

AlertViewManager* AlertViewManager::getInstance() {
    static AlertViewManager* instance = new AlertViewManager();
    return instance;
}

void AlertViewManager::showAlertView(const std::string& title, const std::string& message, Callback callback,
                                     ButtonCount count, const std::string& firstButton,
                                     const std::string& secondButton) {
    int32_t tag = -1;
    if (callback) {
        tag = nextTag;
        callbacks.insert_or_assign(tag, std::move(callback));
        // After 2147483646 comes 0, so the increment cannot overflow into a negative tag, which
        // would mean no callback.
        nextTag = nextTag >= lastTag ? 0 : nextTag + 1;
    }
    AlertView::showAlertView(title, message, static_cast<int>(count), firstButton, secondButton, tag);
}

void AlertViewManager::onClickCallback(ButtonType button, int tag) {
    if (tag < 0) return;
    auto it = callbacks.find(tag);
    if (it == callbacks.end()) return;
    // Taken out first so a callback that shows another alert cannot disturb the map entry.
    Callback callback = std::move(it->second);
    callbacks.erase(it);
    if (callback) callback(button);
}

extern "C" JNIEXPORT void JNICALL Java_jp_co_norima_AlertViewAndroid_onClickCallback(JNIEnv*, jobject, jint button,
                                                                                     jint tag) {
    // Plain copies are captured because the closure runs later, when the JNI environment and
    // object of this call may no longer be used.
    const int32_t b = button, t = tag;
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([b, t] {
        AlertViewManager::getInstance()->onClickCallback(static_cast<AlertViewManager::ButtonType>(b), t);
    });
}
