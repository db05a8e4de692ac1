// Platform::Facebook: a stand-in for the social SDK: its start, app activation, app events and
// purchases, the app id, the Graph API version, the settings' app-id list and selection, link
// sharing, and login with read permissions, the access token and its refresh, Graph requests and
// the app link. Nothing is sent: calls are recorded; the start's callback comes at once on the
// calling (main) thread, a share's result when a test answers it, and a login, refresh, Graph
// request or app link at once with the test player or what a test scripted. Main thread.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/base/EnumNames.h"

namespace Platform::Facebook {

struct ShareResult {
    std::string postId{};
    bool cancelled = false;
    // Why the share failed; "" when it did not.
    std::string error{};
};

// The SDK's access token of the player logged in.
struct AccessToken {
    std::string TokenString;
    std::chrono::system_clock::time_point ExpirationTime;
    std::string UserId;
};

// The answer of a login, a token refresh, a Graph request or an app link: an error text (none
// when there is none), the cancelled flag, the token (login and refresh), the result as a
// dictionary (what the SDK read from the answer; a Graph answer that is no object stays as it is)
// and the app link's address.
struct Result {
    std::optional<std::string> Error;
    bool Cancelled = false;
    std::optional<AccessToken> Token;
    nlohmann::json ResultDictionary = nlohmann::json::object();
    std::string Url;
};

class FB {
public:
    static void Init(std::function<void()> onInitComplete);
    // With the handler the SDK calls when it hides or shows the game for its own screens.
    static void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideUnity);
    static bool IsLoggedIn();
    static void LogOut();
    static void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                         std::function<void(const Result&)> done);
    static void RefreshCurrentAccessToken(std::function<void(const Result&)> done);
    // A Graph API request ("/me?fields=..." with "GET").
    static void API(const std::string& query, const std::string& method, std::function<void(const Result&)> done,
                    const std::map<std::string, std::string>& form = {});
    static void GetAppLink(std::function<void(const Result&)> done);
    // The token of the player logged in; none without one.
    static std::optional<AccessToken> CurrentAccessToken();
    static bool IsInitialized();
    static void ActivateApp();
    static void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const std::map<std::string, std::string>& parameters);
    static void LogPurchase(float amount, const std::string& currency, const std::map<std::string, std::string>& parameters);
    // The selected app id of the settings.
    static std::string AppId();
    static std::string GraphApiVersion();
    static void ShareLink(const std::string& uri, const std::string& title, const std::string& description,
                          std::function<void(const ShareResult&)> done);
};

// The SDK's own settings: the configured app ids and the selected one.
class FacebookSettings {
public:
    static std::vector<std::string> AppIds();
    static int SelectedAppIndex();
    static void SetSelectedAppIndex(int index);
};

class FacebookStandIn {
public:
    struct AppEvent {
        std::string name;
        std::optional<float> valueToSum;
        std::map<std::string, std::string> parameters;
        // Set for a purchase (LogPurchase), with `valueToSum` as the amount.
        std::string currency{};
        bool operator==(const AppEvent&) const = default;
    };
    struct Share {
        std::string uri;
        std::string title;
        std::string description;
    };

    // The player a login signs in: user "42", token "fb-access-token" valid for 60 days from the
    // reset, "Test" "Player", "player@example.com".
    struct Player {
        std::string userId = "42";
        std::string token = "fb-access-token";
        std::chrono::system_clock::time_point expiration;
        std::string firstName = "Test";
        std::string lastName = "Player";
        std::string email = "player@example.com";
    };
    enum class LoginOutcome { SignedIn, Cancelled, Failed, NoToken };

    // Two app ids ("100000000000001", "100000000000002"), the first selected; no player logged in,
    // logins sign the test player in; nothing recorded.
    static void Reset();
    static void SetPlayer(Player player);
    static Player CurrentPlayer();
    // How the next logins end (Failed: with `error`).
    static void ScriptLogin(LoginOutcome outcome, std::string error = "login failed");
    // What the next Graph requests answer: none, the player's profile; an error text fails them.
    static void ScriptGraph(std::optional<nlohmann::json> answer, std::optional<std::string> error = std::nullopt);
    static void SetAppLink(std::string url);
    // The permissions of the last login; the Graph queries asked; logins and logouts.
    static std::vector<std::string> LastPermissions();
    static std::vector<std::string> GraphQueries();
    static int LogInCount();
    static int LogOutCount();
    static void SetAppIds(std::vector<std::string> ids);
    static int InitCount();
    static int ActivateCount();
    static std::vector<AppEvent> Events();
    static std::vector<Share> Shares();
    // Answers the oldest share still open; false when none is.
    static bool AnswerShare(ShareResult result);
};
HOST_ENUM_NAMES(FacebookStandIn::LoginOutcome, SignedIn, Cancelled, Failed, NoToken);

}  // namespace Platform::Facebook
