// The services' answers while the game stands still: with the defeat view open (time scale 0) a
// login answer and a purchase answer, both handed back through the services client's main-thread
// queue, still reach the game. Only frames are stepped: the hub's own pump delivers them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/tests/DefeatView.h"
#include "host/base/Format.h"
#include "host/loop/Time.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/tests/LoginServicesFixture.h"
#include "services/tests/PayChannelFixture.h"

namespace {

using Vyn::SDKAuth;
using Vyn::SDKPayV3;
using Code = Vyn::SDKPayV3ErrorCode;
using HttpReply = Host::Testing::Services::Reply;

class PausedServicesTest : public Vyn::Testing::PayChannelFixture {
protected:
    void SetUp() override {
        PayChannelFixture::SetUp();
        LogInCharacter();
        Vyn::V3SDKManager::Instance()->isInit = true;
        Vyn::V3SDKManager::Instance()->RegisterUpdate();
        GameTest::AddDefeatView(world());
    }
};

TEST_F(PausedServicesTest, ALoginAndAPurchaseAnswerWhileTheDefeatViewHoldsTheGameStill) {
    ASSERT_TRUE(GameTest::OpenDefeatView());
    ASSERT_EQ(Host::Time::TimeScale(), 0);

    auto channel = std::make_shared<Vyn::Testing::ScriptedChannel>(Vyn::Login::Platform::Facebook, "user-1", "token");
    ASSERT_TRUE(Vyn::Login::Proxy::Register(channel));
    std::vector<std::string> login;
    auto parameter = std::make_shared<Vyn::SDKAuthInitparameter>("udid-1");
    parameter->Platform = Vyn::Login::Platform::Facebook;
    SDKAuth::InitAndLoginV3(
        parameter,
        [&](SDKAuth::AuthV3CallbackCode code, const std::string& message, const Host::Any&) {
            login.push_back(Host::Format("{0}|{1}", static_cast<int>(code), message));
        },
        false);

    Pay().Answer("/clientorder/create",
                 HttpReply{200, R"({"order_id":"x","error_msg":"no stock"})", "application/json"});
    std::vector<std::string> purchase;
    SDKPayV3::BuyItem(Info(kProvider), [&](Code code, const std::string& message, Host::Any) {
        purchase.push_back(Host::Format("{0}|{1}", static_cast<int>(code), message));
    });

    // Neither answer comes inside its call: both wait in the queue for the pump.
    EXPECT_TRUE(login.empty());
    EXPECT_TRUE(purchase.empty());
    // Only frames, with a moment between them for the sockets: nothing else pumps the queue.
    ASSERT_TRUE(StepUntil([&] { return !login.empty() && !purchase.empty(); }));
    // The login went through the channel and the account service.
    EXPECT_EQ(login, (std::vector<std::string>{"0|OK"}));
    EXPECT_EQ(channel->calls["Login"], 1);
    EXPECT_EQ(Server("auth2").Requests("/authorize").size(), 1u);
    EXPECT_EQ(purchase, (std::vector<std::string>{"-1|Create order failed, try again later, message: no stock"}));
    // The game stood still all the while: the view is open and no game time has passed.
    EXPECT_EQ(Host::Time::TimeScale(), 0);
    EXPECT_TRUE(GameTest::IsDefeatViewOpen());
}

}  // namespace
