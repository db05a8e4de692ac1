#include <gtest/gtest.h>

#include <mutex>

#include "host/base/Threads.h"
#include "host/testing/HostFixture.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/Bridge.h"
#include "platform/android/StandInScope.h"
#include "platform/android/StandIns.h"

namespace {

using namespace Platform::Android;
using Host::PlatformKind;

constexpr const char* kUtility = "com.qor.android.AndroidUtility";
constexpr const char* kVibrator = "android.os.SystemVibrator";

class BridgeTest : public Host::Testing::HostFixture {
protected:
    StandInScope scope_;

    // Looks the activity up afresh on each call, so the platform kind must be one where Java
    // classes can be reached at that moment.
    static JavaObject Activity() { return JavaClass(kPlayerActivityClass).GetStatic<JavaObject>("currentActivity"); }

    // The message of the Android-side exception `call` raises ("" when it raises none).
    template <typename F>
    static std::string Raised(F&& call) {
        // Only AndroidException is turned into text. Any other C++ exception passes through and
        // fails the test, so it can't be mistaken for a Java-side error.
        try {
            call();
        } catch (const AndroidException& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(BridgeTest, ScriptedAnswerReachesTheCallerAndIsCounted) {
    // Argument 0 is the activity and argument 1 the key. The empty Value stands for a Java null,
    // which a caller asking for std::optional reads as nullopt.
    Bridge::Script(kUtility, "getStringFromMetaData", [](const Invocation& call) -> Value {
        return call.Arg<std::string>(1) == "productGroup" ? Value("gp-global") : Value();
    });
    JavaClass utility(kUtility);
    auto activity = Activity();
    EXPECT_EQ(utility.CallStatic<std::optional<std::string>>("getStringFromMetaData", activity, "productGroup"),
              "gp-global");
    EXPECT_EQ(utility.CallStatic<std::optional<std::string>>("getStringFromMetaData", activity, "other"), std::nullopt);
    // A call answered with null counts like any other, so both lookups are included.
    EXPECT_EQ(Bridge::CallCount(kUtility, "getStringFromMetaData"), 2);

    // A scripted answer of the wrong type is the caller's cast failure, not a silent conversion.
    Bridge::Answer(kUtility, "isEmulator", std::string("yes"));
    EXPECT_EQ(Raised([&] { utility.CallStatic<bool>("isEmulator"); }),
              "java.lang.ClassCastException: java.lang.String cannot be cast to boolean");

    Bridge::Unscript(kUtility, "isEmulator");
    EXPECT_FALSE(utility.CallStatic<bool>("isEmulator"));
}

TEST_F(BridgeTest, ACallMadeFromInsideAStandInKeepsBothArgumentListsApart) {
    JavaClass utility(kUtility);
    // Used both by the test and from inside the script below, so that one call to this method is
    // still running when the next one starts.
    const auto lookUp = [&](const JavaObject& activity, const std::string& key) {
        return utility.CallStatic<std::optional<std::string>>("getStringFromMetaData", activity, key);
    };
    Bridge::Script(kUtility, "getStringFromMetaData", [&](const Invocation& call) -> Value {
        const std::string key = call.Arg<std::string>(1);
        // Ends the recursion: the nested lookup passes "inner-key", which is handed straight back,
        // so calls go only one level deep.
        if (key != "outer") return Value(key);
        const std::optional<std::string> inner = lookUp(call.Arg<JavaObject>(0), "inner-key");
        // Reads the argument again after the nested call on purpose, instead of using the copy in
        // key. If the two calls shared one argument list, this would now read "inner-key" and the
        // result would be "inner-key+inner-key".
        return Value(call.Arg<std::string>(1) + "+" + inner.value_or("none"));
    });
    const JavaObject activity = Activity();
    EXPECT_EQ(lookUp(activity, "outer"), "outer+inner-key");
    EXPECT_EQ(lookUp(activity, "again"), "again");
    // Three calls: "outer", the nested "inner-key" and "again".
    EXPECT_EQ(Bridge::CallCount(kUtility, "getStringFromMetaData"), 3);
}

TEST_F(BridgeTest, ClassesAreMissingOffAndroidAndWhenMadeMissing) {
    // A class is reachable only when the kind is Android and the class isn't marked missing. The
    // other rows must raise the same ClassNotFoundException, whichever of the two conditions
    // fails.
    struct Case {
        PlatformKind kind;
        bool missing;
        bool reachable;
    } cases[] = {
        {PlatformKind::Android, false, true},        {PlatformKind::Android, true, false},
        {PlatformKind::LinuxDesktop, false, false},  {PlatformKind::Editor, false, false},
        {PlatformKind::WindowsPlayer, false, false},
    };
    for (const auto& c : cases) {
        // The previous row may have left a kind without Java classes, and Activity() would then
        // raise here, outside Raised.
        Host::Platform::SetKind(PlatformKind::Android);
        auto activity = Activity();  // taken on Android, used after the switch
        Host::Platform::SetKind(c.kind);
        // Called with false as well, so that the mark set by the second row doesn't carry over
        // into later rows.
        Bridge::SetMissing(kUtility, c.missing);
        const std::string notFound = std::string("java.lang.ClassNotFoundException: ") + kUtility;
        // Making the class handle is enough to raise; no method has to be called.
        EXPECT_EQ(Raised([&] { (void)JavaClass{kUtility}; }), c.reachable ? "" : notFound) << static_cast<int>(c.kind);
        if (c.reachable) {
            EXPECT_EQ(JavaClass(kUtility).CallStatic<std::int32_t>("getIntFromMetaData", activity, "k"), 0);
        } else if (!c.missing) {
            // Off Android even handles taken earlier cannot reach the Android side.
            EXPECT_NE(Raised([&] { activity.Call<JavaObject>("getPackageManager"); }), "");
        }
    }
}

TEST_F(BridgeTest, UnknownMethodsWrongArgumentsAndNullHandlesRaise) {
    auto vibrator = Activity().Call<JavaObject>("getSystemService", "vibrator");
    JavaClass utility(kUtility);
    // Each row holds a call to run and the full text it must raise. A method is looked up by name,
    // argument types and result type together, so a wrong result type is reported as a missing
    // method, not as a failed cast.
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string expected;
    } cases[] = {
        {"unknown static", [&] { utility.CallStatic("foo"); },
         "java.lang.NoSuchMethodError: no static method 'foo' in class com.qor.android.AndroidUtility"},
        {"unknown instance", [&] { vibrator.Call("foo", 1); },
         "java.lang.NoSuchMethodError: no method 'foo' in class android.os.SystemVibrator"},
        {"string for long", [&] { vibrator.Call("vibrate", "100"); },
         "java.lang.NoSuchMethodError: no method 'vibrate(java.lang.String) returning void' in class "
         "android.os.SystemVibrator"},
        {"int for long", [&] { vibrator.Call("vibrate", 100); },
         "java.lang.NoSuchMethodError: no method 'vibrate(int) returning void' in class android.os.SystemVibrator"},
        {"too many", [&] { vibrator.Call("cancel", true); },
         "java.lang.NoSuchMethodError: no method 'cancel(boolean) returning void' in class android.os.SystemVibrator"},
        {"wrong result type", [&] { vibrator.Call<std::int32_t>("hasVibrator"); },
         "java.lang.NoSuchMethodError: no method 'hasVibrator() returning int' in class android.os.SystemVibrator"},
        {"constructor", [&] { JavaObject point("android.graphics.Point", "1", "2"); },
         "java.lang.NoSuchMethodError: no constructor (java.lang.String, java.lang.String) in class "
         "android.graphics.Point"},
        {"field", [&] { JavaClass("android.os.Build$VERSION").GetStatic<std::int32_t>("SDK"); },
         "java.lang.NoSuchFieldError: no static field 'SDK' in class android.os.Build$VERSION"},
        {"field type", [&] { JavaClass("android.os.Build").GetStatic<std::int32_t>("MODEL"); },
         "java.lang.NoSuchFieldError: no static field 'MODEL' in class android.os.Build"},
        {"null handle", [&] { JavaObject().Call("cancel"); },
         "java.lang.NullPointerException: 'cancel' on a null handle"},
        {"disposed handle",
         [&] {
             // Once disposed, the copy must behave exactly like the default-constructed handle in
             // the row above, down to the message.
             auto copy = vibrator;
             copy.Dispose();
             copy.Call("cancel");
         },
         "java.lang.NullPointerException: 'cancel' on a null handle"},
    };
    for (const auto& c : cases) EXPECT_EQ(Raised(c.call), c.expected) << c.what;
    EXPECT_TRUE(StandIns::Records().vibratorCalls.empty());
}

TEST_F(BridgeTest, ScriptedThrowReachesTheCallerInsteadOfTheStandIn) {
    auto vibrator = Activity().Call<JavaObject>("getSystemService", "vibrator");
    // The script names the method without a signature, so it covers both the single-duration and
    // the pattern form of vibrate.
    Bridge::Throw(kVibrator, "vibrate", "java.lang.SecurityException", "Requires VIBRATE permission");
    try {
        // The explicit 64-bit type selects the Java long overload. A plain 50 would be an int,
        // which matches no overload, as shown further down.
        vibrator.Call("vibrate", std::int64_t{50});
        FAIL() << "no exception";
    } catch (const AndroidException& e) {
        EXPECT_EQ(e.JavaClassName(), "java.lang.SecurityException");
        EXPECT_EQ(e.Message(), "Requires VIBRATE permission");
    }
    // Both overloads throw; argument checks still come first.
    EXPECT_NE(Raised([&] { vibrator.Call("vibrate", std::vector<std::int64_t>{0, 10}, -1); }), "");
    EXPECT_NE(Raised([&] { vibrator.Call("vibrate", 50); }).find("NoSuchMethodError"), std::string::npos);
    EXPECT_TRUE(StandIns::Records().vibratorCalls.empty());
    // Counts the two calls that reached the scripted throw. The int call failed in the lookup and
    // isn't counted.
    EXPECT_EQ(Bridge::CallCount(kVibrator, "vibrate"), 2);
}

// A class registered by a caller (as the services client registers its own), calling back through
// a proxy: the callback runs on the Android thread, and what the proxy queues reaches the main
// thread on the next frame.
TEST_F(BridgeTest, ProxyCallbacksRunOnTheAndroidThreadAndQueueToTheMainThread) {
    Bridge::Register(StandInClass("com.vyn.sdk.debug.Debug")
                         .Static("setDebugListener", {Type::Object}, Type::Void, [](const Invocation& call) -> Value {
                             // Only a proxy is called back; an argument of any other kind is
                             // ignored.
                             if (auto* proxy = std::get_if<ProxyRef>(&call.args[0])) {
                                 AndroidThread::CallProxy(*proxy, "onLog", {std::string("line 1")});
                                 AndroidThread::CallProxy(*proxy, "onLog", {std::string("line 2")});
                             }
                             return {};
                         }));

    // Guards mainQueue and callbackThreads, which the proxy callback fills on the Android thread.
    // The variables delivered and deliveredOn need no lock, because they are written only by work
    // the frame hook runs on the main thread.
    std::mutex mutex;
    std::vector<std::function<void()>> mainQueue;
    std::vector<int> callbackThreads;
    std::vector<std::string> delivered;
    int deliveredOn = 0;
    engine().loop().AddHook(Host::LoopPhase::FrameStart, 0, [&] {
        std::vector<std::function<void()>> work;
        {
            // The queue is swapped out under the lock and run after it is released. Work that took
            // the same mutex would otherwise deadlock, and the Android thread would be held up
            // while the work runs. Anything queued in the meantime waits for the next frame.
            std::lock_guard lock(mutex);
            work.swap(mainQueue);
        }
        for (auto& w : work) w();
    });

    auto listener = std::make_shared<JavaProxy>("com.vyn.sdk.debug.IDebugListener");
    listener->On("onLog", [&](const std::vector<Value>& args) -> Value {
        std::lock_guard lock(mutex);
        callbackThreads.push_back(Host::Threads::CurrentId());
        // The text is copied into the closure because args is a reference that can't be relied on
        // once the callback has returned, while this work runs on a later frame.
        mainQueue.push_back([&, text = FromValue<std::string>(args.at(0))] {
            delivered.push_back(text);
            deliveredOn = Host::Threads::CurrentId();
        });
        return {};
    });
    JavaClass("com.vyn.sdk.debug.Debug").CallStatic("setDebugListener", listener);

    // Both callbacks have finished after this, so callbackThreads can be read without the lock.
    AndroidThread::WaitUntilIdle();
    ASSERT_EQ(callbackThreads.size(), 2u);
    EXPECT_NE(AndroidThread::Id(), 0);
    EXPECT_EQ(callbackThreads[0], AndroidThread::Id());
    EXPECT_EQ(callbackThreads[1], AndroidThread::Id());
    EXPECT_NE(callbackThreads[0], Host::Threads::MainThreadId());
    // The lines are queued but no frame has run since, so nothing may have been delivered yet.
    EXPECT_TRUE(delivered.empty());

    Step();
    EXPECT_EQ(delivered, (std::vector<std::string>{"line 1", "line 2"}));
    EXPECT_EQ(deliveredOn, Host::Threads::MainThreadId());
}

// The proxy has no handler set with On, so the lookup fails on the Android thread, where the error
// can't travel back to the caller. It ends up in the log as an exception, and the test itself sees
// no throw.
TEST_F(BridgeTest, AProxyWithoutTheMethodFailsOnTheAndroidSideOnly) {
    auto listener = std::make_shared<JavaProxy>("com.vyn.sdk.core.OnSDKFinish");
    AndroidThread::CallProxy(listener, "onSdkFinish", {std::int32_t{2000}, std::string("ok"), std::string("")});
    AndroidThread::WaitUntilIdle();
    EXPECT_TRUE(
        logs().Contains("java.lang.NoSuchMethodError: no method 'onSdkFinish' in interface "
                        "com.vyn.sdk.core.OnSDKFinish",
                        Host::LogType::Exception));
}

TEST_F(BridgeTest, TheAndroidThreadStopsWithTheHostAndStartsAgainWhenNeeded) {
    // Atomic because the posted work increments it on the Android thread while the test reads it
    // from its own.
    std::atomic<int> runs{0};
    AndroidThread::Post([&] { ++runs; });
    // Posting work is enough to start the thread; a nonzero id shows that it exists.
    EXPECT_NE(AndroidThread::Id(), 0);
    RestartHost();  // the quit stops and joins it, after the work in hand
    EXPECT_EQ(AndroidThread::Id(), 0);
    // Nothing waited for the thread before the restart, so a count of 1 shows that stopping
    // finishes the work already posted.
    EXPECT_EQ(runs, 1);

    AndroidThread::Post([&] { ++runs; });
    AndroidThread::WaitUntilIdle();
    EXPECT_EQ(runs, 2);
    AndroidThread::Stop();
    EXPECT_EQ(AndroidThread::Id(), 0);
}

// Uses no fixture, because the test has to end one scope and begin another itself. The second
// scope is needed to look at the result, since the kind falls back to LinuxDesktop between them
// and Java classes can't be reached there.
TEST(StandInScopeTest, EndingTheScopeUndoesScriptsSettingsAndKind) {
    {
        StandInScope scope;
        Bridge::Answer(kUtility, "isEmulator", true);
        Bridge::SetMissing("android.os.Build");
        StandIns::Configure([](StandInSettings& s) { s.sdkInt = 26; });
        StandIns::Record([](StandInRecords& r) { ++r.finishCount; });
        EXPECT_TRUE(JavaClass(kUtility).CallStatic<bool>("isEmulator"));
    }
    EXPECT_EQ(Host::Platform::Kind(), PlatformKind::LinuxDesktop);
    StandInScope scope;
    EXPECT_FALSE(JavaClass(kUtility).CallStatic<bool>("isEmulator"));
    // Only the call in this scope is counted; the scripted one in the first scope has been
    // forgotten.
    EXPECT_EQ(Bridge::CallCount(kUtility, "isEmulator"), 1);
    EXPECT_EQ(JavaClass("android.os.Build$VERSION").GetStatic<int>("SDK_INT"), 30);
    EXPECT_NO_THROW(JavaClass("android.os.Build"));
    EXPECT_EQ(StandIns::Records().finishCount, 0);
}

}  // namespace
