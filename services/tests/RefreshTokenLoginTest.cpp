// The refresh-token login against the loopback auth service and gateway: the stored token's own
// login, a revoked token, and the channel's refresh with a new authorization when the token is
// refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/tests/LoginServicesFixture.h"

namespace {

using Vyn::SDKAuth;
using Vyn::SDKAuthImplement;
using Vyn::Login::Platform;
using Vyn::Login::ResultCode;
using Answer = Vyn::Testing::ScriptedChannel::Answer;

class RefreshTokenLoginTest : public Vyn::Testing::LoginServicesFixture {
protected:
    // A Facebook account with a character, logged in once: its refresh token is stored.
    std::shared_ptr<Vyn::Testing::ScriptedChannel> LoggedInOnce(Platform platform = Platform::Facebook,
                                                                const std::string& userId = "fb-1") {
        const std::string user = Host::TextUtil::ToLowerInvariant(Host::ToString(platform)) + ":" + userId;
        set_->SetAuthAccount({.user = user, .characters = {{"c1", "s1", "Ann", "3"}}});
        auto channel = AddChannel(platform, userId, "channel-token");
        channel->mUserId = userId;
        channel->mToken = "channel-token";
        std::optional<bool> done;
        SDKAuthImplement::PrivateAuthorize(platform,
                                           [&](bool success, const std::string&, const Host::Any&) { done = success; });
        EXPECT_TRUE(PumpUntil([&] { return done.has_value(); }));
        EXPECT_TRUE(done.value_or(false));
        return channel;
    }
    std::vector<std::string> Refresh(Platform platform) {
        SDKAuth::RefreshTokenV3(platform, Record(), std::string("ext"));
        auto got = TakeAnswers();
        // Nothing more comes.
        int pumped = 0;
        PumpUntil([&] { return ++pumped > 5; });
        EXPECT_TRUE(answers.empty());
        return got;
    }
    static int CodeOf(const std::vector<std::string>& got) {
        return got.size() == 1 ? std::stoi(got[0].substr(0, got[0].find('|'))) : -1;
    }
    Vyn::V3SDKManager& Hub() { return *Vyn::V3SDKManager::Instance(); }
};

TEST_F(RefreshTokenLoginTest, AWorkingTokenLogsInWithoutTheChannelAndASwitchRefusesAtOnce) {
    auto channel = LoggedInOnce();
    const std::string before = Hub().AccountToken();
    const auto got = Refresh(Platform::Facebook);
    ASSERT_EQ(CodeOf(got), 0) << got[0];
    EXPECT_NE(Hub().AccountToken(), before);
    EXPECT_EQ(channel->calls["RefreshAccessToken"], 0);
    EXPECT_EQ(channel->calls["Login"], 0);

    SDKAuth::SetIsSwitchAccount(true);
    const std::size_t sent = Auth().Requests("/authorize").size();
    SDKAuth::RefreshTokenV3(Platform::Facebook, Record(), std::string());
    ASSERT_EQ(answers.size(), 1u);  // at once
    EXPECT_EQ(answers[0], "1|Not need RefreshAccessToken when SwitchAccount|");
    EXPECT_EQ(Auth().Requests("/authorize").size(), sent);
}

TEST_F(RefreshTokenLoginTest, ARevokedTokenLogsEverythingOut) {
    auto channel = LoggedInOnce();
    Hub().SetRefreshToken("rt-revoked");
    const auto got = Refresh(Platform::Facebook);
    EXPECT_EQ(CodeOf(got), 6018);
    EXPECT_EQ(channel->calls["Logout"], 1);
    EXPECT_EQ(channel->calls["RefreshAccessToken"], 0);
    EXPECT_EQ(Hub().AccountToken(), "");
    EXPECT_EQ(Hub().RefreshToken(), "");
    EXPECT_EQ(Hub().LastLoginPalform(), "");
    EXPECT_EQ(SDKAuth::AuthResultInfo(), nullptr);
}

TEST_F(RefreshTokenLoginTest, ARefusedTokenFallsBackOnTheChannelsOwnRefresh) {
    struct Case {
        const char* name;
        Answer refresh;
        int code;
    };
    const std::vector<Case> cases = {
        {"cancelled", {ResultCode::Cancel, "later", std::string()}, 5},
        {"cancelled in words", {ResultCode::Error, "user canceled", std::string()}, 5},
        {"failed", {ResultCode::Error, "no network", std::string()}, 8},
        {"refreshed, with characters", {ResultCode::OK, "ok", std::string()}, 0},
    };
    auto channel = LoggedInOnce();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hub().SetRefreshToken("");  // refused without a request
        channel->answers["RefreshAccessToken"] = c.refresh;
        const int before = channel->calls["RefreshAccessToken"];
        const auto got = Refresh(Platform::Facebook);
        ASSERT_EQ(CodeOf(got), c.code) << (got.empty() ? "" : got[0]);
        EXPECT_EQ(channel->calls["RefreshAccessToken"], before + 1);
        if (c.code == 0) {
            EXPECT_EQ(got[0].rfind("0|Has character! message=", 0), 0u) << got[0];
        }
    }
    // The refreshed channel was authorized again and its characters found.
    EXPECT_NE(Hub().RefreshToken(), "");
    EXPECT_EQ(SDKAuthImplement::CurrentCcnPlatform(), Platform::Facebook);
    EXPECT_TRUE(answers.empty());
}

TEST_F(RefreshTokenLoginTest, ARefusedCredentialAfterTheChannelsRefreshIsMapped) {
    auto phone = LoggedInOnce(Platform::Phone, "13800000000");
    set_->SetAuthAccount({.user = "phone:13800000000", .errorCode = 6014});
    phone->answers["RefreshAccessToken"] = {ResultCode::OK, "ok", std::string()};
    const auto got = Refresh(Platform::Phone);
    EXPECT_EQ(CodeOf(got), 109);
    EXPECT_EQ(phone->calls["Logout"], 1);
}

}  // namespace
