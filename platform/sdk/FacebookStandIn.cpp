// The social SDK's stand-in: its state on the main thread, where the real SDK's callbacks come.
#include <deque>
#include <utility>

#include "platform/sdk/Facebook.h"

namespace Platform::Facebook {

namespace {
struct State {
    std::vector<std::string> appIds{"100000000000001", "100000000000002"};
    int selected = 0;
    bool initialized = false;
    int inits = 0;
    int activations = 0;
    std::vector<FacebookStandIn::AppEvent> events;
    std::vector<FacebookStandIn::Share> shares;
    std::deque<std::function<void(const ShareResult&)>> open;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

void FB::Init(std::function<void()> onInitComplete) {
    ++S().inits;
    S().initialized = true;
    if (onInitComplete) onInitComplete();
}

bool FB::IsInitialized() {
    return S().initialized;
}

void FB::ActivateApp() {
    ++S().activations;
}

void FB::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const std::map<std::string, std::string>& parameters) {
    S().events.push_back({name, valueToSum, parameters});
}

void FB::LogPurchase(float amount, const std::string& currency, const std::map<std::string, std::string>& parameters) {
    S().events.push_back({"purchase", amount, parameters, currency});
}

std::string FB::AppId() {
    const auto& s = S();
    return s.selected >= 0 && s.selected < static_cast<int>(s.appIds.size()) ? s.appIds[s.selected] : std::string();
}

std::string FB::GraphApiVersion() {
    return "v18.0";
}

void FB::ShareLink(const std::string& uri, const std::string& title, const std::string& description,
                   std::function<void(const ShareResult&)> done) {
    S().shares.push_back({uri, title, description});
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
    S() = State();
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
    S().open.pop_front();
    if (done) done(result);
    return true;
}

}  // namespace Platform::Facebook
