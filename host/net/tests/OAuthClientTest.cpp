// The desktop login pieces: the OAuth flow against the loopback provider (PKCE verified by the
// provider, the state checked on the redirect, the token and user-info answers read, the client
// secret sent only when set, cancellation and the time-out) and the URL opener's checks and
// recording mode.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "host/base/OperationCanceled.h"
#include "host/net/OAuthClient.h"
#include "host/net/UrlOpener.h"
#include "host/routine/TaskCompletionSource.h"
#include "host/testing/HostFixture.h"
#include "host/testing/OAuthProvider.h"

namespace {

using namespace Host;
using LoopbackProvider = Testing::OAuthProvider;

// A browser that follows the login address itself and hands back the redirect it was sent to;
// `hold` keeps it waiting until cancelled.
class FollowingBrowser : public IOAuthBrowser {
public:
    // The login address is recorded before the branch, so a held login leaves its entry as well.
    // Without hold the whole visit happens inside this call, and the redirect comes back with the
    // status Success even when the provider put an error into it; judging the redirect is left to
    // the flow.
    Task<BrowserResult> StartAsync(std::string loginUrl, std::string, int, std::string,
                                   CancellationToken cancellation) override {
        logins.push_back(loginUrl);
        if (hold) {
            TaskCompletionSource<BrowserResult> never;
            // The callback keeps a copy of the completion source, and cancelling through that copy
            // has to end the task awaited below, so both copies must stand for one shared
            // completion. Nothing else here completes it: without a cancellation the login would
            // wait for good.
            cancellation.Register([never]() mutable { never.TrySetCanceled(); });
            Task<BrowserResult> waiting = never.Task();
            co_return co_await waiting;
        }
        co_return BrowserResult{BrowserStatus::Success, LoopbackProvider::FollowLogin(loginUrl), ""};
    }
    std::vector<std::string> logins;
    bool hold = false;
};

class OAuthClientTest : public Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(provider_.Start());
    }
    // The fields are filled by position, so their order matters. The client id has to equal the
    // one provider_ was built with, and an empty secret stands for a public client.
    Host::OAuthProvider Provider(std::string secret = "") {
        return {provider_.AuthorizationEndpoint(),
                provider_.TokenEndpoint(),
                provider_.UserInfoEndpoint(),
                "client-1",
                std::move(secret),
                "openid email profile",
                ""};
    }
    // Runs a login to its end: the user info's id, or the failure's text.
    std::string Run(Host::OAuthProvider provider, CancellationToken cancel = {}, OAuthFlowOptions options = {}) {
        // The script is handed over at the start of each run, so a test can change script_ between
        // two runs and keep the same provider.
        provider_.SetScript(script_);
        // A port of 53682 in the options is swapped for one that nothing listens on; another value
        // set by a test is kept.
        if (options.port == 53682) options.port = Testing::LoopbackServer::ClosedPort();
        auto flow = std::make_shared<OAuthFlow>(std::move(provider), browser_, "app-scheme://", options);
        std::optional<std::string> outcome;
        // flow and cancel are parameters rather than captures, so the coroutine's frame owns
        // copies of them. outcome is a reference to the local above, which has to outlive the
        // task's last write.
        auto run = [](std::shared_ptr<OAuthFlow> flow, CancellationToken cancel,
                      std::optional<std::string>& outcome) -> Task<> {
            try {
                Task<OAuthTokenResponse> login = flow->AuthenticateAsync(cancel);
                const OAuthTokenResponse tokens = co_await login;
                // No token is passed in, so this call has to follow the login on the same flow
                // object.
                Task<OAuthUserInfo> user = flow->GetUserInfoAsync();
                const OAuthUserInfo info = co_await user;
                outcome = info.id + "|" + tokens.idToken + "|" + info.email;
            } catch (const OAuthError& e) {
                outcome = std::string("error:") + e.what();
            } catch (const OperationCanceled&) {
                outcome = "cancelled";
            }
        };
        Task<> task = run(flow, cancel, outcome);
        // Frames of 0.1 instead of the default zero length move the host's clock, so that a
        // time-out can run out while the login waits.
        EXPECT_TRUE(StepUntil([&] { return outcome.has_value(); }, 0.1f));
        return outcome.value_or("no outcome");
    }

    LoopbackProvider provider_{"client-1"};
    LoopbackProvider::Script script_;
    std::shared_ptr<FollowingBrowser> browser_ = std::make_shared<FollowingBrowser>();
};

TEST_F(OAuthClientTest, ALoginSendsAChallengeAndTradesTheCodeWithItsVerifier) {
    EXPECT_EQ(Run(Provider()), "oauth-user-1|oauth-id-token-oauth-user-1|player@example.com");
    const std::string login = browser_->logins.at(0);
    EXPECT_EQ(OAuthFlow::QueryValue(login, "code_challenge_method"), "S256");
    EXPECT_EQ(OAuthFlow::QueryValue(login, "client_id"), "client-1");
    const auto requests = provider_.TokenRequests();
    ASSERT_EQ(requests.size(), 1u);
    // The verifier shows up in the token request and its hash in the login address, so hashing the
    // one and comparing ties both steps to the same login.
    EXPECT_EQ(OAuthFlow::CodeChallengeS256(requests[0].at("code_verifier")),
              OAuthFlow::QueryValue(login, "code_challenge"));
    EXPECT_FALSE(requests[0].count("client_secret")) << "a public client sends no secret";

    // A second login has a fresh verifier and state.
    Run(Provider());
    EXPECT_NE(OAuthFlow::QueryValue(browser_->logins.at(1), "state"), OAuthFlow::QueryValue(login, "state"));
    EXPECT_NE(provider_.TokenRequests().at(1).at("code_verifier"), requests[0].at("code_verifier"));

    // A configured secret goes along.
    script_.clientSecret = "s3cret";
    // rfind from position 0 can match at the very start or not at all, so a result of 0 means that
    // the outcome begins with the user's id.
    EXPECT_EQ(Run(Provider("s3cret")).rfind("oauth-user-1|", 0), 0u);
    EXPECT_EQ(provider_.TokenRequests().back().at("client_secret"), "s3cret");
    // The RFC 7636 example.
    EXPECT_EQ(OAuthFlow::CodeChallengeS256("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST_F(OAuthClientTest, RefusedRedirectsAndAnswersEndTheLoginWithAnError) {
    struct Case {
        LoopbackProvider::Script script;
        const char* outcome;
    };
    // Fields that a row does not name keep their defaults. The first three rows fail on the
    // redirect, before a code is traded; the rest fail on the token endpoint's answer. In the last
    // row the provider expects a secret and Provider() sends none, hence invalid_client.
    const Case cases[] = {
        {{.wrongState = true}, "error:the redirect's state does not match"},
        {{.noCode = true}, "error:the redirect carries no authorization code"},
        {{.authorizeError = "access_denied"}, "error:the provider refused: access_denied"},
        {{.tokenBody = R"({"error":"invalid_grant"})"}, "error:the token endpoint refused: invalid_grant"},
        {{.tokenBody = "<html>"}, "error:the token endpoint answered no JSON object (status 200)"},
        {{.tokenBody = R"({"token_type":"Bearer"})"}, "error:the token endpoint answered no access token"},
        {{.clientSecret = "needed"}, "error:the token endpoint refused: invalid_client"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        script_ = c.script;
        EXPECT_EQ(Run(Provider()), c.outcome);
    }
}

TEST_F(OAuthClientTest, CancellationAndTheTimeOutEndAWaitingBrowser) {
    browser_->hold = true;
    CancellationSource cancel;
    provider_.SetScript(script_);
    auto flow = std::make_shared<OAuthFlow>(Provider(), browser_, "s://");
    // The flow is started directly rather than through Run, because the test needs the pending
    // task in hand to look at it before and after the cancellation.
    Task<OAuthTokenResponse> login = flow->AuthenticateAsync(cancel.Token());
    Step(2);
    EXPECT_FALSE(login.IsCompleted());
    cancel.Cancel();
    EXPECT_TRUE(StepUntil([&] { return login.IsCompleted(); }));
    EXPECT_THROW(login.Result(), OperationCanceled);

    // The browser still holds and no cancellation is requested, so the time-out alone can end this
    // login. It surfaces as OperationCanceled and not as an OAuthError, which is why Run answers
    // "cancelled". With frames of 0.1, one second takes about ten of them.
    OAuthFlowOptions quick;
    quick.timeout = std::chrono::seconds(1);
    EXPECT_EQ(Run(Provider(), {}, quick), "cancelled");
}

TEST(UrlOpenerTest, OnlyWebAddressesAreOpenedAndTestsRecordThem) {
    // Besides foreign schemes the list holds a text that a command line would take for an option,
    // a web address with a line break inside, and the empty text.
    for (const char* bad : {"file:///etc/passwd", "-h", "javascript:alert(1)", "https://a.example/\nb", ""})
        EXPECT_FALSE(UrlOpener::IsOpenableUrl(bad)) << bad;
    EXPECT_TRUE(UrlOpener::IsOpenableUrl("https://a.example/login?x=1&y=2"));
    std::vector<std::string> opened;
    UrlOpener::SetRecorder([&](const std::string& url) { opened.push_back(url); });
    EXPECT_TRUE(UrlOpener::Open("http://127.0.0.1:9/x"));
    EXPECT_FALSE(UrlOpener::Open("file:///x"));
    // The recorder refers to the local vector, so it has to be removed before the test returns.
    UrlOpener::SetRecorder(nullptr);
    EXPECT_FALSE(UrlOpener::IsRecording());
    EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:9/x"});
}

}  // namespace
