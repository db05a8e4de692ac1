// The social SDK's stand-in: its state on the main thread, where the real SDK's callbacks come.
#include <deque>
#include <utility>

#include "platform/sdk/Facebook.h"

namespace Platform::Facebook {

namespace {
// Answers social SDK calls from one in-memory state that the FB, FacebookSettings and
// FacebookStandIn methods reach through S(). The test side writes scripts into it (player, login
// outcome, Graph answer, app link), and the FB calls read them, note what was asked and run the
// callback before they return. Shares are the exception: their callbacks queue up until
// AnswerShare takes them one by one. Nothing here locks, so the calls must stay on one thread.
// Scripts are not used up by a call; they hold until they are replaced or Reset runs.
struct State {
    std::vector<std::string> appIds{"100000000000001", "100000000000002"};
    int selected = 0;
    bool initialized = false;
    int inits = 0;
    int activations = 0;
    std::vector<FacebookStandIn::AppEvent> events;
    std::vector<FacebookStandIn::Share> shares;
    // Callbacks of the shares not yet answered, oldest first. `shares` keeps its entries after an
    // answer, so the two differ in length once AnswerShare has run.
    std::deque<std::function<void(const ShareResult&)>> open;
    FacebookStandIn::Player player = DefaultPlayer();
    bool loggedIn = false;
    FacebookStandIn::LoginOutcome outcome = FacebookStandIn::LoginOutcome::SignedIn;
    std::string loginError = "login failed";
    std::optional<nlohmann::json> graph;
    std::optional<std::string> graphError;
    std::string appLink = "https://fb.me/test-app-link";
    std::vector<std::string> permissions;
    std::vector<std::string> queries;
    int logIns = 0;
    int logOuts = 0;

    static FacebookStandIn::Player DefaultPlayer() {
        FacebookStandIn::Player player;
        // 24 * 60 hours are 1440 hours, or 60 days, counted from when the State is built: at the
        // first S() call and again at each Reset.
        player.expiration = std::chrono::system_clock::now() + std::chrono::hours(24 * 60);
        return player;
    }
};
State& S() {
    static State state;
    return state;
}
}  // namespace

void FB::Init(std::function<void()> onInitComplete) {
    // The null handler selects the two-argument overload, so both forms are counted and completed
    // in one place.
    Init(std::move(onInitComplete), nullptr);
}

void FB::Init(std::function<void()> onInitComplete, std::function<void(bool)> /*onHideUnity*/) {
    ++S().inits;
    // Set before the callback runs, so code in onInitComplete already sees IsInitialized() return
    // true.
    S().initialized = true;
    if (onInitComplete) onInitComplete();
}

bool FB::IsLoggedIn() {
    return S().loggedIn;
}

void FB::LogOut() {
    // Counted even when nobody is logged in. The player stays, so a later successful login signs
    // the same one in.
    ++S().logOuts;
    S().loggedIn = false;
}

std::optional<AccessToken> FB::CurrentAccessToken() {
    if (!S().loggedIn) return std::nullopt;
    const auto& player = S().player;
    // Built from the current player on each call, so a SetPlayer during a login changes the token
    // at once.
    return AccessToken{player.token, player.expiration, player.userId};
}

// Records the request, then ends it as the scripted outcome says. Only SignedIn changes the login
// state: after Cancelled, Failed or NoToken a player who was already logged in stays so. NoToken
// gives a result with no error, no cancelled flag and no token, a case callers must tell apart
// from success.
void FB::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const Result&)> done) {
    auto& s = S();
    ++s.logIns;
    s.permissions = permissions;
    Result result;
    switch (s.outcome) {
        case FacebookStandIn::LoginOutcome::SignedIn:
            // Must come before CurrentAccessToken(), which returns none while loggedIn is false.
            s.loggedIn = true;
            result.Token = CurrentAccessToken();
            result.ResultDictionary = {{"user_id", s.player.userId}};
            break;
        case FacebookStandIn::LoginOutcome::Cancelled: result.Cancelled = true; break;
        case FacebookStandIn::LoginOutcome::Failed: result.Error = s.loginError; break;
        case FacebookStandIn::LoginOutcome::NoToken: break;
    }
    if (done) done(result);
}

// Hands back the current token with its expiration unchanged; without a login the result carries
// an error instead.
void FB::RefreshCurrentAccessToken(std::function<void(const Result&)> done) {
    Result result;
    if (S().loggedIn)
        result.Token = CurrentAccessToken();
    else
        result.Error = "no access token to refresh";
    if (done) done(result);
}

// Picks the answer in a fixed order: a scripted error first, then a scripted answer, then the
// player's profile. The default profile has the same four fields whatever the query asks for, and
// no login is required.
void FB::API(const std::string& query, const std::string& /*method*/, std::function<void(const Result&)> done,
             const std::map<std::string, std::string>& /*form*/) {
    auto& s = S();
    s.queries.push_back(query);
    Result result;
    if (s.graphError)
        result.Error = s.graphError;
    else if (s.graph)
        result.ResultDictionary = *s.graph;
    else
        result.ResultDictionary = {{"id", s.player.userId},
                                   {"first_name", s.player.firstName},
                                   {"last_name", s.player.lastName},
                                   {"email", s.player.email}};
    if (done) done(result);
}

void FB::GetAppLink(std::function<void(const Result&)> done) {
    Result result;
    result.Url = S().appLink;
    if (done) done(result);
}

bool FB::IsInitialized() {
    return S().initialized;
}

void FB::ActivateApp() {
    ++S().activations;
}

void FB::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const std::map<std::string, std::string>& parameters) {
    // The currency stays empty here, which tells such an event from one recorded by LogPurchase.
    S().events.push_back({name, valueToSum, parameters});
}

void FB::LogPurchase(float amount, const std::string& currency, const std::map<std::string, std::string>& parameters) {
    S().events.push_back({"purchase", amount, parameters, currency});
}

std::string FB::AppId() {
    const auto& s = S();
    // The index is stored unchecked, so the range is tested here. With two ids, index 1 gives the
    // second, while -1 or 2 gives an empty string; the cast keeps the comparison signed.
    return s.selected >= 0 && s.selected < static_cast<int>(s.appIds.size()) ? s.appIds[s.selected] : std::string();
}

std::string FB::GraphApiVersion() {
    return "v18.0";
}

void FB::ShareLink(const std::string& uri, const std::string& title, const std::string& description,
                   std::function<void(const ShareResult&)> done) {
    S().shares.push_back({uri, title, description});
    // An empty callback is queued too, so each share takes exactly one AnswerShare call.
    S().open.push_back(std::move(done));
}

std::vector<std::string> FacebookSettings::AppIds() {
    return S().appIds;
}

int FacebookSettings::SelectedAppIndex() {
    return S().selected;
}

void FacebookSettings::SetSelectedAppIndex(int index) {
    S().selected = index;
}

void FacebookStandIn::Reset() {
    // Share callbacks still open are dropped without being called.
    S() = State();
}

void FacebookStandIn::SetPlayer(Player player) {
    // The expiration must be set by the caller: a Player built from its defaults has it at the
    // clock's epoch, as only DefaultPlayer fills it in.
    S().player = std::move(player);
}

FacebookStandIn::Player FacebookStandIn::CurrentPlayer() {
    return S().player;
}

void FacebookStandIn::ScriptLogin(LoginOutcome outcome, std::string error) {
    S().outcome = outcome;
    S().loginError = std::move(error);
}

void FacebookStandIn::ScriptGraph(std::optional<nlohmann::json> answer, std::optional<std::string> error) {
    // Both values are replaced together, so scripting an answer without an error also clears an
    // earlier error.
    S().graph = std::move(answer);
    S().graphError = std::move(error);
}

void FacebookStandIn::SetAppLink(std::string url) {
    S().appLink = std::move(url);
}

std::vector<std::string> FacebookStandIn::LastPermissions() {
    return S().permissions;
}

std::vector<std::string> FacebookStandIn::GraphQueries() {
    return S().queries;
}

int FacebookStandIn::LogInCount() {
    return S().logIns;
}

int FacebookStandIn::LogOutCount() {
    return S().logOuts;
}

void FacebookStandIn::SetAppIds(std::vector<std::string> ids) {
    S().appIds = std::move(ids);
}

int FacebookStandIn::InitCount() {
    return S().inits;
}

int FacebookStandIn::ActivateCount() {
    return S().activations;
}

std::vector<FacebookStandIn::AppEvent> FacebookStandIn::Events() {
    return S().events;
}

std::vector<FacebookStandIn::Share> FacebookStandIn::Shares() {
    return S().shares;
}

bool FacebookStandIn::AnswerShare(ShareResult result) {
    if (S().open.empty()) return false;
    auto done = std::move(S().open.front());
    // Removed before the call, so the callback may share or answer again. With A and B open, a
    // share C made in A's callback lines up behind B.
    S().open.pop_front();
    if (done) done(result);
    return true;
}

}  // namespace Platform::Facebook
