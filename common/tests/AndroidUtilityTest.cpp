/*
 * Checks the answers of the Android helper calls on a desktop platform, with a working Java side
 * and with a failing one. Each test opens a StandInScope first, sets up answers or failures where
 * it needs them, and then calls AndroidUtility. Failures split in two: one in the helper class
 * becomes a fallback value, while a missing activity class reaches the caller as AndroidException.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/Runtime/Utils/AndroidUtility.h"
#include "host/testing/HostFixture.h"
#include "host/testing/LogCapture.h"
#include "platform/android/AndroidException.h"
#include "platform/android/Bridge.h"
#include "platform/android/StandInScope.h"
#include "platform/android/StandIns.h"

namespace {

using Platform::Android::AndroidException;
using Platform::Android::Bridge;
using Platform::Android::StandIns;
using Platform::Android::StandInScope;
using Platform::Android::StandInSettings;
using Qor::Android::AndroidUtility;

constexpr const char* kHelper = AndroidUtility::kJavaClass;

class AndroidUtilityTest : public Host::Testing::HostFixture {};

TEST_F(AndroidUtilityTest, DesktopAnswersFallbacksWithoutTheBridge) {
    StandInScope scope(Host::PlatformKind::LinuxDesktop);
    Host::Testing::LogCapture log;
    EXPECT_TRUE(AndroidUtility::GetCurrentActivity().IsNull());
    EXPECT_EQ(AndroidUtility::GetStringFromMetaData("productGroup"), std::nullopt);
    EXPECT_EQ(AndroidUtility::GetIntFromMetaData("channel"), 0);
    EXPECT_EQ(AndroidUtility::GetBaseBandVersion(), "");
    EXPECT_FALSE(AndroidUtility::IsEmulator());
    EXPECT_FALSE(AndroidUtility::OpenStrictMode(true));
    EXPECT_EQ(AndroidUtility::PollStrictExceptionLog(), std::nullopt);
    // A count of zero shows that the fallbacks were chosen without crossing to Java, not returned
    // after a failed call.
    for (const char* method : {"getStringFromMetaData", "getBaseBandVersion", "isEmulator", "openStrictMode"})
        EXPECT_EQ(Bridge::CallCount(kHelper, method), 0) << method;
    EXPECT_TRUE(log.Messages(Host::LogType::Error).empty());
}

TEST_F(AndroidUtilityTest, AndroidAnswersComeFromTheHelperClass) {
    StandInScope scope;
    StandIns::Configure([](StandInSettings& s) {
        s.metaData["productGroup"] = std::string("gp");
        s.metaData["channel"] = std::int32_t{7};
        s.baseBandVersion = "21C20B686S000C000";
        s.isEmulator = true;
    });
    EXPECT_EQ(AndroidUtility::GetCurrentActivity(), StandIns::CurrentActivity());
    EXPECT_EQ(AndroidUtility::GetStringFromMetaData("productGroup"), "gp");
    // Whatever the Android side answers for a key it does not know, its null included.
    EXPECT_EQ(AndroidUtility::GetStringFromMetaData("absent"), std::nullopt);
    EXPECT_EQ(AndroidUtility::GetIntFromMetaData("channel"), 7);
    EXPECT_EQ(AndroidUtility::GetBaseBandVersion(), "21C20B686S000C000");
    EXPECT_TRUE(AndroidUtility::IsEmulator());
    // False is passed, yet strict mode is recorded as on, so the argument does not switch it off.
    EXPECT_TRUE(AndroidUtility::OpenStrictMode(false));
    EXPECT_TRUE(StandIns::Records().strictModeOn);
    // An empty string means the log was polled and held nothing; a failed poll gives nullopt
    // instead.
    EXPECT_EQ(AndroidUtility::PollStrictExceptionLog(), "");
    // One call for "productGroup" and one for "absent": an unknown key still goes to the Java
    // side.
    EXPECT_EQ(Bridge::CallCount(kHelper, "getStringFromMetaData"), 2);
}

TEST_F(AndroidUtilityTest, FailedHelperCallsGiveFallbacksAndLogOnlyTheDeviceQueries) {
    StandInScope scope;
    // Real values are set before the calls are made to throw, so a channel of 0 below can only be
    // the fallback and not the configured 7.
    StandIns::Configure([](StandInSettings& s) {
        s.metaData["productGroup"] = std::string("gp");
        s.metaData["channel"] = std::int32_t{7};
    });
    for (const char* method : {"getStringFromMetaData", "getIntFromMetaData", "getBaseBandVersion", "isEmulator",
                               "openStrictMode", "pollViolationLog"})
        Bridge::Throw(kHelper, method, "java.lang.RuntimeException", "boom");
    Host::Testing::LogCapture log;

    EXPECT_EQ(AndroidUtility::GetStringFromMetaData("productGroup"), std::nullopt);
    EXPECT_EQ(AndroidUtility::GetIntFromMetaData("channel"), 0);
    EXPECT_FALSE(AndroidUtility::OpenStrictMode(true));
    EXPECT_EQ(AndroidUtility::PollStrictExceptionLog(), std::nullopt);
    EXPECT_TRUE(log.Messages(Host::LogType::Error).empty());

    EXPECT_EQ(AndroidUtility::GetBaseBandVersion(), "");
    EXPECT_FALSE(AndroidUtility::IsEmulator());
    // The whole list is compared, so the text, the number and the order of the messages all count;
    // swapping the two queries above would fail here.
    EXPECT_EQ(log.Messages(Host::LogType::Error),
              (std::vector<std::string>{"Failed to get base band version: java.lang.RuntimeException: boom",
                                        "Failed to invoke isEmulator: java.lang.RuntimeException: boom"}));

    // A missing helper class is a failed call too.
    Bridge::Reset();
    Bridge::SetMissing(kHelper);
    EXPECT_EQ(AndroidUtility::GetIntFromMetaData("channel"), 0);
}

TEST_F(AndroidUtilityTest, ActivityFailurePropagates) {
    StandInScope scope;
    // Only the activity class is missing here. The metadata and strict mode calls still throw, so
    // they need the activity and do not turn its failure into a fallback.
    Bridge::SetMissing(Platform::Android::kPlayerActivityClass);
    EXPECT_THROW(AndroidUtility::GetCurrentActivity(), AndroidException);
    EXPECT_THROW(AndroidUtility::GetStringFromMetaData("productGroup"), AndroidException);
    EXPECT_THROW(AndroidUtility::GetIntFromMetaData("channel"), AndroidException);
    EXPECT_THROW(AndroidUtility::OpenStrictMode(true), AndroidException);
    EXPECT_THROW(AndroidUtility::PollStrictExceptionLog(), AndroidException);
    // The device queries need no activity.
    EXPECT_FALSE(AndroidUtility::IsEmulator());
    // False and an empty string are also the failure answers, so these two checks mainly show that
    // neither query throws.
    EXPECT_EQ(AndroidUtility::GetBaseBandVersion(), "");
}

}  // namespace
