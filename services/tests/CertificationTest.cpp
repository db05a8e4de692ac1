// Real-name certification against the loopback anti-addiction service: the reply shapes and what
// each stores, and the real-name check of the login road on the domestic channel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/base/DateTime.h"
#include "platform/android/VynChannel.h"
#include "services/Runtime/Auth/AntiAddictionManager.h"
#include "services/Runtime/Auth/Login/AndroidLoginProxy.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Channel/VynSdk.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/tests/LoginServicesFixture.h"

namespace {

using Platform::Android::VynChannel;
using Vyn::SDKAuth;
using Vyn::SDKAuthImplement;
using Vyn::Login::Platform;

constexpr const char* kName = "Zhang Sanfeng";
constexpr const char* kIdNumber = "110101199003071234";

class CertificationTest : public Vyn::Testing::LoginServicesFixture {
protected:
    void SetUp() override {
        LoginServicesFixture::SetUp();
        Hub().isInit = true;
    }
    Vyn::V3SDKManager& Hub() { return *Vyn::V3SDKManager::Instance(); }
    // A minor logged in through a scripted LINE channel, whose record starts uncertified.
    void LogInMinor(Host::Testing::Services::AuthAccount account = {}) {
        account.user = "line:minor";
        account.isAdult = false;
        account.certificationStatus = -1;
        set_->SetAuthAccount(account);
        AddChannel(Platform::Line, "minor", "t");
        auto parameter = std::make_shared<Vyn::SDKAuthInitparameter>("udid-1");
        parameter->Platform = Platform::Line;
        SDKAuth::InitAndLoginV3(parameter, Record(), false);
        ASSERT_EQ(TakeAnswers().at(0).substr(0, 2), "0|");
        ASSERT_EQ(SDKAuth::GetCertificationInfo().Status, Vyn::CertifiedStatus::NotCertified);
    }
    std::string Certify(const std::string& idNumber = kIdNumber) {
        SDKAuth::makeCertification(kName, idNumber, Record());
        return TakeAnswers().at(0);
    }
};

TEST_F(CertificationTest, EachReplyShapeAnswersOnceAndStoresOnlyWhatConverted) {
    struct Case {
        const char* name;
        std::optional<std::string> reply;
        std::string answerStart;
        Vyn::CertifiedStatus status;
        int failCount;
    };
    const std::vector<Case> cases = {
        {"error code", R"({"error_code":"1","error_msg":"bad"})",
         "1|ErrorCode invalid. message=", Vyn::CertifiedStatus::NotCertified, 0},
        {"not JSON", "<html>", "1|response dict invalid. message=", Vyn::CertifiedStatus::NotCertified, 0},
        {"no object", "[1,2]", "1|response dict invalid. message=", Vyn::CertifiedStatus::NotCertified, 0},
        {"a member that does not convert", R"({"fail_count":2,"status":1,"is_adult":"perhaps"})",
         "1|Exception make Certification! message=", Vyn::CertifiedStatus::Certifying, 2},
        {"a member missing", R"({"fail_count":3})",
         "1|Exception make Certification! message=", Vyn::CertifiedStatus::NotCertified, 3},
    };
    LogInMinor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto account = *set_->AuthAccountOf("line:minor");
        account.certificationReply = c.reply;
        set_->SetAuthAccount(account);
        auto& record = Hub().AuthResultInfo();
        record.anti_status = -1;
        record.anti_fail_count = 0;
        const std::string got = Certify();
        EXPECT_EQ(got.rfind(c.answerStart, 0), 0u) << got;
        EXPECT_EQ(got.substr(got.size() - 1), "|") << "empty data";
        EXPECT_EQ(SDKAuth::GetCertificationInfo().Status, c.status);
        EXPECT_EQ(SDKAuth::GetCertificationInfo().FailCount, c.failCount);
        EXPECT_TRUE(answers.empty());
    }

    // The service's own answers: a short number is refused, a good one certifies.
    auto account = *set_->AuthAccountOf("line:minor");
    account.certificationReply.reset();
    set_->SetAuthAccount(account);
    Hub().AuthResultInfo().anti_status = -1;
    EXPECT_EQ(Certify("1234").rfind("1|ErrorCode invalid. message=", 0), 0u);
    EXPECT_EQ(SDKAuth::GetCertificationInfo().Status, Vyn::CertifiedStatus::NotCertified);
    EXPECT_EQ(Certify(), "0|Success!|?");
    EXPECT_EQ(SDKAuth::GetCertificationInfo().Status, Vyn::CertifiedStatus::Certified);

    const auto request = Server("antiaddiction").Requests("/account/idcard/authentication").back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(Host::Testing::Services::FieldValue(request.form, "account_id"), Hub().AccountId());
    EXPECT_EQ(request.Header("Authorization"), "Bearer " + Hub().AccountToken());
    // What the player entered never reaches a line or a key log.
    EXPECT_FALSE(logs().Contains(kName));
    EXPECT_FALSE(logs().Contains(kIdNumber));
}

TEST_F(CertificationTest, OnlyTheInternalChannelAskingForItOpensTheRealNameDialog) {
    VynChannel::InstallVynSdk();
    VynChannel::InstallInternalSdk();
    Vyn::AndroidLoginProxy::BootstrapInit();
    auto* android = Vyn::AndroidLoginProxy::Instance();
    ASSERT_NE(android, nullptr);
    SDKAuthImplement::SetCurrentPlatform(Platform::Android);
    struct Case {
        const char* ccn;
        const char* setting;
        Vyn::CertifiedStatus status;
        bool dialog;
    };
    const Case cases[] = {
        {"huawei", "true", Vyn::CertifiedStatus::NotCertified, false},
        {"internal", "false", Vyn::CertifiedStatus::NotCertified, false},
        {"internal", "TRUE", Vyn::CertifiedStatus::Certified, false},
        {"internal", "TRUE", Vyn::CertifiedStatus::Certifying, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Host::Format("{0} {1} {2}", c.ccn, c.setting, c.status));
        VynChannel::Configure([&](auto& s) { s.ccn = c.ccn; });
        android->_isNeedCertification = c.setting;
        Hub().AuthResultInfo().anti_status = static_cast<int>(c.status);
        std::vector<bool> allowed;
        const bool opened = SDKAuthImplement::CheckCertificationStatus(Platform::Android,
                                                                       [&allowed](bool ok) { allowed.push_back(ok); });
        EXPECT_EQ(opened, c.dialog);
        if (!c.dialog) {
            EXPECT_EQ(allowed, std::vector<bool>{true});
        }
    }
    // The dialog's answer decides: a switch of account (9) stops the login, a certification goes on.
    std::vector<bool> allowed;
    const auto check = [&] {
        SDKAuthImplement::CheckCertificationStatus(Platform::Android, [&allowed](bool ok) { allowed.push_back(ok); });
    };
    check();
    ASSERT_TRUE(VynChannel::Notify("realName", "onSwitchAccount"));
    EXPECT_TRUE(PumpUntil([&] { return !allowed.empty(); }));
    EXPECT_EQ(allowed, std::vector<bool>{false});
    allowed.clear();
    SDKAuth::SetCertificationStandIn([](const std::string&, const std::string&, SDKAuth::AuthCallBack answer) {
        answer(SDKAuth::AuthV3CallbackCode::AUTH_SUCCESS, "Success!",
               Vyn::AntiAddictionInfo{.Status = Vyn::CertifiedStatus::Certified});
    });
    check();
    ASSERT_TRUE(VynChannel::Notify("realName", "onData", {std::string(kName), std::string(kIdNumber)}));
    EXPECT_TRUE(PumpUntil([&] { return !allowed.empty(); }));
    EXPECT_EQ(allowed, std::vector<bool>{true});
    EXPECT_TRUE(logs().Contains("Finish callback android real name.code=0 msg=Success!"));
}

TEST_F(CertificationTest, TheRoadsPlayTimeCheckReadsTheServicesFactsAndClock) {
    Vyn::SDKAuthParameterTool::SetFirstLoadValue("CheckAntiAddiction", "true");
    const auto localSeconds = [](int hour, int minute) {
        return Host::DateTime(2026, 10, 1, hour, minute, 0, Host::DateTimeKind::Local).ToUnixTimeSeconds();
    };
    struct Case {
        const char* name;
        bool inWindow;
        int hour, minute;
        std::string answer;
        const char* dialog;
    };
    const Case cases[] = {
        {"in the window", true, 20, 40, "0|NOT adult account,but is play allow time.|null", nullptr},
        {"after the window", false, 22, 0, "0|seen|", "showAntiAddictionNotPlayAllowTimeDialog"},
    };
    AddChannel(Platform::Line, "holiday", "t");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VynChannel::InstallInternalSdk();
        VynChannel::Configure([](auto& s) {
            s.dialogCode = 2000;
            s.dialogMsg = "seen";
        });
        set_->SetAuthAccount({.user = "line:holiday",
                              .isAdult = false,
                              .isHoliday = true,
                              .isPlayAllowTime = c.inWindow,
                              .baseTimeUnix = localSeconds(c.hour, c.minute)});
        auto parameter = std::make_shared<Vyn::SDKAuthInitparameter>("udid-1");
        parameter->Platform = Platform::Line;
        auto slots = Vyn::Utils::GlobalUtil::Slots();
        {
            std::lock_guard lock(slots->sApiInvokedTimeCacheLock);
            slots->sApiInvokedTimeCache.clear();
        }
        SDKAuth::InitAndLoginV3(parameter, Record(), false);
        EXPECT_EQ(TakeAnswers(), std::vector<std::string>{c.answer});
        std::vector<std::string> dialogs;
        for (const std::string& call : VynChannel::Calls())
            if (call.rfind("showAnti", 0) == 0) dialogs.push_back(call);
        EXPECT_EQ(dialogs, c.dialog ? std::vector<std::string>{c.dialog} : std::vector<std::string>{});
        EXPECT_TRUE(Vyn::Utils::TimerManager::Instance()->HasTimer(Vyn::AntiAddictionManager::_timerId));
    }
}

}  // namespace
