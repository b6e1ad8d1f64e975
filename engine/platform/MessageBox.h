#pragma once
// The native message box: a modal panel with a title, a message and an OK button, drawn
// in the director's overlay above every screen (window and headless alike) on a dimmed
// backdrop. While a box is up it takes every new touch. Boxes shown while another is up
// stack, the newest on top. Every box shown is recorded for tests. Main thread only
// (from another thread, go through Scheduler::performFunctionInMainThread).
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

class MessageBox {
public:
    struct Entry {
        std::string title;
        std::string message;
    };

    // An empty title shows the message alone. onOk runs after the box has closed.
    static void show(const std::string& message, const std::string& title, std::function<void()> onOk = nullptr);

    // Every box shown since start-up (or the last clearHistory), oldest first.
    static const std::vector<Entry>& history();
    static void clearHistory();
    static bool isShowing();
    static size_t showingCount();
    // Closes every box without calling their onOk.
    static void dismiss();
    // As if OK were tapped on the top box; false when none is up.
    static bool pressOk();
    // The top box's root node in the overlay (named "MessageBox"), or nullptr.
    static Node* topBox();

    static constexpr const char* kFontName = "IPAGothic";
};

}  // namespace engine
