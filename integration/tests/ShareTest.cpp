// The social SDK's start-up and app events, and the share adapters, against the SDK and Android
// stand-ins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "integration/Script/Analytics/FacebookAnalytics.h"
#include "integration/Script/SDK/FacebookUtility.h"
#include "integration/Script/Share/FacebookShare.h"
#include "integration/Script/Share/SDKShare.h"
#include "integration/Script/Share/WhatsAppShare.h"
#include "integration/tests/SdkAdapterFixture.h"
#include "platform/android/StandIns.h"
#include "platform/sdk/Facebook.h"

namespace Qor::Testing {
namespace {

using Platform::Facebook::FacebookStandIn;
using Code = SDKShare::ResultCode;

// Shares enter through SDKShare and leave by one of two roads. WhatsApp becomes an Android chooser
// whose answer comes when the app resumes, while the social platforms reach FacebookStandIn, where
// the test gives the answer itself. The result codes are gathered in a vector owned by each test.
// Tests of the adapters call Boot first, since an adapter that is registered but not initialised
// does not share.
class ShareTest : public SdkAdapterFixture {
protected:
    // Sets the manifest value that InitFacebook reads, so call it before that.
    void SetMetaIndex(int index) {
        Platform::Android::StandIns::Configure([index](auto& s) { s.metaData["facebookAppIndex"] = index; });
    }
    // Registration comes before Init, which hands the context to the registered adapters. A failed
    // ASSERT leaves only this helper, and the calling test carries on.
    void Boot() {
        ASSERT_TRUE(SDKManager::Register<WhatsAppShare>());
        ASSERT_TRUE(SDKManager::Register<FacebookShare>());
        SDKManager::Init(std::make_shared<AppContext>());
    }
    // The callback keeps a reference to heard, so the vector must outlive a share that is still
    // unanswered.
    void Share(SDKShare::Platform platform, std::vector<Code>& heard) {
        SDKShare::ShareLinkUrl(platform, "Brask", "Come play", "https://brask.test/i/1", false,
                               [&heard](Code c) { heard.push_back(c); });
    }
    // The "not installed" list holds a package whose name merely begins with com.whatsapp, so a
    // prefix match would fail the test. In the other list the right package comes second, so the
    // search has to go past the first entry.
    static void InstallWhatsApp(bool installed) {
        Platform::Android::StandIns::Configure([installed](auto& s) {
            s.installedPackages = installed ? std::vector<std::string>{"com.other", "com.whatsapp"}
                                            : std::vector<std::string>{"com.whatsapp.w4b"};
        });
    }
};

TEST_F(ShareTest, TheManifestIndexSelectsAnAppWhenItIsInRange) {
    // Pairs of manifest index and expected selection. There are two apps, so 2 is the first index
    // out of range and falls back to 0.
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {1, 1}, {2, 0}, {7, 0}};
    for (const auto& [index, selected] : cases) {
        // The SDK starts only once, so without this reset the later indexes would not be applied.
        FacebookStandIn::Reset();
        logs().Clear();
        SetMetaIndex(index);
        SDK::FacebookUtility::InitFacebook(nullptr);
        EXPECT_EQ(Platform::Facebook::FacebookSettings::SelectedAppIndex(), selected) << index;
        // A selection of 0 alone cannot tell a valid 0 from the fallback, so the error must appear
        // for 2 and 7 and be absent for 0 and 1.
        EXPECT_EQ(logs().Contains("Invalid facebook app index: " + std::to_string(index) +
                                      ", it should be [0, 2), now use the default value: 0",
                                  Host::LogType::Error),
                  index >= 2)
            << index;
    }
}

TEST_F(ShareTest, TheSdkStartsOnceAndEventsWaitForInit) {
    int called = 0;
    SDK::FacebookUtility::InitFacebook([&] { ++called; });
    SDK::FacebookUtility::InitFacebook([&] { ++called; });
    // The second call starts nothing but its callback still runs, and both run without a frame
    // being stepped.
    EXPECT_EQ(called, 2);
    EXPECT_EQ(FacebookStandIn::InitCount(), 1);

    FacebookAnalytics::LogEvent("early");
    FacebookAnalytics::TracePurchase(TestPurchase());
    EXPECT_TRUE(FacebookStandIn::Events().empty());

    FacebookAnalytics::Init(true);
    FacebookAnalytics::LogEvent("level_up");
    FacebookAnalytics::TraceEvent("stage", "n", 4);
    FacebookAnalytics::TracePurchase(TestPurchase());
    const auto events = FacebookStandIn::Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], (FacebookStandIn::AppEvent{"level_up", std::nullopt, {}}));
    // The number 4 arrives as text.
    EXPECT_EQ(events[1].parameters, (std::map<std::string, std::string>{{"n", "4"}}));
    // The price travels as the event's value with its currency beside it, while the item count is
    // a text parameter.
    EXPECT_EQ(events[2], (FacebookStandIn::AppEvent{"purchase",
                                                    0.99f,
                                                    {{"fb_num_items", "3"}, {"fb_content_type", "inapp"}, {"fb_content_id", "gems.10"}},
                                                    "USD"}));
}

TEST_F(ShareTest, FacebookStartActivatesTheApp) {
    FacebookAnalytics::Init(false);
    EXPECT_TRUE(FacebookAnalytics::Initialized());
    EXPECT_EQ(FacebookStandIn::ActivateCount(), 1);
    EXPECT_TRUE(logs().Contains("Facebook SDK initialized=True FB.AppId=100000000000001"));
}

TEST_F(ShareTest, WhatsAppSharesThroughAChooserAndSucceedsOnReturn) {
    InstallWhatsApp(true);
    Boot();
    std::vector<Code> heard;
    Share(SDKShare::Platform::WhatsApp, heard);
    SDKManager::OnApplicationPause(true);
    // Returning to the app is what answers the share. The second resume must add nothing, because
    // the callback is used once.
    SDKManager::OnApplicationPause(false);
    SDKManager::OnApplicationPause(false);
    // Success means only that the player came back; nothing here reports that a message was sent.
    EXPECT_EQ(heard, (std::vector<Code>{Code::Success}));

    const auto started = Platform::Android::StandIns::Records().startedActivities;
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].action, "android.intent.action.CHOOSER");
    EXPECT_EQ(started[0].chooserTitle, "Brask");
    // The chooser wraps the real send intent, and the package set on that intent limits it to
    // WhatsApp.
    ASSERT_TRUE(started[0].chooserTarget);
    const auto& send = *started[0].chooserTarget;
    EXPECT_EQ(send.action, "android.intent.action.SEND");
    EXPECT_EQ(send.type, "text/plain");
    EXPECT_EQ(send.package, "com.whatsapp");
    // The title becomes the subject, and the text and the link are joined by a blank line.
    EXPECT_EQ(send.stringExtras, (std::map<std::string, std::string>{
                                     {"android.intent.extra.SUBJECT", "Brask"},
                                     {"android.intent.extra.TEXT", "Come play\n\nhttps://brask.test/i/1"}}));
}

TEST_F(ShareTest, WhatsAppTakesOneShareUntilTheGuardFreesIt) {
    InstallWhatsApp(true);
    Boot();
    std::vector<Code> first, second;
    Share(SDKShare::Platform::WhatsApp, first);
    // 19 frames of 0.5 s make 9.5 s, when the first share still blocks the adapter. The four
    // frames further down bring the total to 11.5 s, when it is free, so the guard's limit lies
    // between the two.
    Step(19, 0.5f);
    Share(SDKShare::Platform::WhatsApp, second);
    // The refused share opened no activity. It gets no answer either: second ends with one code,
    // which belongs to the later share.
    EXPECT_EQ(Platform::Android::StandIns::Records().startedActivities.size(), 1u);
    EXPECT_TRUE(WhatsAppShare::IsSharing());
    Step(4, 0.5f);
    EXPECT_FALSE(WhatsAppShare::IsSharing());
    Share(SDKShare::Platform::WhatsApp, second);
    EXPECT_EQ(Platform::Android::StandIns::Records().startedActivities.size(), 2u);
    SDKManager::OnApplicationPause(false);
    // The first share lost its callback when the guard freed the adapter, so the resume answers
    // just the share now running.
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<Code>{Code::Success}));
}

TEST_F(ShareTest, AMissingWhatsAppAnswersAtOnceAndFreesTheAdapter) {
    InstallWhatsApp(false);
    Boot();
    std::vector<Code> heard;
    Share(SDKShare::Platform::WhatsApp, heard);
    // The answer arrives inside the call itself, with no pause or resume.
    EXPECT_EQ(heard, (std::vector<Code>{Code::AppNotInstall}));
    EXPECT_FALSE(WhatsAppShare::IsSharing());
    EXPECT_TRUE(logs().Contains("WhatsApp应用程序没有安装！", Host::LogType::Error));
    EXPECT_TRUE(Platform::Android::StandIns::Records().startedActivities.empty());
}

TEST_F(ShareTest, OtherPlatformsGoToTheSocialSdkWhichReportsWhatHappened) {
    std::vector<Code> heard;
    // Nothing registered: nothing happens.
    Share(SDKShare::Platform::GooglePlay, heard);
    EXPECT_TRUE(FacebookStandIn::Shares().empty());
    Boot();
    Share(SDKShare::Platform::GooglePlay, heard);
    Share(SDKShare::Platform::Facebook, heard);
    // Two shares were asked for and one arrived: GooglePlay reaches neither adapter, and its
    // callback is not called.
    ASSERT_EQ(FacebookStandIn::Shares().size(), 1u);
    EXPECT_EQ(FacebookStandIn::Shares()[0].uri, "https://brask.test/i/1");
    // Each share is answered before the next is made, so the codes come in a known order.
    ASSERT_TRUE(FacebookStandIn::AnswerShare({.postId = "p1"}));
    Share(SDKShare::Platform::WeiBo, heard);
    ASSERT_TRUE(FacebookStandIn::AnswerShare({.cancelled = true}));
    Share(SDKShare::Platform::QQ, heard);
    ASSERT_TRUE(FacebookStandIn::AnswerShare({.error = "network"}));
    // A cancelled share and a failed one both count as Error, so callers cannot tell them apart.
    EXPECT_EQ(heard, (std::vector<Code>{Code::Success, Code::Error, Code::Error}));
}

TEST_F(ShareTest, FacebookShareBeforeItsStartGivesNoAnswer) {
    // Registered without SDKManager::Init, so the adapter has not started. The caller gets
    // silence, not an error code.
    ASSERT_TRUE(SDKManager::Register<FacebookShare>());
    std::vector<Code> heard;
    Share(SDKShare::Platform::Facebook, heard);
    EXPECT_TRUE(FacebookStandIn::Shares().empty());
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace Qor::Testing
