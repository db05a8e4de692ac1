// Purchases played out against a faulty pay service: for a stretch of play the service answers
// late, fails, resets connections, cuts bodies short and sends garbage, while purchases go through
// a store channel one after another. Every purchase answers once, every order the store was paid
// for is honoured once the service is whole (none is lost), a game stopped between the store's
// payment and the verification honours it at the next start, and the purchases' failures are
// answers, never silence.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/testing/services/Faults.h"
#include "platform/android/ScriptedStore.h"
#include "platform/android/VynChannel.h"
#include "services/Runtime/Pay/AndroidPay.h"
#include "services/tests/PayChannelFixture.h"

namespace {

using Platform::Android::ScriptedStore;
using Platform::Android::StoreOutcome;
using Platform::Android::VynChannel;
using Vyn::AndroidPay;
using Vyn::SDKPayV3;
using Vyn::SDKPayV3Proxy;

class PaySoakTest : public Vyn::Testing::PayChannelFixture {
protected:
    void SetUp() override {
        PayChannelFixture::SetUp();
        LogInCharacter();
        StartStore();
    }
    void StartStore() {
        VynChannel::InstallVynSdk();
        VynChannel::Configure([](auto& s) { s.ccn = "huawei"; });
        AndroidPay::BootstrapInit();
        android = std::dynamic_pointer_cast<AndroidPay>(SDKPayV3Proxy::P("android"));
        ASSERT_NE(android, nullptr);
    }
    // The client's side of a new start: arguments, name service, the account's and the
    // character's login, the channels.
    void StartClientAgain() {
        UseAppInfo();
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        ASSERT_TRUE(StartNames().first);
        Vyn::V3SDKManager::Instance()->AuthResultInfo().jwt = "account-token";
        ASSERT_TRUE(SDKPayV3Proxy::Register(channel));
        ASSERT_NO_FATAL_FAILURE(LogInCharacter());
        ASSERT_NO_FATAL_FAILURE(StartStore());
    }
    void Faults(const std::string& plan) {
        std::string error;
        const auto parsed = Host::Testing::Services::FaultPlan::Parse(plan, error);
        ASSERT_TRUE(parsed) << error;
        ASSERT_TRUE(set_->SetFaults(*parsed, error)) << error;
    }
    // The orders the store was paid for and the pay service has not honoured.
    std::vector<std::string> Unhonoured(const std::set<std::string>& paid) const {
        std::vector<std::string> left;
        for (const auto& order : paid) {
            const auto kept = set_->PayOrderOf(order);
            if (!kept || kept->state != "honoured") left.push_back(order);
        }
        return left;
    }
    std::string ChannelFile() const { return AndroidPay::ChannelCompletePaymentPath(); }

    std::shared_ptr<AndroidPay> android;
};

TEST_F(PaySoakTest, UnderFaultsEveryPurchaseAnswersAndEveryPaidOrderIsHonouredOnceWhole) {
    ASSERT_NO_FATAL_FAILURE(Faults("pay2:latency=20,5xx=20%,reset=8%,cut=8%,garbage=8%,seed=109"));
    constexpr int kPurchases = 40;
    std::map<int, int> answers;  // by code
    std::set<std::string> paid;
    for (int i = 0; i < kPurchases; ++i) {
        SCOPED_TRACE(i);
        PastThrottle();
        const auto orders = VynChannel::Orders().size();
        ScriptedStore::ScriptOutcomes({{StoreOutcome::Paid, ""}});
        Answers got;
        auto info = Info("android");
        info->PayToken = "pt-android-" + std::to_string(i);  // the pay service tells orders apart by it
        SDKPayV3::BuyItem(info, got.Record());
        // Answered once, within the time a player waits on a purchase.
        ASSERT_TRUE(PumpUntil([&] { return !got.got.empty(); })) << "purchase " << i << " was never answered";
        Settle(10);
        ASSERT_EQ(got.got.size(), 1u);
        ++answers[std::stoi(got.got.front().substr(0, got.got.front().find('|')))];
        // The store took money only for an order the pay service created.
        if (VynChannel::Orders().size() > orders) paid.insert(VynChannel::Orders().back().sdkOrderId);
    }
    std::string summary;
    for (const auto& [code, count] : answers) summary += Host::Format(" code {0}: {1}", code, count);
    int faults = 0;
    for (const auto& r : Pay().Requests()) faults += r.fault != Host::Testing::Services::Fault::None;
    std::printf("pay soak: %d purchases, %zu paid at the store, %zu requests, %d faults met, answers:%s\n",
                kPurchases, paid.size(), Pay().Requests().size(), faults, summary.c_str());
    EXPECT_GT(faults, 0);
    EXPECT_GT(answers.size(), 1u) << "the faults reached the answers";
    EXPECT_FALSE(paid.empty());

    // The service whole again: what was kept for a later verification is honoured, nothing is lost.
    ASSERT_NO_FATAL_FAILURE(Faults(""));
    const bool honoured = PumpUntil([&] {
        if (Unhonoured(paid).empty()) return true;
        // The channel's own retry comes with its next start (as after a failed verification).
        android->Init([](auto...) {}, {});
        Settle(5);
        return Unhonoured(paid).empty();
    });
    EXPECT_TRUE(honoured) << "left unhonoured: " << Unhonoured(paid).size() << " of " << paid.size();
    EXPECT_TRUE(PumpUntil([&] { return Records(ChannelFile()).empty(); })) << "records kept after their honour";
}

TEST_F(PaySoakTest, APurchaseTheGameStoppedBeforeItsVerificationIsHonouredAtTheNextStart) {
    // The verification is cut off before the service takes it: the store's payment and the kept
    // record are all there is.
    Pay().CloseNext("/order/honour/ext", 1);
    ScriptedStore::ScriptOutcomes({{StoreOutcome::Paid, ""}});
    Answers got;
    SDKPayV3::BuyItem(Info("android"), got.Record());
    ASSERT_TRUE(PumpUntil([&] { return !got.got.empty() && Records(ChannelFile()).size() == 1; }));
    const std::string order = VynChannel::Orders().back().sdkOrderId;

    ASSERT_TRUE(PumpUntil([&] { return !Pay().Requests("/order/honour/ext").empty(); }));
    ASSERT_EQ(set_->PayOrderOf(order)->state, "unpaid");
    // The game stops here; the next start finds the kept record.
    RestartHost();
    ASSERT_NO_FATAL_FAILURE(StartClientAgain());
    android->Init([](auto...) {}, {});
    ASSERT_TRUE(PumpUntil([&] {
        const auto kept = set_->PayOrderOf(order);
        return kept && kept->state == "honoured";
    }));
    EXPECT_TRUE(PumpUntil([&] { return Records(ChannelFile()).empty(); }));
}

}  // namespace
