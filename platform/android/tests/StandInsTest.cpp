#include <gtest/gtest.h>

#include "host/testing/HostFixture.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/Bridge.h"
#include "platform/android/StandInScope.h"
#include "platform/android/StandIns.h"

namespace {

using namespace Platform::Android;
using Kind = VibratorCall::Kind;

class StandInsTest : public Host::Testing::HostFixture {
protected:
    StandInScope scope_;

    static JavaObject Activity() { return JavaClass(kPlayerActivityClass).GetStatic<JavaObject>("currentActivity"); }
    // Asks the activity for the service every time, so a setting changed just before the call is
    // taken into account.
    static JavaObject Vibrator() { return Activity().Call<JavaObject>("getSystemService", "vibrator"); }
};

TEST_F(StandInsTest, VibratorRecordsEveryCall) {
    auto vibrator = Vibrator();
    ASSERT_FALSE(vibrator.IsNull());
    EXPECT_TRUE(vibrator.Call<bool>("hasVibrator"));
    vibrator.Call("vibrate", std::int64_t{50});
    vibrator.Call("vibrate", std::vector<std::int64_t>{0, 100, 50, 100}, -1);
    vibrator.Call("cancel");
    // Fields not named in a row keep their defaults and are compared too, so a plain vibrate must
    // also carry no pattern. The hasVibrator query is recorded like the other calls.
    const std::vector<VibratorCall> expected = {
        {.kind = Kind::HasVibrator},
        {.kind = Kind::Vibrate, .milliseconds = 50},
        {.kind = Kind::VibratePattern, .pattern = {0, 100, 50, 100}, .repeat = -1},
        {.kind = Kind::Cancel},
    };
    EXPECT_EQ(StandIns::Records().vibratorCalls, expected);

    // Android refuses a repeat index outside the pattern and vibrates nothing.
    try {
        // The pattern has two entries, so the indexes it can repeat from are 0 and 1, with -1 for
        // no repeat. The value 2 is the first one past the end.
        vibrator.Call("vibrate", std::vector<std::int64_t>{0, 100}, 2);
        ADD_FAILURE() << "no exception";
    } catch (const AndroidException& e) {
        EXPECT_EQ(e.JavaClassName(), "java.lang.ArrayIndexOutOfBoundsException");
    }
    // The refused call must leave no record either, so the size is still that of the expected
    // list.
    EXPECT_EQ(StandIns::Records().vibratorCalls.size(), expected.size());
}

TEST_F(StandInsTest, VibratorCanBeAbsentOrWithoutMotor) {
    // Two different situations: here the service exists but reports no motor, while below the
    // service lookup itself gives a null handle.
    StandIns::Configure([](StandInSettings& s) { s.hasVibrator = false; });
    EXPECT_FALSE(Vibrator().Call<bool>("hasVibrator"));
    StandIns::Configure([](StandInSettings& s) { s.vibratorPresent = false; });
    EXPECT_TRUE(Vibrator().IsNull());
    // An unknown service name also gives null and raises nothing, so callers have to check the
    // handle.
    EXPECT_TRUE(Activity().Call<JavaObject>("getSystemService", "no-such-service").IsNull());
}

TEST_F(StandInsTest, SystemFeaturesBuildFactsAndDisplaySize) {
    // Values that differ from the defaults show that the answers come from the settings; the
    // default sdkInt, for example, is 30.
    StandIns::Configure([](StandInSettings& s) {
        s.systemFeatures = {"org.chromium.arc"};
        s.sdkInt = 26;
        s.model = "SM-G973F";
        s.manufacturer = "maker";
        s.displayWidth = 1440;
        s.displayHeight = 3040;
    });
    auto packages = Activity().Call<JavaObject>("getPackageManager");
    EXPECT_TRUE(packages.Call<bool>("hasSystemFeature", "org.chromium.arc"));
    EXPECT_FALSE(packages.Call<bool>("hasSystemFeature", "com.google.android.play.feature.HPE_EXPERIENCE"));

    EXPECT_EQ(JavaClass("android.os.Build$VERSION").GetStatic<std::int32_t>("SDK_INT"), 26);
    EXPECT_EQ(JavaClass("android.os.Build").GetStatic<std::string>("MODEL"), "SM-G973F");
    EXPECT_EQ(JavaClass("android.os.Build").GetStatic<std::string>("MANUFACTURER"), "maker");

    JavaObject point("android.graphics.Point");
    // Zero before the call shows that the size read below was written by getRealSize.
    EXPECT_EQ(point.Get<std::int32_t>("x"), 0);
    Activity().Call<JavaObject>("getWindowManager").Call<JavaObject>("getDefaultDisplay").Call("getRealSize", point);
    EXPECT_EQ(point.Get<std::int32_t>("x"), 1440);
    EXPECT_EQ(point.Get<std::int32_t>("y"), 3040);
}

TEST_F(StandInsTest, MetaDataReadsAsTheBundleDoes) {
    StandIns::Configure([](StandInSettings& s) {
        // The type stored here decides which getter finds the entry: a string for productGroup, a
        // 32-bit integer for channel.
        s.metaData["productGroup"] = std::string("gp");
        s.metaData["channel"] = std::int32_t{7};
    });
    JavaClass utility("com.qor.android.AndroidUtility");
    auto activity = Activity();
    // Each key is read through both getters. A missing key and a value of the other kind look the
    // same to the caller: nullopt for text, 0 for a number.
    struct Case {
        const char* key;
        std::optional<std::string> text;
        std::int32_t number;
    } cases[] = {
        {"productGroup", "gp", 0},
        {"channel", std::nullopt, 7},  // each kind reads only its own kind
        {"absent", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utility.CallStatic<std::optional<std::string>>("getStringFromMetaData", activity, c.key), c.text)
            << c.key;
        EXPECT_EQ(utility.CallStatic<std::int32_t>("getIntFromMetaData", activity, c.key), c.number) << c.key;
    }
    try {
        // A null activity raises an error, unlike an absent key, which simply reads as null.
        utility.CallStatic<std::optional<std::string>>("getStringFromMetaData", JavaObject(), "productGroup");
        ADD_FAILURE() << "no exception";
    } catch (const AndroidException& e) {
        EXPECT_EQ(e.JavaClassName(), "java.lang.NullPointerException");
    }
}

TEST_F(StandInsTest, UtilityDeviceQueriesAndStrictMode) {
    StandIns::Configure([](StandInSettings& s) {
        s.baseBandVersion = "21C20B686S000C000";
        s.isEmulator = true;
    });
    JavaClass utility("com.qor.android.AndroidUtility");
    EXPECT_EQ(utility.CallStatic<std::string>("getBaseBandVersion"), "21C20B686S000C000");
    EXPECT_TRUE(utility.CallStatic<bool>("isEmulator"));
    EXPECT_FALSE(StandIns::Records().strictModeOn);
    EXPECT_TRUE(utility.CallStatic<bool>("openStrictMode", true));
    EXPECT_TRUE(StandIns::Records().strictModeOn);
    // An empty log is an empty string, not null, so the optional holds a value.
    EXPECT_EQ(utility.CallStatic<std::optional<std::string>>("pollViolationLog"), "");
}

TEST_F(StandInsTest, PermissionRequestsFollowTheScriptedAnswers) {
    constexpr const char* kMic = "android.permission.RECORD_AUDIO";
    constexpr const char* kCamera = "android.permission.CAMERA";
    constexpr const char* kStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
    // Sets up one permission for each way a request can be decided: storage is already granted,
    // the microphone has its own scripted answer, and the camera falls back to grantWhenAsked,
    // which is false.
    StandIns::Configure([&](StandInSettings& s) {
        s.grantedPermissions = {kStorage};
        s.grantWhenAsked = false;
        s.requestAnswers[kMic] = true;
    });
    auto activity = Activity();
    // A scripted answer takes effect only once the permission is requested, so the microphone is
    // still denied here.
    EXPECT_EQ(activity.Call<std::int32_t>("checkSelfPermission", kMic), kPermissionDenied);

    // Written by the callback on the Android thread and read by the test only after WaitUntilIdle,
    // so it needs no lock.
    struct Result {
        std::int32_t code = 0;
        std::vector<std::string> permissions;
        std::vector<std::int32_t> grants;
    } result;
    auto listener = std::make_shared<JavaProxy>(kPermissionResultListener);
    listener->On("onRequestPermissionsResult", [&](const std::vector<Value>& args) -> Value {
        result = {FromValue<std::int32_t>(args.at(0)), FromValue<std::vector<std::string>>(args.at(1)),
                  FromValue<std::vector<std::int32_t>>(args.at(2))};
        return {};
    });
    const std::vector<std::string> asked = {kMic, kCamera, kStorage};
    activity.Call("requestPermissions", asked, 12, listener);
    AndroidThread::WaitUntilIdle();
    EXPECT_EQ(result.code, 12);
    EXPECT_EQ(result.permissions, asked);
    // Grants line up with the permissions by position: the microphone is granted by its script,
    // the camera denied by the fallback, and storage granted because it was held already.
    EXPECT_EQ(result.grants, (std::vector<std::int32_t>{kPermissionGranted, kPermissionDenied, kPermissionGranted}));

    // The request changed the stored state, so a later check agrees with what the listener was
    // told.
    EXPECT_EQ(activity.Call<std::int32_t>("checkSelfPermission", kMic), kPermissionGranted);
    EXPECT_EQ(activity.Call<std::int32_t>("checkSelfPermission", kCamera), kPermissionDenied);
    // The standard form has no listener; the caller checks again.
    activity.Call("requestPermissions", std::vector<std::string>{kCamera}, 13);
    ASSERT_EQ(StandIns::Records().permissionRequests.size(), 2u);
    EXPECT_EQ(StandIns::Records().permissionRequests[1].requestCode, 13);
}

// The restart paths the framework offers: an alarm that relaunches the app, and a restart-task
// intent; both end the process, which the stand-ins only record.
TEST_F(StandInsTest, RestartAndQuitAreRecordedNotPerformed) {
    auto activity = Activity();
    const auto packageName = activity.Call<std::string>("getPackageName");
    auto launch =
        activity.Call<JavaObject>("getPackageManager").Call<JavaObject>("getLaunchIntentForPackage", packageName);
    // The returned handle isn't used, but its type must still be named, because the result type is
    // part of the method lookup.
    launch.Call<JavaObject>("setFlags", 0x20000000);
    auto pending =
        JavaClass("android.app.PendingIntent").CallStatic<JavaObject>("getActivity", activity, 0, launch, 0x8000000);
    // Read once and kept, so that the alarm time can be compared exactly. It is a 64-bit value, so
    // now + 1000 also matches the Java long that set expects.
    const auto now = JavaClass("java.lang.System").CallStatic<std::int64_t>("currentTimeMillis");
    activity.Call<JavaObject>("getSystemService", "alarm").Call("set", 1, now + 1000, pending);
    activity.Call("finish");
    JavaClass process("android.os.Process");
    process.CallStatic("killProcess", process.CallStatic<std::int32_t>("myPid"));

    // Builds the intent from the activity's own class, so the component taken from it names the
    // player activity that is to be restarted.
    JavaObject intent("android.content.Intent", activity, activity.Call<JavaClass>("getClass"));
    auto component = intent.Call<JavaObject>("getComponent");
    activity.Call("startActivity",
                  JavaClass("android.content.Intent").CallStatic<JavaObject>("makeRestartActivityTask", component));
    // The test process has to survive this call; only the exit code 0 is noted.
    JavaClass("java.lang.System").CallStatic("exit", 0);

    // Takes one copy after all the calls, so every check below looks at the same state.
    const auto records = StandIns::Records();
    ASSERT_EQ(records.alarms.size(), 1u);
    EXPECT_EQ(records.alarms[0].type, 1);
    EXPECT_EQ(records.alarms[0].triggerAtMillis, now + 1000);
    EXPECT_EQ(records.alarms[0].operation.requestCode, 0);
    EXPECT_EQ(records.alarms[0].operation.flags, 0x8000000);
    EXPECT_EQ(records.alarms[0].operation.intent.packageName, "com.brask.game");
    EXPECT_EQ(records.alarms[0].operation.intent.className, kPlayerActivityClass);
    // The flags were set on the launch intent before it was wrapped, and they must come through
    // the pending intent into the alarm.
    EXPECT_EQ(records.alarms[0].operation.intent.flags, 0x20000000);
    EXPECT_EQ(records.finishCount, 1);
    EXPECT_EQ(records.killedProcesses, std::vector<std::int32_t>{4242});
    ASSERT_EQ(records.startedActivities.size(), 1u);
    EXPECT_EQ(records.startedActivities[0].className, kPlayerActivityClass);
    EXPECT_EQ(records.startedActivities[0].flags, 0x10008000);  // new task, clear task
    EXPECT_EQ(records.exitCodes, std::vector<std::int32_t>{0});

    // Only the app's own package has a launch intent; another name gives a null handle and no
    // exception.
    EXPECT_TRUE(activity.Call<JavaObject>("getPackageManager")
                    .Call<JavaObject>("getLaunchIntentForPackage", "com.other.app")
                    .IsNull());
}

}  // namespace
