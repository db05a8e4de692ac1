/*
 * Connects a RecordPipeline to the log service through web requests. Init reads the settings and,
 * when they are enabled, starts the pipeline with Send as its transport and registers Deploy to
 * drive it each second. TraceEvent gives a record its id and queues it; the pipeline later calls
 * Send, which builds the address with RequestUrl and reports the outcome through a callback. All
 * of it shares one State per host, which also owns the requests under way.
 */
#include "integration/Script/Analytics/SLSAnalytics.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Settings/ProjectSettings.h"
#include "common/Runtime/Timer/FrameUpdateRegistry.h"
#include "host/loop/EngineLocal.h"
#include "host/net/WebRequest.h"
#include "integration/Script/Analytics/Records/Msg_Framework_bi_kinesis_pb_client.h"

namespace Qor {

namespace {

constexpr const char* kUpdateListener = "SLSRecordUpdate";
// The web tracking answers with an empty body; more than this is not read.
constexpr std::size_t kMaxAnswerBytes = 64u << 10;

// One host's pipeline. The requests go first at the end, so that none completes into a pipeline
// that has gone.
struct State {
    explicit State(Host::EngineContext&)
        : pipeline({.label = "SLS",
                    .recordIdKey = "SLSRecordId",
                    .fileNameStart = SLSAnalytics::m_CachedRecordNameStart,
                    .cacheDir = SLSConfig::CachedDataDir(),
                    .maxRunning = SLSAnalytics::m_MaxRunningRequestNum,
                    .streamPoolName = "SLSBaseStream"}) {}
    // Holds the send callback given in Init, which points back at this State; both therefore end
    // together.
    RecordPipeline pipeline;
    bool Debug = false;
    std::string ProjectName;
    std::string ServiceAddr;
    std::shared_ptr<SLSConfig> Config;
    // Has to stay the last member: members are destroyed in reverse order, so the requests go
    // before the pipeline their callbacks report to.
    std::vector<std::unique_ptr<Host::WebRequest>> requests;
};
Host::EngineLocal<State> g_state;

// The limit and the callback are set before the request is sent. The reference stays valid when
// the vector grows, because the vector holds pointers and the request itself does not move.
void Send(State& state, const std::string& logstore, const Proto::IMessage& msg, RecordPipeline::SendDone done) {
    state.requests.push_back(Host::WebRequest::Get(SLSAnalytics::RequestUrl(logstore, msg)));
    Host::WebRequest& request = *state.requests.back();
    request.SetMaxBodyBytes(kMaxAnswerBytes);
    request.SetCompleted([&state, done = std::move(done)](Host::WebRequest& ended) {
        // Outcome and error text are read before the erase below, which destroys the ended
        // request. A record counts as stored only when the request finished and its answer reports
        // success.
        const bool stored = ended.State() == Host::WebRequestState::Finished && ended.IsSuccess();
        const std::string error = ended.Error();
        // The request is released in every case (the host allows it inside its callback).
        std::erase_if(state.requests, [&](const auto& r) { return r.get() == &ended; });
        if (stored) return done({true, {}});
        if (state.Debug) D::Error("Faild put record with Exception: " + error);
        done({false, {}});
    });
    request.Send();
}

// Does nothing while the host has no state, so a late tick is harmless.
void Deploy(float delta) {
    if (State* state = g_state.Peek()) state->pipeline.DeployCachedRecord(delta);
}

}  // namespace

void SLSAnalytics::Init(bool debug) {
    State* state = g_state.Get();
    if (!state) return;
    state->Config = Settings::ProjectSettings::Get<SLSConfig>();
    if (!state->Config) {
        D::Error("SLSConfig not found!");
        return;
    }
    // Leaves Config set but the project name and service address empty, and the pipeline not
    // started; TraceEvent then drops its records.
    if (!state->Config->enabled) return;
    // Name and address are stored before the pipeline starts, because RequestUrl reads them for
    // each record sent.
    state->ProjectName = state->Config->projectName;
    state->ServiceAddr = state->Config->serviceAddr;
    state->Debug = debug;
    Msg_Framework_bi_kinesis_pb_client::Initlize();
    // The unnamed second argument is the parameter name, which this transport does not use.
    state->pipeline.Start([state](const std::string& logstore, const std::string&, const Proto::IMessage& msg,
                                  RecordPipeline::SendDone done) { Send(*state, logstore, msg, std::move(done)); },
                          debug);
    FrameUpdateRegistry::RegisterPerSecondUpdate(kUpdateListener, &Deploy);
}

void SLSAnalytics::TraceEvent(const std::string& logstore, const std::string& parameterName, AnalyticsRecordPtr msg) {
    State* state = g_state.Peek();
    if (!state || !state->Config || !state->Config->enabled || !state->pipeline.Started() || !msg) return;
    // The id is drawn only after all the checks above, so a dropped record uses up no number.
    const std::int64_t id = state->pipeline.NextRecordId();
    state->pipeline.Trace(logstore, parameterName, std::move(msg), id);
}

bool SLSAnalytics::Debug() {
    const State* state = g_state.Peek();
    return state && state->Debug;
}

std::string SLSAnalytics::ProjectName() {
    const State* state = g_state.Peek();
    return state ? state->ProjectName : std::string();
}

std::string SLSAnalytics::ServiceAddr() {
    const State* state = g_state.Peek();
    return state ? state->ServiceAddr : std::string();
}

std::shared_ptr<SLSConfig> SLSAnalytics::Config() {
    const State* state = g_state.Peek();
    return state ? state->Config : nullptr;
}

// Uses Get where the other accessors use Peek, so it can be called before Init; the pipeline it
// returns may not have been started.
RecordPipeline* SLSAnalytics::Pipeline() {
    State* state = g_state.Get();
    return state ? &state->pipeline : nullptr;
}

// With service address "host", project "p" and logstore "s", the request goes over https to
// "p.host" with the path "/logstores/s/track". The record's query text follows the version
// directly, so it must begin with "&".
std::string SLSAnalytics::RequestUrl(const std::string& logstore, const Proto::IMessage& msg) {
    // The records carry the device's identifiers: https, unless the settings name an http address.
    std::string scheme = "https://";
    std::string host = ServiceAddr();
    // The prefix is cut off because the project name has to stand directly before the host. An
    // address matches at most one of the two, since they differ at the fifth character, so their
    // order does not matter.
    for (const char* named : {"https://", "http://"})
        if (host.starts_with(named)) {
            scheme = named;
            host.erase(0, std::string_view(named).size());
            break;
        }
    return scheme + ProjectName() + "." + host + "/logstores/" + logstore + "/track?APIVersion=0.6.0" + msg.ToQuery();
}

}  // namespace Qor
