// Each channel family end to end through the payment facade, the stand-in store and the loopback
// pay service: initialised, bought, paid, the record kept where the channel keeps one, verified
// on the pay service, and the record gone.
#include <gtest/gtest.h>

#include "services/tests/StoreChannelFixture.h"

namespace {

using Vyn::SDKPayV3;
using Vyn::SDKPayV3ErrorCode;

// The host's start-up registers each channel before the first scene; a second run keeps it.
class PayChannelRegistrationTest : public Vyn::Testing::PayFixture {};

TEST_F(PayChannelRegistrationTest, TheStartUpRegistersEachChannelOnce) {
    for (const char* provider : {"catappult", "alipayv2", "paypal", "weixin", "weixinh5"}) {
        const auto channel = Vyn::SDKPayV3Proxy::P(provider);
        ASSERT_NE(channel, nullptr) << provider;
        EXPECT_EQ(channel->Mode(), provider);
    }
    const auto first = Vyn::SDKPayV3Proxy::P("catappult");
    Vyn::CatappultPay::BootstrapInit();
    EXPECT_EQ(Vyn::SDKPayV3Proxy::P("catappult"), first);
}

class PayChannels2EndToEndTest : public Vyn::Testing::StoreChannelFixture,
                                 public ::testing::WithParamInterface<const char*> {};

TEST_P(PayChannels2EndToEndTest, APaidPurchaseIsVerifiedAndItsRecordGone) {
    const std::string provider = GetParam();
    const auto config = TestConfig();
    std::optional<SDKPayV3ErrorCode> init;
    SDKPayV3::Init(
        "g1", provider, "c1", [&](SDKPayV3ErrorCode code, const std::string&, Host::Any) { init = code; }, &config);
    ASSERT_TRUE(PumpUntil([&] { return init.has_value(); }));
    ASSERT_EQ(*init, SDKPayV3ErrorCode::IAS_SUCCESS);

    // The web cashier's order is reported paid by the pay service's first status answer.
    set_->ScriptTradeStates("po1", {"SUCCESS"});
    const std::string path = Vyn::Utils::GlobalUtil::Slots()->sCatappultCompletePaymentPath.Get();
    auto info = std::make_shared<Vyn::BuyItemInfo>(Info(provider));
    std::vector<std::string> answers;
    std::optional<std::size_t> recordsAtAnswer;
    SDKPayV3::BuyItem(info, [&](SDKPayV3ErrorCode code, const std::string& message, Host::Any) {
        answers.push_back(std::to_string(static_cast<int>(code)) + " " + message);
        recordsAtAnswer = SDKPayV3::DeserializeObject(path).value_or(std::vector<Vyn::PaymentRecord>{}).size();
    });
    for (int i = 0; i < 50 && answers.empty(); ++i) Tick();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].substr(0, 2), "0 ") << answers[0];
    // Only Catappult keeps the paid purchase in a file of its own until it is verified.
    EXPECT_EQ(*recordsAtAnswer, provider == "catappult" ? 1u : 0u);

    ASSERT_TRUE(PumpUntil([&] {
        const auto order = set_->PayOrderOf("po1");
        return order && order->state == "honoured";
    }));
    ASSERT_TRUE(PumpUntil(
        [&] { return SDKPayV3::DeserializeObject(path).value_or(std::vector<Vyn::PaymentRecord>{}).empty(); }));
    Settle();
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(set_->PayOrderOf("po1")->provider, provider);
}

INSTANTIATE_TEST_SUITE_P(Channels, PayChannels2EndToEndTest,
                         ::testing::Values("catappult", "alipayv2", "paypal", "weixin", "weixinh5"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
