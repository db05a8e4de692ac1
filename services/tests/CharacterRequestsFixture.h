// The request tests of character services: the loopback set with its name service started, the
// start-up arguments "g1" / "1.0", the client's log on, and character "c1" of account "a1" logged
// in through the character login with the character token "char-token".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/Runtime/Auth/IAuthCallBack.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/tests/RequestsFixture.h"

namespace Vyn::Testing {

// Enters the first character offered.
class FirstCharacter : public IAuthCallBack {
public:
    Host::Task<std::string> FilterCharacter(const std::vector<CharacterStruct>&) override { co_return std::string(); }
    void OnSuccess(const std::string&) override { done = true; }
    void OnCancel() override { done = true; }
    void OnFail(SDKAuth::AuthV3CallbackCode, const std::string&) override { done = true; }
    bool done = false;
};

class CharacterRequestsFixture : public RequestsFixture {
protected:
    void SetUp() override {
        RequestsFixture::SetUp();
        UseAppInfo();
        ASSERT_TRUE(StartNames().first);
        Utils::LogUtil::SetInternalLogEnable(true);
        set_->SetGatewayAccount("account-token", {"a1", "bob", {{"c1", "s1", "Ann", "3"}}, "char-token"});
        V3SDKManager::Instance()->AuthResultInfo().jwt = "account-token";
        auto caller = std::make_shared<FirstCharacter>();
        SDKAuth::CharacterLogin({}, caller);
        ASSERT_TRUE(PumpUntil([&] { return caller->done; }));
        ASSERT_EQ(Utils::GlobalUtil::Slots()->sCharacterJwtToken.Get(), "char-token");
        ASSERT_EQ(V3SDKManager::Instance()->CharacterInfo().CharacterId, "c1");
    }
    // Time for an answer that should not come.
    void Pump(int count = 5) {
        int pumped = 0;
        PumpUntil([&] { return ++pumped > count; });
    }
};

}  // namespace Vyn::Testing
