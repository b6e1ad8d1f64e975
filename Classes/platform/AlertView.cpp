/*
 * Turns an alert request into two host calls: a static one that creates the alert object, then one
 * on that object with the texts, button count and tag.
 */
#include "AlertView.h"

#include "HostBridge.h"

void AlertView::showAlertView(const std::string& title, const std::string& message, int count,
                              const std::string& firstButton, const std::string& secondButton, int tag) {
    HostObject alert = HostBridge::toObject(HostBridge::callStatic(AlertClass, "createInstance", "()Ljava/lang/Object;"));
    // Any result other than an object reads as handle 0 and ends the request here.
    if (!alert) return;
    HostBridge::callMethod(alert, "showAlertView",
                           "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;I)V",
                           {title, message, int32_t(count), firstButton, secondButton, int32_t(tag)});
}
