/*
 * Exercises the alert manager against the fixture's recording host, then the host bridge on its
 * own. An alert goes out as createInstance followed by showAlertView, whose last argument is a
 * tag. The callback waits in a map under that tag until a press comes back with it, and then runs
 * during a later driver.step(). The manager is a singleton whose counter and map are read and set
 * directly here, and the tests expect to find them at zero and empty. The two tests at the end
 * have no fixture, so they take their own handlers off the bridge.
 */
#include <thread>

#include "AlertViewManager.h"
#include "BridgeFixture.h"
#include "HostBridge.h"

namespace {

using Button = AlertViewManager::ButtonType;

AlertViewManager* avm() { return AlertViewManager::getInstance(); }

// Button starts as First, so a recorded First means something only together with calls. Counting
// the calls, rather than setting a flag, is what shows up a callback that ran twice.
struct Answer {
    int calls = 0;
    Button button = Button::First;
    std::thread::id thread;
};

// The callback holds a reference, so the Answer has to stay alive as long as a press for its alert
// can still be reported.
AlertViewManager::Callback recorder(Answer& a) {
    return [&a](Button b) {
        ++a.calls;
        a.button = b;
        a.thread = std::this_thread::get_id();
    };
}

// Passing nullptr here makes an empty callback, which the manager treats differently from a real
// one: such an alert gets no tag of its own.
void show(AlertViewManager::Callback cb) {
    avm()->showAlertView("通信エラー", "設定を読み込めませんでした", std::move(cb), AlertViewManager::ButtonCount::Two,
                         "再試行", "キャンセル");
}

}  // namespace

TEST_F(BridgeFixture, AlertIsCreatedThenShownWithItsTextsCountAndTag) {
    Answer a;
    show(recorder(a));
    ASSERT_EQ(host.methodNames(), (std::vector<std::string>{"createInstance", "showAlertView"}));
    const TestHost::Call& create = host.calls()[0];
    EXPECT_EQ(create.classPath, "jp/co/norima/AlertViewAndroid");
    EXPECT_EQ(create.signature, "()Ljava/lang/Object;");
    // The six arguments match the six parameters of the signature: title, message, button count,
    // two labels and the tag. The instance is not among them. The tag is 0 because this is the
    // first alert with a callback.
    const TestHost::Call& shown = host.calls()[1];
    EXPECT_EQ(shown.classPath, "jp/co/norima/AlertViewAndroid");
    EXPECT_EQ(shown.signature, "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;I)V");
    EXPECT_EQ(shown.args, (HostArgs{std::string("通信エラー"), std::string("設定を読み込めませんでした"), int32_t(2),
                                    std::string("再試行"), std::string("キャンセル"), int32_t(0)}));
}

TEST_F(BridgeFixture, TagsCountUpAndEachCallbackRunsOnceOnTheMainThread) {
    Answer first, second, third;
    show(recorder(first));
    show(recorder(second));
    show(recorder(third));
    // Three alerts take tags 0, 1 and 2, so the last one sent is 2 while the counter already
    // stands at 3.
    EXPECT_EQ(host.lastAlertTag(), 2);
    EXPECT_EQ(avm()->callbacks.size(), 3u);
    EXPECT_EQ(avm()->nextTag, 3);

    // The button comes first and the tag second, so this is the second button of the alert with
    // tag 1.
    host.fireAlertClick(1, 1);
    EXPECT_EQ(second.calls, 0) << "queued for the main thread, not run inside the host call";
    driver.step();
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.button, Button::Second);
    EXPECT_EQ(second.thread, std::this_thread::get_id());

    host.fireAlertClick(0, 1);   // the same alert reported again
    host.fireAlertClick(0, 99);  // an alert never shown
    host.fireAlertClick(0, -1);
    // One step handles all three reports. Tag 1 lost its entry when it was answered, and 99 and -1
    // have none, so no callback runs and the entries for tags 0 and 2 remain.
    driver.step();
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(first.calls + third.calls, 0);
    EXPECT_EQ(avm()->callbacks.size(), 2u);

    host.fireAlertClick(0, 0);
    driver.step();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(first.button, Button::First);
    EXPECT_EQ(avm()->callbacks.count(2), 1u) << "an unanswered alert keeps its entry";
}

TEST_F(BridgeFixture, AnAlertWithoutCallbackIsSentWithTagMinusOne) {
    show(nullptr);
    EXPECT_EQ(host.lastAlertTag(), -1);
    EXPECT_TRUE(avm()->callbacks.empty());
    // An alert without a callback does not use up a number, so the next one that has a callback
    // still gets tag 0.
    EXPECT_EQ(avm()->nextTag, 0);
    Answer a;
    show(recorder(a));
    EXPECT_EQ(host.lastAlertTag(), 0);
    // Reports carrying -1 must not reach the waiting callback, which is stored under tag 0.
    host.fireAlertClick(0, -1);
    host.fireAlertClick(1, -1);
    driver.step();
    EXPECT_EQ(a.calls, 0);
}

TEST_F(BridgeFixture, TagsWrapToZeroAfterTheLastOne) {
    // Starting one below the last tag puts the wrap inside three alerts: 2147483645, then
    // 2147483646, then 0. The counter therefore stays out of the negative numbers, where -1
    // already means that there is no callback.
    avm()->nextTag = AlertViewManager::lastTag - 1;
    Answer a, b, c;
    show(recorder(a));
    show(recorder(b));
    show(recorder(c));
    const auto calls = host.callsOf("showAlertView");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].args[5], HostValue(int32_t(2147483645)));
    EXPECT_EQ(calls[1].args[5], HostValue(int32_t(2147483646)));
    EXPECT_EQ(calls[2].args[5], HostValue(int32_t(0)));
    EXPECT_EQ(avm()->nextTag, 1);
    // Answering the alert on the last tag shows that its entry is still found after the counter
    // has wrapped, and that its neighbours are left alone.
    host.fireAlertClick(1, 2147483646);
    driver.step();
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(a.calls + c.calls, 0);
}

// The platform answers from its own thread; the callback still runs on the engine's.
TEST_F(BridgeFixture, APressReportedFromAnotherThreadArrivesOnTheNextFrame) {
    Answer a;
    show(recorder(a));
    host.fireAlertClickFromThread(1, 0);
    EXPECT_EQ(a.calls, 0);
    driver.step();
    ASSERT_EQ(a.calls, 1);
    EXPECT_EQ(a.button, Button::Second);
    // The recorded id is compared with the test's own thread, which is the one that calls step().
    EXPECT_EQ(a.thread, std::this_thread::get_id());
}

TEST_F(BridgeFixture, NoAlertInstanceMeansNothingIsShown) {
    // createInstance still gets called and recorded but answers null, and without an instance
    // showAlertView is not attempted.
    host.setAlertInstanceNull(true);
    Answer a;
    show(recorder(a));
    EXPECT_EQ(host.methodNames(), std::vector<std::string>{"createInstance"});
    host.remove("createInstance");
    // Drops the recorded calls but not the manager's entries, so the empty list below speaks for
    // the second alert alone.
    host.clear();
    show(recorder(a));
    EXPECT_TRUE(host.calls().empty());
    // The callbacks are kept all the same; a stray report for them still works once.
    EXPECT_EQ(avm()->callbacks.size(), 2u);
}

TEST(HostBridge, CallsOnlyWhatIsRegisteredWithTheExactKey) {
    int calls = 0;
    HostArgs seen;
    // The handler captures locals by reference, so it has to be unregistered before this function
    // returns.
    HostBridge::registerMethod("a/B", "m", "(I)I", [&](const HostArgs& args) {
        ++calls;
        seen = args;
        return HostValue(int32_t(5));
    });
    // The handler's own result comes back to the caller. A key that matches nothing gives an empty
    // HostValue instead.
    EXPECT_EQ(HostBridge::callStatic("a/B", "m", "(I)I", {int32_t(3)}), HostValue(int32_t(5)));
    EXPECT_EQ(seen, HostArgs{int32_t(3)});
    // Another signature, class or name is another method.
    EXPECT_EQ(HostBridge::callStatic("a/B", "m", "(Z)I", {true}), HostValue());
    EXPECT_EQ(HostBridge::callStatic("a/C", "m", "(I)I", {int32_t(3)}), HostValue());
    EXPECT_EQ(HostBridge::callStatic("a/B", "n", "(I)I", {int32_t(3)}), HostValue());
    EXPECT_EQ(calls, 1);

    // Instance methods get their receiver first; a null receiver calls nothing.
    HostBridge::callMethod(HostObject{"a/B", 9}, "m", "(I)I", {int32_t(4)});
    EXPECT_EQ(seen, (HostArgs{HostObject{"a/B", 9}, int32_t(4)}));
    // A handle of 0 makes the receiver null even though its class is registered. The count of 2 is
    // the one static call plus the one on handle 9.
    HostBridge::callMethod(HostObject{"a/B", 0}, "m", "(I)I", {int32_t(4)});
    EXPECT_EQ(calls, 2);

    // Values are not converted between types: the text "5" is no int, so the fallback -1 is
    // returned, and the int 1 is not taken as true.
    EXPECT_EQ(HostBridge::toInt(HostValue(std::string("5")), -1), -1);
    EXPECT_FALSE(HostBridge::toBool(HostValue(int32_t(1))));
    HostBridge::unregisterMethod("a/B", "m", "(I)I");
    EXPECT_FALSE(HostBridge::hasMethod("a/B", "m", "(I)I"));
}

TEST(HostBridge, AResolverAnswersWhatTheTableLacks) {
    std::vector<std::string> asked;
    // An empty Method is the resolver's way of saying that it has no such method. Each question is
    // logged first, so refused ones are in the list too.
    HostBridge::setResolver([&](const std::string& cls, const std::string& name, const std::string& sig, bool instance) {
        asked.push_back(cls + " " + name + sig + (instance ? " instance" : " static"));
        if (name != "found") return HostBridge::Method();
        // Returning the argument count makes the receiver visible: one argument gives 1 in a
        // static call and 2 in an instance call.
        return HostBridge::Method([](const HostArgs& args) { return HostValue(int32_t(args.size())); });
    });
    HostBridge::registerMethod("a/B", "table", "()I", [](const HostArgs&) { return HostValue(int32_t(-7)); });
    EXPECT_EQ(HostBridge::callStatic("a/B", "table", "()I"), HostValue(int32_t(-7)));  // the table first
    EXPECT_EQ(HostBridge::callStatic("a/B", "found", "(I)I", {int32_t(1)}), HostValue(int32_t(1)));
    EXPECT_EQ(HostBridge::callStatic("a/B", "missing", "()I"), HostValue());
    // Asking whether a method exists goes to the resolver as well, and counts as a static lookup
    // in the log.
    EXPECT_TRUE(HostBridge::hasMethod("a/B", "found", "()V"));
    EXPECT_FALSE(HostBridge::hasMethod("a/B", "missing", "()V"));
    // Instance methods: the receiver's class, the receiver first.
    EXPECT_EQ(HostBridge::callMethod(HostObject{"o/O", 3}, "found", "(I)I", {int32_t(1)}), HostValue(int32_t(2)));
    // The method called "table" is absent from this list because the resolver is not consulted
    // when the table has an entry.
    EXPECT_EQ(asked, (std::vector<std::string>{"a/B found(I)I static", "a/B missing()I static", "a/B found()V static",
                                               "a/B missing()V static", "o/O found(I)I instance"}));
    // An empty resolver switches the lookup off. It must go before the function ends, since it
    // writes to a local vector.
    HostBridge::setResolver({});
    EXPECT_EQ(HostBridge::callStatic("a/B", "found", "(I)I", {int32_t(1)}), HostValue());
    HostBridge::clear();
}
