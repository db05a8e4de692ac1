// The other-channel login: its configuration file and the parameter store's overrides, the
// preferred guest login on a fresh device, the picker view on the host's UI (items, icons, their
// placement, bind marks, close), the silent login from the stored platform, logout, and a guest
// login through the login road.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/storage/Folders.h"
#include "host/ui/Button.h"
#include "host/ui/RectTransform.h"
#include "services/Runtime/Auth/Login/OtherChannelLogin.h"
#include "services/Runtime/Auth/OAuth/UI/LoginGroupView.h"
#include "services/Runtime/Auth/OAuth/UI/LoginItemText.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/ProtectedValues.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/tests/LoginServicesFixture.h"

namespace {

using Host::Testing::Services::FieldValue;
using Vyn::OtherChannelLogin;
using Vyn::SDKAuth;
using Vyn::SDKAuthImplement;
using Vyn::SDKAuthInitparameter;
using Vyn::Login::Platform;
using Vyn::Login::ResultCode;
using Vyn::OAuth::UI::LoginGroupView;
namespace Protected = Vyn::Utils::ProtectedValues;
using Prefs = Host::Preferences;
namespace fs = std::filesystem;

class OtherChannelTest : public Vyn::Testing::LoginServicesFixture {
protected:
    void SetUp() override {
        LoginServicesFixture::SetUp();
        Vyn::V3SDKManager::Instance()->isInit = true;
        // A packaged folder of the test's own, with the picker's templates and icons.
        original_ = Host::Folders::Packaged();
        packaged_ = TempDir() + "/packaged";
        for (const char* folder : {"Resources/Prefabs", "Resources/Images"}) {
            fs::create_directories(packaged_ + "/" + folder);
            fs::copy(original_ + "/" + folder, packaged_ + "/" + folder,
                     fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        }
        Host::Folders::SetPackaged(packaged_);
        auto other = std::make_shared<SDKAuthInitparameter>("udid-1");
        other->Platform = Platform::OtherChannel;
        other->Account = "device-1@g1";
        other->Password = kGuestPassword;
        SDKAuthImplement::StoreInitParameter(Platform::OtherChannel, other);
        OtherChannelLogin::BootstrapInit();
    }
    void TearDown() override {
        Host::Folders::SetPackaged(original_);
        LoginServicesFixture::TearDown();
    }
    OtherChannelLogin& Other() {
        return dynamic_cast<OtherChannelLogin&>(*Vyn::Login::Proxy::P(Platform::OtherChannel));
    }
    void WriteConfig(const std::string& settings) {
        std::ofstream(packaged_ + "/vynothercfg.xml")
            << "<?xml version=\"1.0\"?><resources>" << settings << "</resources>";
    }
    static std::string Setting(const std::string& name, const std::string& value) {
        return "<string name=\"" + name + "\">" + value + "</string>";
    }
    std::string Init() {
        Other().Init(Channel(), std::nullopt, std::nullopt, false);
        return std::exchange(answers, {}).at(0);
    }
    Vyn::SDKLogin::LoginCallBack Channel() {
        return [this](ResultCode code, const std::string& message, const Host::Any&) {
            answers.push_back(Host::ToString(code) + "|" + message);
        };
    }
    // Steps frames until the picker has started (its items are built).
    LoginGroupView* StartedView() {
        LoginGroupView* view = nullptr;
        EXPECT_TRUE(PumpUntil([&] {
            view = Other().View();
            return view && !view->Items().empty();
        }));
        return view;
    }
    static Host::GameObject* Child(Host::GameObject* object, const char* name) {
        Host::Transform* found = object->transform()->Find(name);
        return found ? found->gameObject() : nullptr;
    }
    static void Click(Host::GameObject* object) { object->GetComponent<Host::Button>()->onClick().Invoke(); }
    void LogInGuest() {
        auto guest = std::make_shared<SDKAuthInitparameter>("udid-1");
        guest->Platform = Platform::Anonymous;
        guest->Account = "device-1@g1";
        guest->Password = kGuestPassword;
        SDKAuth::InitAndLoginV3(guest, Record(), false);
        ASSERT_EQ(OnlyCode(), 0);
    }

    std::string original_;
    std::string packaged_;
};

TEST_F(OtherChannelTest, TheConfigurationFileAndTheParameterStore) {
    EXPECT_EQ(Init(), "Error|Other Channel Login config file not exits");
    WriteConfig(Setting("support_platform", "google") + Setting("google_client_id", "gid") +
                Setting("google_client_secret", "gsecret") + Setting("facebook_client_secret", "fsecret") +
                Setting("prefer_platform", "line") + Setting("url_scheme", "brask") + Setting("other", "x") +
                "<plain>ignored</plain>" + Setting("support_platform", "google,facebook"));
    EXPECT_EQ(Init(), "OK|other channel login init success");
    EXPECT_EQ(OtherChannelLogin::GetCustomParams("support_platform"), "google,facebook") << "a later one wins";
    EXPECT_EQ(OtherChannelLogin::GetCustomParams("google_client_id"), "gid");
    EXPECT_EQ(OtherChannelLogin::GetCustomParams("prefer_platform"), "line");
    EXPECT_EQ(OtherChannelLogin::GetCustomParams("url_scheme"), "brask");
    const std::string redirect =
        Vyn::Names::SharedInstance().GetServerUrl(Vyn::Names::ServerName::Auth) + "/facebook/js/redirect";
    EXPECT_EQ(Other().FacebookRedirectUrl(), redirect);
    EXPECT_EQ(Other().GoogleRedirectUrl(), redirect);
    // A channel login with them: its init parameter reaches the key logs without the secrets.
    Other().Login("facebook", false);
    Other().Login("google", false);
    for (int i = 0; i < 20; ++i) Pump();
    for (const char* secret : {"gsecret", "fsecret"}) EXPECT_FALSE(logs().Contains(secret)) << secret;

    WriteConfig(Setting("support_platform", "google") + "<string id=\"1\">no name</string>");
    const std::string broken = Init();
    EXPECT_EQ(broken.rfind("Error|Other Channel Login config xml parse error.", 0), 0u) << broken;
    WriteConfig("<string name=\"support_platform\">google");
    EXPECT_EQ(Init().rfind("Error|Other Channel Login config xml parse error.", 0), 0u);
    WriteConfig(Setting("support_platform", "google"));
    auto settings = *Vyn::Utils::VynSettings::Current();
    const std::size_t cap = settings.otherChannelConfigCap;
    settings.otherChannelConfigCap = 16;
    Vyn::Utils::VynSettings::Use(settings);
    EXPECT_EQ(Init().rfind("Error|Other Channel Login config xml parse error.", 0), 0u);
    settings.otherChannelConfigCap = cap;
    Vyn::Utils::VynSettings::Use(settings);

    // The file gives no platforms, the store does: Init still fails, the field is filled.
    WriteConfig(Setting("support_platform", "") + Setting("google_client_id", "gid"));
    Vyn::SDKAuthParameterTool::SetValue(Vyn::AuthParameterKey::SupportPlatform, "facebook");
    Vyn::SDKAuthParameterTool::SetValue(Vyn::AuthParameterKey::GoogleClientId, "store-gid");
    EXPECT_EQ(Init(), "Error|Other Channel Login config supportPlatform is empty,please set value");
    EXPECT_EQ(Other().SupportPlatform(), "facebook");
    EXPECT_EQ(OtherChannelLogin::GetCustomParams("google_client_id"), "store-gid");

    SDKAuthImplement::StoreInitParameter(Platform::OtherChannel, nullptr);
    EXPECT_EQ(Init(), "Error|IOS Channel Login init, config is empty.");
}

TEST_F(OtherChannelTest, APreferredGuestLogsInOnAFreshDeviceAndThePickerShowsAfter) {
    WriteConfig(Setting("support_platform", "google,facebook,anonymous") + Setting("prefer_platform", "anonymous"));
    ASSERT_EQ(Init(), "OK|other channel login init success");
    Other().Login(Channel(), false, "");
    const std::string logged = TakeAnswers().at(0);
    EXPECT_EQ(logged.rfind("OK|", 0), 0u) << logged;
    EXPECT_EQ(Other().View(), nullptr);
    EXPECT_EQ(Auth().Requests("/authorize/anonymous").size(), 1u);
    EXPECT_EQ(FieldValue(Auth().Requests("/authorize/anonymous").at(0).form, "user"), "device-1@g1");
    EXPECT_EQ(Prefs::GetString(OtherChannelLogin::PREFS_LAST_KEY_FIRST), "true");
    EXPECT_EQ(Prefs::GetString(OtherChannelLogin::PREFS_LAST_KEY_PLATFORM), "anonymous");
    EXPECT_FALSE(Protected::Get(OtherChannelLogin::PREFS_LAST_KEY_TOKEN).empty());
    EXPECT_EQ(OtherChannelLogin::GetLastLoginPlatform(), Platform::Anonymous);

    // Logout keeps the first-login mark: the next preferred guest login shows the picker.
    Other().Logout(Channel());
    EXPECT_EQ(std::exchange(answers, {}), (std::vector<std::string>{"OK|Other Channel Logout success"}));
    EXPECT_EQ(Prefs::GetString(OtherChannelLogin::PREFS_LAST_KEY_FIRST), "true");
    EXPECT_FALSE(Prefs::HasKey(OtherChannelLogin::PREFS_LAST_KEY_PLATFORM));
    Other().Login(Channel(), false, "");
    EXPECT_NE(StartedView(), nullptr);
    EXPECT_TRUE(answers.empty());
    // A second login while one runs is dropped.
    Other().Login(Channel(), false, "");
    EXPECT_TRUE(answers.empty());
}

TEST_F(OtherChannelTest, ThePickerBuildsItsItemsAndAnEmptyEntryDiscardsIt) {
    WriteConfig(Setting("support_platform", "google,,facebook,anonymous"));
    ASSERT_EQ(Init(), "OK|other channel login init success");
    Other().Login(Channel(), false, "");
    LoginGroupView* view = StartedView();
    ASSERT_NE(view, nullptr);
    const auto& items = view->Items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(view->LoginTypeList, (std::vector<std::string>{"google", "", "facebook", "anonymous"}));
    EXPECT_EQ(Vyn::OAuth::UI::ItemText(Child(items[0], "Name")), "google");
    EXPECT_EQ(Vyn::OAuth::UI::ItemText(Child(items[1], "Name")), "");
    EXPECT_TRUE(Child(items[0], "Icon")->activeSelf());
    EXPECT_FALSE(Child(items[1], "Icon")->activeSelf());
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* rect = dynamic_cast<Host::RectTransform*>(items[i]->transform());
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->sizeDelta().x, 450.0f);
        EXPECT_EQ(rect->sizeDelta().y, 75.0f);
        EXPECT_EQ(rect->anchoredPosition().y, -55.0f - 95.0f * static_cast<float>(i));
        EXPECT_FALSE(Child(items[i], "Bind")->activeSelf());
    }
    EXPECT_EQ(dynamic_cast<Host::RectTransform*>(items[3]->transform())->anchoredPosition().y, -340.0f);

    // The login view cannot be closed.
    Click(view->CloseButton());
    Step();
    EXPECT_NE(Other().View(), nullptr);
    EXPECT_TRUE(Other().IsLogining());

    Click(items[1]);
    const std::string got = TakeAnswers().at(0);
    EXPECT_EQ(got.rfind("Error|", 0), 0u) << got;
    Step();
    EXPECT_EQ(Other().View(), nullptr);
    EXPECT_FALSE(Other().IsLogining());
}

TEST_F(OtherChannelTest, BindModeMarksTheBoundEntriesAndItsCloseClearsTheBusyFlag) {
    WriteConfig(Setting("support_platform", "facebook,line,Facebook,google"));
    ASSERT_EQ(Init(), "OK|other channel login init success");
    LogInGuest();
    Auth().Answer("/account/find", {200, R"({"accounts":[{"user_type":"facebook"},{"user_type":"line"}]})"});
    Other().Login(Channel(), false, "isBind");
    LoginGroupView* view = StartedView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return view->BindedAccounts().size() == 2; }));
    const auto& items = view->Items();
    EXPECT_TRUE(Child(items[0], "Bind")->activeSelf());
    EXPECT_TRUE(Child(items[1], "Bind")->activeSelf());
    EXPECT_FALSE(Child(items[2], "Bind")->activeSelf()) << "\"Facebook\" is not \"facebook\"";
    EXPECT_FALSE(Child(items[3], "Bind")->activeSelf());
    EXPECT_TRUE(Other().IsLogining());
    Click(view->CloseButton());
    Step();
    EXPECT_EQ(Other().View(), nullptr);
    EXPECT_FALSE(Other().IsLogining());
    EXPECT_TRUE(answers.empty()) << "the bind's caller is not told";
}

TEST_F(OtherChannelTest, TheStoredPlatformRefreshesIntoItsAdapter) {
    Other().RefreshAccessToken(Channel(), false);
    Prefs::SetString(OtherChannelLogin::PREFS_LAST_KEY_PLATFORM, "facebook");
    Other().RefreshAccessToken(Channel(), false);
    Protected::Set(OtherChannelLogin::PREFS_LAST_KEY_USER, "fb-3");
    Other().RefreshAccessToken(Channel(), false);
    Protected::Set(OtherChannelLogin::PREFS_LAST_KEY_TOKEN, "fb-token-3");
    Other().RefreshAccessToken(Channel(), false);
    Prefs::SetString(OtherChannelLogin::PREFS_LAST_KEY_PLATFORM, "line");
    Other().RefreshAccessToken(Channel(), false);
    EXPECT_EQ(answers,
              (std::vector<std::string>{
                  "Error|Other Channel RefreshAccessToken failed,last login platform is empty",
                  "Error|Other Channel RefreshAccessToken failed,last login user is empty",
                  "Error|Other Channel RefreshAccessToken failed,last login token is empty",
                  "OK|Other Channel RefreshAccessToken success,platform is exist=True facebook platform=Facebook",
                  "Error|Refresh Other channel token Login Type is not supported."}));
    EXPECT_EQ(Vyn::Login::Proxy::P(Platform::Facebook)->mUserId, "fb-3");
    EXPECT_EQ(Vyn::Login::Proxy::P(Platform::Facebook)->mToken, "fb-token-3");
    EXPECT_EQ(OtherChannelLogin::GetStringWith(Platform::OneClickLogin), "oneclick");
    EXPECT_EQ(OtherChannelLogin::GetStringWith(Platform::HuaweiHms), "unknown");
    EXPECT_EQ(OtherChannelLogin::GetStringWith(Platform::Unknown), "unknown");
}

TEST_F(OtherChannelTest, AnOtherChannelGuestLoginThroughTheRoad) {
    WriteConfig(Setting("support_platform", "anonymous") + Setting("prefer_platform", "anonymous"));
    auto other =
        std::make_shared<SDKAuthInitparameter>(*SDKAuthImplement::GetPlatformInitParameter(Platform::OtherChannel));
    SDKAuth::InitAndLoginV3(other, Record(), false);
    const std::string got = TakeAnswers().at(0);
    EXPECT_EQ(got.rfind("0|", 0), 0u) << got;
    EXPECT_EQ(SDKAuthImplement::MapLoginPlatform(Platform::OtherChannel), Platform::Anonymous);
    EXPECT_EQ(SDKAuthImplement::GetLoginRealPlatform(Platform::OtherChannel), Platform::Anonymous);
    EXPECT_FALSE(Vyn::V3SDKManager::Instance()->AccountToken().empty());
}

}  // namespace
