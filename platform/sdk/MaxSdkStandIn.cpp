// The ad-mediation SDK's stand-in: its state on the main thread, as the real SDK's events are.
#include <utility>

#include "platform/sdk/MaxSdk.h"

namespace Platform::MaxSdk {

namespace {
// Plays the ad-mediation SDK's rewarded ads without any ad: the Sdk calls record what was asked,
// and a test moves things on through MaxStandIn. A load or show raises no event by itself; the
// test calls Raise, which runs the matching subscriber before it returns. Starting runs the init
// handlers at once, or at FinishInit while held. The state has no lock, so all calls belong on one
// thread.
struct State {
    std::string key;
    std::string userId;
    int inits = 0;
    bool hold = false;
    bool pendingInit = false;
    std::vector<std::function<void()>> initHandlers;
    RewardedEvents events;
    std::vector<std::string> loads;
    std::vector<std::string> shows;
    std::string readyUnit;
    bool ready = false;
};
State& S() {
    static State state;
    return state;
}

// A handler added while this runs is first called at the next raise.
void RaiseInit() {
    // A copy: a handler may subscribe again.
    const auto handlers = S().initHandlers;
    for (const auto& handler : handlers)
        if (handler) handler();
}
}  // namespace

void Sdk::SetSdkKey(const std::string& key) {
    S().key = key;
}

void Sdk::SetUserId(const std::string& id) {
    S().userId = id;
}

void Sdk::InitializeSdk() {
    ++S().inits;
    if (S().hold) {
        // A flag and not a count: three held starts give an InitCount of 3 but a single raise at
        // FinishInit.
        S().pendingInit = true;
        return;
    }
    RaiseInit();
}

void Sdk::OnSdkInitialized(std::function<void()> handler) {
    // Handlers add up and stay for later starts. One added after the start has finished is not
    // called until another start.
    S().initHandlers.push_back(std::move(handler));
}

void Sdk::SetRewardedEvents(RewardedEvents events) {
    // Replaces the whole set, so events left empty in the new one lose their earlier subscriber.
    S().events = std::move(events);
}

void Sdk::LoadRewardedAd(const std::string& adUnitId) {
    S().loads.push_back(adUnitId);
}

bool Sdk::IsRewardedAdReady(const std::string& adUnitId) {
    // Both parts are needed, as `readyUnit` keeps its name after a show clears `ready`.
    return S().ready && S().readyUnit == adUnitId;
}

void Sdk::ShowRewardedAd(const std::string& adUnitId) {
    S().shows.push_back(adUnitId);
    S().ready = false;
}

void MaxStandIn::Reset() {
    S() = State();
}

void MaxStandIn::HoldInit(bool hold) {
    // Lifting the hold does not finish a waiting start; FinishInit does.
    S().hold = hold;
}

void MaxStandIn::FinishInit() {
    // The flag is cleared before the handlers run, so a start made by a handler while still held
    // is kept for the next FinishInit.
    if (!std::exchange(S().pendingInit, false)) return;
    RaiseInit();
}

void MaxStandIn::Raise(Event event) {
    // Copied, as a handler may load again and so change the list. After loads of "a" and "b" each
    // event names "b"; without a load the name is empty.
    const std::string unit = S().loads.empty() ? std::string() : S().loads.back();
    // A copy: a handler may subscribe again or reset.
    const RewardedEvents events = S().events;
    const std::function<void(const std::string&)>* handler = nullptr;
    switch (event) {
        case Event::Loaded:
            // Set before the handler is called, so a `loaded` subscriber finds the ad ready and
            // can show it right away.
            S().ready = true;
            S().readyUnit = unit;
            handler = &events.loaded;
            break;
        case Event::LoadFailed: handler = &events.loadFailed; break;
        case Event::Displayed: handler = &events.displayed; break;
        case Event::DisplayFailed: handler = &events.displayFailed; break;
        case Event::Clicked: handler = &events.clicked; break;
        case Event::Hidden: handler = &events.hidden; break;
        case Event::RewardReceived: handler = &events.rewardReceived; break;
        case Event::RevenuePaid: handler = &events.revenuePaid; break;
    }
    // Skips an event nobody subscribed to; the state change above has still been made.
    if (handler && *handler) (*handler)(unit);
}

std::string MaxStandIn::SdkKey() {
    return S().key;
}

std::string MaxStandIn::UserId() {
    return S().userId;
}

int MaxStandIn::InitCount() {
    return S().inits;
}

std::vector<std::string> MaxStandIn::Loads() {
    return S().loads;
}

std::vector<std::string> MaxStandIn::Shows() {
    return S().shows;
}

}  // namespace Platform::MaxSdk
