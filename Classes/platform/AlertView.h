#pragma once
// Makes the host call that shows a native alert; the answer comes back through
// AlertViewManager.
#include <string>

class AlertView {
public:
    static constexpr const char* AlertClass = "jp/co/norima/AlertViewAndroid";

    // Asks the host for an alert instance and shows title, message and count buttons
    // labelled first and second; the host reports the pressed button with tag.
    static void showAlertView(const std::string& title, const std::string& message, int count,
                              const std::string& firstButton, const std::string& secondButton, int tag);
};
