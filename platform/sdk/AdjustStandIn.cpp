// The attribution SDK's stand-in: one record of scripts and calls behind a lock.
#include <mutex>

#include "platform/sdk/Adjust.h"
#include "platform/sdk/SdkThread.h"

namespace Platform::Adjust {

namespace {
// All that the two classes share. The mutex guards the other members, and the functions below take
// it before touching them.
struct State {
    std::mutex mutex;
    int starts = 0;
    std::optional<Config> config;
    // No value means that no ADID has been scripted; an empty string counts as an answer.
    std::optional<std::string> adid;
    // Callbacks of GetAdid calls made before there was an ADID, kept until SetAdid or Reset.
    std::vector<std::function<void(std::string)>> waiting;
    std::vector<Event> events;
    std::vector<std::pair<std::string, std::string>> parameters;
    std::vector<std::string> lifecycle;
};
State g_state;

// Posts one task per callback, each with its own copy of the ADID. Both callers have released the
// lock by then, so user code is not run under it from here.
void Answer(std::vector<std::function<void(std::string)>> waiting, const std::string& adid) {
    for (auto& done : waiting)
        ::Platform::Sdk::SdkThread::Post([done = std::move(done), adid] {
            if (done) done(adid);
        });
}
}  // namespace

// A repeated start replaces the configuration and still counts.
void Sdk::Start(Config config) {
    std::lock_guard lock(g_state.mutex);
    ++g_state.starts;
    g_state.config = std::move(config);
}

void Sdk::GetAdid(std::function<void(std::string)> done) {
    std::optional<std::string> adid;
    {
        std::lock_guard lock(g_state.mutex);
        adid = g_state.adid;
        // The check and the queuing share one lock. Were it released between them, SetAdid could
        // empty the queue in the gap and this callback would be left waiting.
        if (!adid) {
            g_state.waiting.push_back(std::move(done));
            return;
        }
    }
    // `done` is still intact here, because the branch that moves it away returns.
    Answer({std::move(done)}, *adid);
}

void Sdk::TrackEvent(Event event) {
    std::lock_guard lock(g_state.mutex);
    g_state.events.push_back(std::move(event));
}

void Sdk::AddGlobalCallbackParameter(const std::string& key, const std::string& value) {
    std::lock_guard lock(g_state.mutex);
    g_state.parameters.emplace_back(key, value);
}

void Sdk::OnPause() {
    std::lock_guard lock(g_state.mutex);
    g_state.lifecycle.emplace_back("pause");
}

void Sdk::OnResume() {
    std::lock_guard lock(g_state.mutex);
    g_state.lifecycle.emplace_back("resume");
}

// Waiting callbacks are dropped without an answer; tasks already posted to the worker thread are
// not recalled.
void AdjustStandIn::Reset() {
    std::lock_guard lock(g_state.mutex);
    g_state.starts = 0;
    g_state.config.reset();
    g_state.adid.reset();
    g_state.waiting.clear();
    g_state.events.clear();
    g_state.parameters.clear();
    g_state.lifecycle.clear();
}

void AdjustStandIn::SetAdid(std::string adid) {
    std::vector<std::function<void(std::string)>> waiting;
    {
        std::lock_guard lock(g_state.mutex);
        g_state.adid = adid;
        // Leaves the queue empty, so a second SetAdid does not answer the same requests again.
        waiting = std::exchange(g_state.waiting, {});
    }
    Answer(std::move(waiting), adid);
}

// The callback is copied under the lock and then posted, so a later Start or Reset does not change
// which one this report reaches. A started configuration without a callback also gives true.
bool AdjustStandIn::ReportAttribution(Attribution attribution) {
    std::function<void(const Attribution&)> callback;
    {
        std::lock_guard lock(g_state.mutex);
        if (!g_state.config) return false;
        callback = g_state.config->attributionChanged;
    }
    ::Platform::Sdk::SdkThread::Post([callback = std::move(callback), attribution = std::move(attribution)] {
        if (callback) callback(attribution);
    });
    return true;
}

int AdjustStandIn::StartCount() {
    std::lock_guard lock(g_state.mutex);
    return g_state.starts;
}

std::optional<Config> AdjustStandIn::Started() {
    std::lock_guard lock(g_state.mutex);
    return g_state.config;
}

// Returns a copy, as the other getters do, so the caller can read it without the lock while
// further calls are recorded.
std::vector<Event> AdjustStandIn::Events() {
    std::lock_guard lock(g_state.mutex);
    return g_state.events;
}

std::vector<std::pair<std::string, std::string>> AdjustStandIn::GlobalParameters() {
    std::lock_guard lock(g_state.mutex);
    return g_state.parameters;
}

std::vector<std::string> AdjustStandIn::Lifecycle() {
    std::lock_guard lock(g_state.mutex);
    return g_state.lifecycle;
}

}  // namespace Platform::Adjust
