/*
 * Checks the way back from Java into C++: a JavaProxy stands for a Java interface and runs C++
 * handlers when its methods are called. Tests either fire a proxy from a thread they start or post
 * runnables to the simulated UI thread. They must join that thread, or call WaitForIdle, before
 * reading what the handlers stored. Errors thrown by handlers are looked for in the captured log,
 * since they are not to reach the Java side.
 */
#include <atomic>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Engine/Android/AndroidBridge.h"
#include "Engine/Android/JavaProxy.h"
#include "Engine/Android/JavaRunnable.h"
#include "Engine/Android/SimulatedAndroidScope.h"
#include "Engine/Core/Log.h"

using namespace engine::android;
using engine::LogLevel;

namespace {

/// A dialog button listener that counts its clicks and fails on the neutral button.
class ClickCounter final : public JavaProxy {
public:
    ClickCounter() : JavaProxy("android.content.DialogInterface$OnClickListener") {
        OnVoid("onClick", [this](const JavaArgs& args) {
            // Argument 0 is the dialog and argument 1 the button. The throw comes before any field
            // is changed, so a failing click leaves `clicks` as it was.
            if (args.Int(1) == -3) throw std::runtime_error("neutral button has no action");
            lastWhich = args.Int(1);
            thread = std::this_thread::get_id();
            ++clicks;
        });
    }
    std::atomic<int> clicks{0};
    std::atomic<int> lastWhich{0};
    // Not atomic: it may be read only after the firing thread has been joined.
    std::thread::id thread;
};

class AndroidProxyThreads : public ::testing::Test {
protected:
    // Declared before `android`, so it is built first and destroyed last and also captures what
    // the runtime logs while starting and shutting down.
    engine::LogCapture log;
    SimulatedAndroidScope android;
};

TEST_F(AndroidProxyThreads, ProxyMethodsRunOnTheThreadTheJavaSideCallsThem) {
    auto counter = std::make_shared<ClickCounter>();
    JavaObject proxy = counter->javaObject();
    EXPECT_EQ(proxy.className(), "android.content.DialogInterface$OnClickListener");
    EXPECT_EQ(counter->javaObject(), proxy) << "one Java object per proxy while it is held";

    std::thread::id firing;
    std::thread sdk([&] {
        firing = std::this_thread::get_id();
        android->FireProxy(proxy, "onClick", {JavaValue{}, std::int32_t{-1}});
    });
    sdk.join();
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_EQ(counter->lastWhich, -1);
    EXPECT_EQ(counter->thread, firing);
    EXPECT_EQ(android->CallsTo("onClick").at(0).thread, firing);
}

TEST_F(AndroidProxyThreads, NoErrorCrossesBackIntoJava) {
    auto counter = std::make_shared<ClickCounter>();
    JavaObject proxy = counter->javaObject();
    JavaValue failed, unknown, badArgs;
    std::thread caller([&] {
        failed = android->FireProxy(proxy, "onClick", {JavaValue{}, std::int32_t{-3}});
        unknown = android->FireProxy(proxy, "onDismiss");
        // The handler asks for argument 1, but only one argument is given, so this fails inside
        // the handler as an error and not as an unknown method.
        badArgs = android->FireProxy(proxy, "onClick", {std::string("not a dialog")});
    });
    caller.join();
    EXPECT_TRUE(IsNull(failed));
    EXPECT_TRUE(IsNull(unknown));
    EXPECT_TRUE(IsNull(badArgs));
    EXPECT_EQ(counter->clicks, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Exception in android.content.DialogInterface$OnClickListener.onClick: neutral button has no action"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no method 'onDismiss'"));
    // The two errors are the neutral button and the bad arguments; the unknown method counts only
    // as a warning.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(AndroidProxyThreads, RunnablesPostedToTheUiThreadRunThereInPostingOrder) {
    JavaObject activity = AndroidBridge::CurrentActivity();
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    // `i` is captured by value because the loop moves on before a runnable runs. The rest is
    // captured by reference, which holds because WaitForIdle returns before those locals go away.
    for (int i = 0; i < 20; ++i)
        activity.Call("runOnUiThread", JavaRunnable::Make([&, i] {
            std::lock_guard lock(mutex);
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
        }));
    activity.Call("runOnUiThread", JavaRunnable::Make([] { throw std::runtime_error("posted work failed"); }));
    android->WaitForIdle();
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(order[i], i);
        EXPECT_EQ(threads[i], android->uiThreadId());
    }
    EXPECT_NE(android->uiThreadId(), std::this_thread::get_id());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Exception in java.lang.Runnable.run: posted work failed"));
}

TEST_F(AndroidProxyThreads, ViewsAreChangedOnTheUiThreadAndTouchesCanBeSwallowed) {
    JavaObject activity = AndroidBridge::CurrentActivity();
    class Swallow final : public JavaProxy {
    public:
        Swallow() : JavaProxy("android.view.View$OnTouchListener") {
            // Returning true from onTouch tells Android that the touch has been used up, so it
            // goes no further.
            On("onTouch", [](const JavaArgs&) { return JavaValue(true); });
        }
    };
    JavaObject view;
    activity.Call("runOnUiThread", JavaRunnable::Make([&] {
        view = JavaObject::New("android.widget.FrameLayout", activity);
        view.Call("setOnTouchListener", std::make_shared<Swallow>());
        // The layout's -1 and -2 are MATCH_PARENT and WRAP_CONTENT.
        activity.Call("addContentView", view,
                      JavaObject::New("android.widget.FrameLayout$LayoutParams", -1, -2, 80));
    }));
    android->WaitForIdle();
    EXPECT_FALSE(android->TouchReachesGame(view));
    // 8 is View.GONE. The listener is still set, but a view that is gone receives no touches, so
    // they reach the game again.
    activity.Call("runOnUiThread", JavaRunnable::Make([&] { view.Call("setVisibility", 8); }));
    android->WaitForIdle();
    EXPECT_TRUE(android->TouchReachesGame(view));
    EXPECT_EQ(android->CallsTo("addContentView").at(0).thread, android->uiThreadId());
}

} // namespace
