// Desktop logins in the system browser and the bind view: the loopback browser step (its listener
// address, the first request completing with its full address, the answer page, cancellation,
// a port in use, an oversized request), a Google player signing in end to end through browser,
// provider and catcher on a desktop kind, and the account bind popup.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <optional>
#include <string>

#include "host/assets/Resources.h"
#include "host/base/OperationCanceled.h"
#include "host/device/PlatformKind.h"
#include "host/net/IpAddress.h"
#include "host/net/LoopbackCatcher.h"
#include "host/net/Socket.h"
#include "host/net/UrlOpener.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/storage/Folders.h"
#include "host/testing/LoopbackServer.h"
#include "host/testing/OAuthProvider.h"
#include "host/ui/Button.h"
#include "services/Runtime/Auth/Login/FBLoginProxy.h"
#include "services/Runtime/Auth/Login/SDKAuthGoogle.h"
#include "services/Runtime/Auth/OAuth/Browser/StandaloneBrowser.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/UI/AccountBindView.h"
#include "services/tests/LoginServicesFixture.h"

namespace {

using Vyn::Login::Platform;
using Vyn::OAuth::Browser::StandaloneBrowser;

class DesktopLoginTest : public Vyn::Testing::LoginServicesFixture {
protected:
    void TearDown() override {
        Host::UrlOpener::SetRecorder(nullptr);
        LoginServicesFixture::TearDown();
    }
    // The opener stands in for the browser: it sends `path` to the listener itself, after a
    // connection that sends nothing when `speculative`.
    void OpenerSends(std::string path, int port, bool speculative = false) {
        Host::UrlOpener::SetRecorder([this, path, port, speculative](const std::string& url) {
            opened.push_back(url);
            if (speculative) {
                auto idle = Host::Socket::Create(Host::AddressFamily::InterNetwork, Host::SocketType::Stream);
                idle->Connect({Host::IpAddress::Loopback(), port});
                idle->Close();
            }
            httplib::Client client("127.0.0.1", port);
            client.set_connection_timeout(10);
            client.set_read_timeout(10);
            if (auto answer = client.Get(path, {{"Host", "localhost:" + std::to_string(port)}})) {
                page = answer->body;
                contentLength = answer->get_header_value("Content-Length");
                status = answer->status;
            }
        });
    }
    // Runs the browser step to its end: the redirect address, or what ended it.
    std::string Run(StandaloneBrowser& browser, int port, Host::CancellationToken cancel = {}) {
        std::optional<std::string> outcome;
        auto run = [](StandaloneBrowser& browser, int port, Host::CancellationToken cancel,
                      std::optional<std::string>& outcome) -> Host::Task<> {
            try {
                Host::Task<Host::BrowserResult> step = browser.StartAsync(
                    "https://login.example/authorize", "https://ignored.example/cb", port, "vyn-app://back", cancel);
                const Host::BrowserResult result = co_await step;
                outcome = result.redirectUrl;
            } catch (const Host::OperationCanceled&) {
                outcome = "cancelled";
            } catch (const std::exception& e) {
                outcome = std::string("failed:") + e.what();
            }
        };
        Host::Task<> task = run(browser, port, cancel, outcome);
        EXPECT_TRUE(PumpUntil([&] { return outcome.has_value(); }));
        return outcome.value_or("none");
    }
    std::vector<std::string> opened;
    std::string page;
    std::string contentLength;
    int status = 0;
};

TEST_F(DesktopLoginTest, TheBrowserCatchesTheFirstRedirectAndAnswersThePage) {
    StandaloneBrowser browser;
    // A port the system picks: a fixed one may be taken by another run on a busy machine.
    const int callback = Host::Testing::LoopbackServer::ClosedPort();
    const std::string origin = "http://localhost:" + std::to_string(callback);
    OpenerSends("/cb?code=c-1&state=s-1", callback);
    EXPECT_EQ(Run(browser, callback), origin + "/cb?code=c-1&state=s-1");
    EXPECT_EQ(browser.Prefix(), origin + "/");
    EXPECT_EQ(opened, std::vector<std::string>{"https://login.example/authorize"});
    EXPECT_EQ(status, 200);
    EXPECT_EQ(page, StandaloneBrowser::GenerateResponseHtml("vyn-app://back"));
    EXPECT_EQ(contentLength, std::to_string(page.size()));
    EXPECT_NE(page.find("0;url=vyn-app://back"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"vyn-app://back\""), std::string::npos);
    const std::string wide = StandaloneBrowser::GenerateResponseHtml("app-\xC3\xA9://");
    EXPECT_EQ(wide.size(), StandaloneBrowser::GenerateResponseHtml("app-e://").size() + 2) << "bytes, scheme twice";

    // A request without a code completes as well (judging it is the OAuth client's job); a
    // connection that sent nothing before it is no request.
    const int port = Host::Testing::LoopbackServer::ClosedPort();
    OpenerSends("/", port, true);
    EXPECT_EQ(Run(browser, port), "http://localhost:" + std::to_string(port) + "/");
    EXPECT_EQ(StandaloneBrowser::AddForwardSlashIfNecessary("http://a/b"), "http://a/b/");
}

TEST_F(DesktopLoginTest, CancellationFreesThePortAndABusyPortOpensNoBrowser) {
    StandaloneBrowser browser;
    const int port = Host::Testing::LoopbackServer::ClosedPort();
    Host::UrlOpener::SetRecorder([this](const std::string& url) { opened.push_back(url); });
    Host::CancellationSource cancel;
    std::optional<std::string> outcome;
    auto run = [&]() -> Host::Task<> {
        try {
            Host::Task<Host::BrowserResult> step =
                browser.StartAsync("https://login.example/a", "", port, "s://", cancel.Token());
            const Host::BrowserResult result = co_await step;
            outcome = result.redirectUrl;
        } catch (const Host::OperationCanceled&) {
            outcome = "cancelled";
        }
    };
    Host::Task<> task = run();
    Pump();
    cancel.Cancel();
    EXPECT_TRUE(PumpUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome, "cancelled");
    // The port is free again: a listener binds it.
    EXPECT_NO_THROW(Host::LoopbackCatcher(
        port, [](const auto&) { return Host::LoopbackCatcher::Response{}; }, 1024));

    opened.clear();
    Host::LoopbackCatcher busy(
        port, [](const auto&) { return Host::LoopbackCatcher::Response{}; }, 1024);
    EXPECT_EQ(Run(browser, port).rfind("failed:", 0), 0u);
    EXPECT_TRUE(opened.empty());
}

TEST_F(DesktopLoginTest, ARedirectRequestOverTheCapIsRefused) {
    StandaloneBrowser browser;
    browser.maxRedirectBytes = 256;
    const int port = Host::Testing::LoopbackServer::ClosedPort();
    OpenerSends("/cb?code=" + std::string(400, 'x'), port);
    const std::string got = Run(browser, port);
    EXPECT_EQ(got, "failed:the redirect request was refused: over 256 bytes or unreadable");
    EXPECT_EQ(status, 431);
}

TEST_F(DesktopLoginTest, AGooglePlayerSignsInThroughBrowserProviderAndCatcherOnADesktop) {
    Host::Testing::OAuthProvider provider("google-client");
    ASSERT_TRUE(provider.Start());
    Vyn::SDKAuthGoogle::BootstrapInit();
    auto& google = dynamic_cast<Vyn::SDKAuthGoogle&>(*Vyn::Login::Proxy::P(Platform::GooglePlusV3));
    google.AuthorizationEndpoint = provider.AuthorizationEndpoint();
    google.TokenEndpoint = provider.TokenEndpoint();
    google.UserInfoEndpoint = provider.UserInfoEndpoint();
    google.OAuthPort = Host::Testing::LoopbackServer::ClosedPort();
    Host::UrlOpener::SetRecorder(
        [&](const std::string& url) { opened.push_back(Host::Testing::OAuthProvider::FollowLogin(url)); });
    Host::Platform::SetKind(Host::PlatformKind::LinuxDesktop);
    std::vector<std::string> channel;
    const auto keep = [&](Vyn::Login::ResultCode code, const std::string& message, const Host::Any&) {
        channel.push_back(Host::ToString(code) + "|" + message);
    };
    google.Init(keep, std::string("google-client"), std::nullopt, false);
    google.Login(keep, false, "");
    const bool signedIn = PumpUntil([&] { return channel.size() == 2; });
    Host::Platform::SetKind(Host::PlatformKind::Android);
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(channel, (std::vector<std::string>{"OK|", "OK|success"}));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("code="), std::string::npos);
    EXPECT_EQ(google.mUserId, "oauth-user-1@google-client");
    EXPECT_EQ(google.mToken, "oauth-id-token-oauth-user-1");
    ASSERT_TRUE(google.UserInfo);
    EXPECT_EQ(google.UserInfo->Email, "player@example.com");

    // The account layer authorizes the player it signed in.
    std::optional<bool> authorized;
    Vyn::SDKAuthImplement::PrivateAuthorize(Platform::GooglePlusV3,
                                            [&](bool success, const std::string&, Host::Any) { authorized = success; });
    ASSERT_TRUE(PumpUntil([&] { return authorized.has_value(); }));
    EXPECT_TRUE(*authorized);
    const auto form = Auth().Requests("/authorize").at(0).form;
    EXPECT_EQ(Host::Testing::Services::FieldValue(form, "user"), "googleplusv3:oauth-user-1@google-client");
    EXPECT_FALSE(provider.TokenRequests().at(0).count("client_secret")) << "no secret is configured";
}

TEST_F(DesktopLoginTest, AFacebookPlayerLogsInThroughTheBrowserWhereNoSdkIsCarried) {
    Host::Testing::OAuthProvider provider("100000000000001");
    ASSERT_TRUE(provider.Start());
    Host::Testing::OAuthProvider::Script script;
    script.clientSecret = "fb-secret";
    provider.SetScript(script);
    Vyn::FBLoginProxy::BootstrapInit();
    auto& facebook = dynamic_cast<Vyn::FBLoginProxy&>(*Vyn::Login::Proxy::P(Platform::Facebook));
    facebook.AuthorizationEndpoint = provider.AuthorizationEndpoint();
    facebook.TokenEndpoint = provider.TokenEndpoint();
    facebook.UserInfoEndpoint = provider.UserInfoEndpoint();
    facebook.OAuthPort = Host::Testing::LoopbackServer::ClosedPort();
    auto parameter = std::make_shared<Vyn::SDKAuthInitparameter>("udid-1");
    parameter->Platform = Platform::Facebook;
    parameter->InitSuccess = true;
    parameter->AppKey = "fb-secret";
    parameter->Args = std::map<std::string, Host::Any>{{"UrlScheme", std::string("vyn-fb://back")}};
    Vyn::SDKAuthImplement::StoreInitParameter(Platform::Facebook, parameter);
    Host::UrlOpener::SetRecorder(
        [&](const std::string& url) { opened.push_back(Host::Testing::OAuthProvider::FollowLogin(url)); });
    std::vector<std::string> channel;
    const auto keep = [&](Vyn::Login::ResultCode code, const std::string& message, const Host::Any&) {
        channel.push_back(Host::ToString(code) + "|" + message);
    };
    facebook.Init(keep, std::nullopt, std::nullopt, false);
    EXPECT_EQ(facebook.mUrlScheme, "vyn-fb://back");
    Host::Platform::SetKind(Host::PlatformKind::LinuxDesktop);
    facebook.Login(keep, false, "");
    const bool first = PumpUntil([&] { return channel.size() == 2; });
    script.wrongState = true;
    provider.SetScript(script);
    facebook.Login(keep, false, "");
    const bool second = PumpUntil([&] { return channel.size() == 3; });
    Host::Platform::SetKind(Host::PlatformKind::Android);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(channel,
              (std::vector<std::string>{"OK|", "OK|FB OAuth login success",
                                        "Error|FB OAuth login failed,error is the redirect's state does not match"}));
    EXPECT_EQ(facebook.mUserId, "oauth-user-1:100000000000001_100000000000002");
    EXPECT_EQ(facebook.mToken.rfind("oauth-access-", 0), 0u);
    ASSERT_TRUE(facebook.UserInfo);
    EXPECT_EQ(facebook.UserInfo->Email, "player@example.com");
    EXPECT_EQ(provider.TokenRequests().at(0).at("client_secret"), "fb-secret");
    EXPECT_FALSE(logs().Contains("fb-secret"));
}

TEST_F(DesktopLoginTest, TheBindViewBindsWithItsButtonsPlatformAndCloseNeverAnswers) {
    AddChannel(Platform::Line, "line-1", "line-token");
    AddChannel(Platform::GooglePlusV3, "g-5@K", "id-token");
    Vyn::V3SDKManager::Instance()->isInit = true;
    auto line = std::make_shared<Vyn::SDKAuthInitparameter>("udid-1");
    line->Platform = Platform::Line;
    Vyn::SDKAuth::InitAndLoginV3(line, Record(), false);
    ASSERT_EQ(OnlyCode(), 0);

    auto bind = std::make_shared<Vyn::SDKAuthInitparameter>("udid-1");
    bind->Platform = Platform::Line;
    Vyn::AccountBindView::Show(bind, Record());
    Vyn::AccountBindView::Show(bind, Record());
    std::vector<Host::GameObject*> popups;
    for (Host::GameObject* object : Host::World::Current()->AllObjects())
        if (object->name() == "AccountBind(Clone)") popups.push_back(object);
    ASSERT_EQ(popups.size(), 2u);
    const auto button = [](Host::GameObject* popup, const char* name) {
        return popup->transform()->Find(name)->gameObject()->GetComponent<Host::Button>();
    };
    button(popups[0], "close")->onClick().Invoke();
    EXPECT_FALSE(popups[1]->activeSelf()) << "close hides the newest";
    EXPECT_TRUE(popups[0]->activeSelf());
    Pump();
    EXPECT_TRUE(answers.empty());

    button(popups[0], "google")->onClick().Invoke();
    const std::string got = TakeAnswers().at(0);
    EXPECT_EQ(got.rfind("0|BIND_SUCCESS!|", 0), 0u) << got;
    EXPECT_EQ(set_->LinkedAccountOf("googleplusv3:g-5@K"), "line:line-1");
    EXPECT_TRUE(popups[0]->activeSelf()) << "a result hides only the newest";

    // Without the template the answer comes at the next pump.
    const std::string packaged = Host::Folders::Packaged();
    Host::Folders::SetPackaged(TempDir() + "/no-content");
    Host::Resources::UnloadAll();
    Vyn::AccountBindView::Show(bind, Record());
    Host::Folders::SetPackaged(packaged);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(TakeAnswers(), (std::vector<std::string>{"1|Not Found AccountBind Prefab|"}));
}

}  // namespace
