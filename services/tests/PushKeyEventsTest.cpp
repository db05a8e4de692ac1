// Push's key events (action "push_register") and its registration through a transport that words
// a 2xx answer "success", against the loopback message service: arming refused for a mode with no
// adapter and for a missing character, a blank token, the start of every registration and each
// failed one, with the reply's own error text when the transport said "success".
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/storage/Folders.h"
#include "platform/android/VynNetwork.h"
#include "platform/android/VynPush.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Push/SDKPush.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/tests/LoginServicesFixture.h"

namespace {

using Platform::Android::VynPush;
using Vyn::DeviceRegisterSNSArgs;
using Vyn::SDKPush;
using Code = SDKPush::ResultCode;

class PushKeyEventsTest : public Vyn::Testing::LoginServicesFixture {
protected:
    void SetUp() override {
        LoginServicesFixture::SetUp();
        set_->SetGatewayAccount("account-token", {"a1", "bob", {{"c1", "s1", "Ann", "3"}}, "char-token"});
        Vyn::Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set("char-token");
        auto* hub = Vyn::V3SDKManager::Instance();
        hub->CharacterInfo().CharacterId = "c1";
        hub->AuthResultInfo().account_id_str = "a1";
        Vyn::Utils::UploadLogUtil::Instance()->IsEnableLog = true;
    }
    SDKPush::InitCallBack Answers() {
        return [this](Code code, const std::string& msg, const Host::Any&) {
            got.push_back(Host::Format("{0}|{1}", code, msg));
        };
    }
    // The key event went to the uploader with these words.
    bool KeyEvent(const std::string& code, const std::string& msg, const std::string& platform) {
        const std::string line = "Upload log to server. action:push_register, code:" + code + ", msg:" + msg +
                                 " logType=UploadCallback, platform:" + platform;
        return PumpUntil([&] { return logs().Contains(line); });
    }
    std::shared_ptr<DeviceRegisterSNSArgs> Args() {
        auto args = std::make_shared<DeviceRegisterSNSArgs>();
        args->DeviceType = "fcm";
        args->DeviceToken = "t1";
        args->UserID = "c1";
        args->Language = "en";
        return args;
    }
    std::vector<std::string> got;
};

TEST_F(PushKeyEventsTest, ARegistrationThroughATransportThatSaysSuccessAnswersTheRepliesOwnError) {
    Platform::Android::VynNetwork::Configure([](auto& s) { s.successMessage = "success"; });
    // The uploaded key log holds the device token masked (the registration itself sends it whole).
    const std::string suffix = "character=c1 language=en DeviceToken=***";
    const struct {
        const char* body;
        std::string answer;
    } cases[] = {
        {R"({"status":true})", "OK|success"},
        {R"({"status":false,"error_msg":"device refused"})", "Error|device refused"},
        {R"({"status":"true"})", "Error|"},
        {"not json", "Error|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        got.clear();
        logs().Clear();
        Server("message").Answer("/device/register/aws", {200, c.body});
        SDKPush::RegisterPushTokenToSNS(Args(), Answers());
        EXPECT_TRUE(KeyEvent("RegisterPushTokenToSNS", "SDKPush start RegisterPushTokenToSNS. " + suffix, "fcm"));
        ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
        EXPECT_EQ(got, std::vector<std::string>{c.answer});
        const std::string failure =
            Host::Format("Fail RegisterPushTokenToSNS. success=True message=success content={0} ",
                         std::string(c.body)) +
            suffix;
        if (c.answer.starts_with("OK")) {
            EXPECT_FALSE(logs().Contains("Fail RegisterPushTokenToSNS"));
        } else {
            EXPECT_TRUE(KeyEvent("RegisterPushTokenToSNS", failure, "fcm"));
        }
    }
}

TEST_F(PushKeyEventsTest, ArmingRefusalsAndABlankTokenAreKeyEvents) {
    EXPECT_FALSE(SDKPush::AutoUploadToken(std::optional<SDKPush::Mode>(SDKPush::Mode::APNS), Args()));
    EXPECT_TRUE(KeyEvent("Error", "Can't set auto upload token while mode not config", ""));

    auto anonymous = Args();
    anonymous->UserID = " ";
    EXPECT_FALSE(SDKPush::AutoUploadToken(std::optional<SDKPush::Mode>(SDKPush::Mode::FCM), anonymous));
    EXPECT_TRUE(KeyEvent("Error", "Can't auto upload push token while character id null.", ""));

    // The Android plug-in's channel hands its tokens on as they come, a blank one too.
    std::filesystem::create_directories(TempDir() + "/packaged/vyn-plugin/push/sample");
    Host::Folders::SetPackaged(TempDir() + "/packaged");
    SDKPush::Init(SDKPush::Mode::Android, std::make_shared<DeviceRegisterSNSArgs>(), Answers());
    ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
    ASSERT_TRUE(VynPush::DeliverToken(VynPush::Channel::Plugin, ""));
    EXPECT_TRUE(KeyEvent("Error", "Can't auto upload push token while token null or empty.", ""));
}

}  // namespace
