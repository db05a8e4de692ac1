/*
 * Checks the client state held by the hub: its login records, the flags of opened services, the
 * two values that survive a restart, and the text form of a character. Tests reach the state
 * through the hub pointer, which the fixture fetches after pointing the protected store at a file
 * in the test's temporary directory. A new process is imitated by RestartHost followed by
 * PrepareHost, in that order, so that the store is set up and the hub fetched again before
 * anything is read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/storage/Preferences.h"
#include "host/testing/HostFixture.h"
#include "platform/keystore/ProtectedStore.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace {

using Platform::ProtectedStore;
using Platform::ProtectedStoreOptions;
using Vyn::SDKServiceStatus;
using Vyn::V3SDKManager;

// Searched for as raw bytes in the store file and in the logs, so it has to be a text that nothing
// else would produce.
constexpr const char* kToken = "rt-7f3e9a0c55";

// A hub whose protected store uses the test's own key.
class ClientStateTest : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        PrepareHost();
    }
    // Kept apart from SetUp because it has to run again after each RestartHost.
    void PrepareHost() {
        ProtectedStoreOptions::Key key{};
        // The key is the same at each call; otherwise the store written before a restart could not
        // be read after it.
        key.fill(0x5a);
        ProtectedStore::Use({.path = StorePath(), .keyPath = TempDir() + "/unused.key", .key = key});
        // With the internal log on, the later search of the logs for the token also covers
        // internal lines.
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        hub = V3SDKManager::Instance();
        ASSERT_NE(hub, nullptr);
    }
    std::string StorePath() const { return TempDir() + "/state.store"; }
    V3SDKManager* hub = nullptr;
};

// The expected vectors are matched by position, so this order and the order noted in Case must
// change together.
std::vector<bool> Flags(const SDKServiceStatus& s) {
    return {s.AuthServiceOpened, s.PayServiceOpened,       s.MessageServiceOpened,   s.ChatServiceOpened,
            s.MailServiceOpened, s.TranslateServiceOpened, s.FileServerServiceOpened};
}

TEST_F(ClientStateTest, ViewsBeforeLoginAreEmptyAndMakeTheirRecords) {
    EXPECT_EQ(hub->AccountToken(), "");
    EXPECT_EQ(hub->AccountId(), "");
    EXPECT_EQ(hub->CharacterIdToken(), "");
    // The accessor makes the record on first use and hands out a reference, so a value written
    // through it shows in AccountId, which was empty before.
    hub->AuthResultInfo().account_id_str = "acc-1";
    hub->GateWayResultInfo().character_id_token = "cid";
    EXPECT_EQ(hub->AccountId(), "acc-1");
    EXPECT_EQ(hub->CharacterIdToken(), "cid");
    EXPECT_EQ(hub->CharacterInfo().CharacterLevel, 1);
    // Services count as open until a login's list closes them.
    EXPECT_EQ(Flags(hub->ServiceStatus()), std::vector<bool>(7, true));
    EXPECT_EQ(hub->RefreshToken(), "");
    EXPECT_EQ(hub->LastLoginPalform(), "");
}

TEST_F(ClientStateTest, OpenedServicesOnlyEverNarrowTheFlags) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> lists;
        std::vector<bool> flags;  // auth, pay, message, chat, mail, translate, fileserver
    };
    // A flag stays open only if each list so far named its service. In the second case pay is
    // closed by the first list and stays closed although the second names it, and chat is closed
    // by the second, which leaves auth alone. Names are found inside longer words: "mailserver"
    // opens mail and "pay2" opens pay.
    const std::vector<Case> cases = {
        {"auth and chat", {{"auth", "chat"}}, {true, false, false, true, false, false, false}},
        {"then auth and pay", {{"auth", "chat"}, {"auth", "pay"}}, {true, false, false, false, false, false, false}},
        {"none", {{}}, {false, false, false, false, false, false, false}},
        {"words inside others", {{"mailserver", "pay2"}}, {false, true, false, false, true, false, false}},
        {"all of them",
         {{"auth", "pay", "message", "chat", "mail", "translate", "fileserver"}},
         std::vector<bool>(7, true)},
    };
    for (const Case& c : cases) {
        // A new status for each case, because a closed flag does not open again.
        SDKServiceStatus status;
        for (const auto& list : c.lists) status.SetSDKServiceStatus(list);
        EXPECT_EQ(Flags(status), c.flags) << c.name;
    }
}

TEST_F(ClientStateTest, TheTokensOutliveTheProcessAndLogoutForgetsEverything) {
    // Both values must reach the store as they are set, since the restart follows without a logout
    // or an explicit save.
    hub->SetRefreshToken(kToken);
    hub->SetLastLoginPalform("GooglePlusV3");
    hub->AuthResultInfo().jwt = "jwt-1";
    hub->ServiceStatus().SetSDKServiceStatus({});
    hub->CharacterInfo().CharacterLevel = 30;

    RestartHost();
    PrepareHost();
    EXPECT_EQ(hub->RefreshToken(), kToken);
    EXPECT_EQ(hub->LastLoginPalform(), "GooglePlusV3");
    // Encrypted at rest, and never in a log.
    std::ifstream in(StorePath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without this check a file that could not be opened would let the search below pass on an
    // empty text.
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(kToken), std::string::npos);
    EXPECT_EQ(logs().Count(kToken), 0);

    // Values that differ from the defaults again, so that the logout has something to reset; the
    // empty list closes all seven services.
    hub->AuthResultInfo().jwt = "jwt-2";
    hub->ServiceStatus().SetSDKServiceStatus({});
    hub->Logout();
    EXPECT_EQ(hub->AccountToken(), "");
    // Logout goes back to the starting values, with all services open and level 1, not to zeros.
    EXPECT_EQ(Flags(hub->ServiceStatus()), std::vector<bool>(7, true));
    EXPECT_EQ(hub->CharacterInfo().CharacterLevel, 1);
    EXPECT_EQ(hub->RefreshToken(), "");
    EXPECT_EQ(hub->LastLoginPalform(), "");
    // The key itself is gone, not merely set to an empty text.
    EXPECT_FALSE(Host::Preferences::HasKey(V3SDKManager::VYN_LAST_PLATFORM_KEY));

    // The second restart shows that the logout reached the store and not just the memory.
    RestartHost();
    PrepareHost();
    EXPECT_EQ(hub->RefreshToken(), "");
    EXPECT_EQ(hub->LastLoginPalform(), "");
}

TEST_F(ClientStateTest, TheCharactersTextFormNamesSevenFieldsAndNoToken) {
    // Each field has a value of its own, so a text that leaks one of them can be traced to its
    // field.
    Vyn::SDKCharacterInfo character{.CharacterId = "c1",
                                    .ServerId = "s2",
                                    .AllianceId = "a3",
                                    .AllianceName = "Wolves",
                                    .JWTToken = "tok-secret",
                                    .NickName = "Nick",
                                    .IconUrl = "http://i/1",
                                    .IconFrame = "f4",
                                    .ZoneName = "zone-9",
                                    .CharacterLevel = 77,
                                    .CharacterCreateTime = 1700000000};
    const std::string text = character.ToString();
    EXPECT_EQ(text,
              "CharacterId = c1\nServerId = s2\nAllianceId = a3\nAllianceName = Wolves\nNickName = Nick\n"
              "IconUrl = http://i/1\nIconFrame = f4\n");
    // These are whole values or pieces of the fields left out, and none of them occurs in a field
    // that is written, so a hit means a leak.
    for (const char* hidden : {"tok", "secret", "zone-9", "77", "1700000000"})
        EXPECT_EQ(text.find(hidden), std::string::npos) << hidden;
}

}  // namespace
