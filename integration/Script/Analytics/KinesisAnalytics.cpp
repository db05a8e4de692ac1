/*
 * Sends analytics records to Kinesis streams through a record pipeline. TraceEvent gives a record
 * an id and a partition key and hands it to the pipeline, which sends through Put and learns the
 * outcome from the callback it passed along. Init builds the credentials and the client from the
 * configuration and the services file, then starts the pipeline and a per-second update that
 * drives its cached records. The client pointer also marks the adapter as started.
 */
#include "integration/Script/Analytics/KinesisAnalytics.h"

#include <memory>
#include <random>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Timer/FrameUpdateRegistry.h"
#include "host/base/Format.h"
#include "host/loop/EngineLocal.h"
#include "integration/Script/Analytics/KinesisConfig.h"
#include "integration/Script/Analytics/Records/Msg_Framework_bi_kinesis_pb_client.h"
#include "platform/kinesis/KinesisClient.h"
#include "services/Runtime/Endpoints/ServicesFile.h"

namespace Qor {

namespace {

constexpr const char* kUpdateListener = "KinesisCachedRecordUpdate";

// One host's pipeline. The client goes first at the end, so that no put completes into a
// pipeline that has gone.
struct State {
    explicit State(Host::EngineContext&)
        : pipeline({.label = "Kinesis",
                    .recordIdKey = "KinesisRecordId",
                    .fileNameStart = KinesisAnalytics::m_CachedRecordNameStart,
                    .cacheDir = QorConfig::KinesisConfig::KinesisCachedDataDir(),
                    .maxRunning = KinesisAnalytics::m_MaxRunningRequestNum,
                    .streamPoolName = "KinesisBaseStream"}) {}
    RecordPipeline pipeline;
    std::string KinesisRegion;
    std::string KinesisCognitoIdentityRegion;
    std::shared_ptr<Platform::Kinesis::GuestCredentials> KinesisCredentials;
    // Must stay the last member: members are destroyed in reverse order of declaration, which is
    // what ends the client before the pipeline.
    std::unique_ptr<Platform::Kinesis::KinesisClient> KinesisClient;
};
Host::EngineLocal<State> g_state;

// Needs a client, which Init creates before it gives this function to the pipeline. The callback
// gets one of three results: failure with the SDK's error text, success on status 200, or failure
// without text on another status.
void Put(State& state, const std::string& name, const std::string& parameterName, const Proto::IMessage& msg,
         RecordPipeline::SendDone done) {
    Platform::Kinesis::PutRecordRequest request{.partitionKey = name, .streamName = parameterName, .data = {}};
    // Copied into the request, because the put is asynchronous and may outlast the encoded buffer
    // and this call.
    state.pipeline.WithEncoded(msg, [&](const std::string& bytes) { request.data = bytes; });
    // Read now, so the response handler holds a plain bool and does not reach into the State.
    const bool debug = state.pipeline.Debug();
    state.KinesisClient->PutRecordAsync(
        std::move(request), [debug, done = std::move(done)](const Platform::Kinesis::PutRecordResponse& response) {
            if (!response.error.empty()) return done({false, response.error});
            const std::string status = Platform::Kinesis::HttpStatusName(response.httpStatusCode);
            if (response.httpStatusCode == 200) {
                if (debug) {
                    D::Log("Successfully put record with sequence number: " + response.sequenceNumber);
                    D::Log("Successfully put record with sequence HttpStatusCode: " + status);
                }
                return done({true, {}});
            }
            if (debug) D::Log("Faild put record with Exception: " + status);
            done({false, {}});
        });
}

void Deploy(float delta) {
    if (State* state = g_state.Peek()) state->pipeline.DeployCachedRecord(delta);
}

}  // namespace

void KinesisAnalytics::Init(bool debugMode) {
    State* state = g_state.Get();
    if (!state) return;
    // Comes before the test for an existing client, so a repeated Init still changes the debug
    // mode.
    state->pipeline.SetDebug(debugMode);
    if (state->KinesisClient) {
        D::Error("[KinesisAnalytics] InitKinesis KinesisClient != null Aready Init?");
        return;
    }
    const Vyn::ServicesFile* services = Vyn::ServicesFile::Current();
    // This and the failures below leave the client null, so a later Init can try again.
    if (!services) return;
    const std::string poolId = QorConfig::KinesisConfig::PoolId();
    const std::string region = QorConfig::KinesisConfig::Region();
    if (poolId.empty() || region.empty()) {
        D::Error("[KinesisAnalytics] Some Param is Null! poolId = , region = " + region);
        return;
    }
    // A single region serves both the identity service and the stream.
    state->KinesisCognitoIdentityRegion = region;
    state->KinesisRegion = region;
    // Two regions are separated by a semicolon, identity first: "a;b" takes credentials from a and
    // writes to streams in b. A second semicolon, as in "a;b;c", is refused.
    if (region.find(';') != std::string::npos) {
        const std::size_t at = region.find(';');
        if (region.find(';', at + 1) != std::string::npos) {
            D::Error("[KinesisAnalytics] regs == null || regs.Length != 2!");
            return;
        }
        state->KinesisCognitoIdentityRegion = region.substr(0, at);
        state->KinesisRegion = region.substr(at + 1);
    }
    // Entries absent from the services file become empty strings here and below.
    const std::string caFile = services->Get("ca_file").value_or("");
    state->KinesisCredentials = std::make_shared<Platform::Kinesis::GuestCredentials>(
        poolId, state->KinesisCognitoIdentityRegion,
        Platform::Kinesis::IdentityConfig{.serviceUrl = services->Get("identity").value_or(""), .extraCaFile = caFile});
    Platform::Kinesis::ClientConfig config;
    config.region = state->KinesisRegion;
    config.maxErrorRetry = 5;
    config.serviceUrl = services->Get("stream").value_or("");
    config.extraCaFile = caFile;
    // From here on Started returns true. The client has to exist before the pipeline starts,
    // because the sender given to it uses the client without a test.
    state->KinesisClient = std::make_unique<Platform::Kinesis::KinesisClient>(state->KinesisCredentials, config);
    // Stored records are read back by their type's name.
    Msg_Framework_bi_kinesis_pb_client::Initlize();
    // The sender keeps a plain pointer to the State; the pipeline holding that sender is a member
    // of the same State.
    state->pipeline.Start(
        [state](const std::string& name, const std::string& parameterName, const Proto::IMessage& msg,
                RecordPipeline::SendDone done) { Put(*state, name, parameterName, msg, std::move(done)); },
        debugMode);
    if (debugMode) D::Log(Host::Format("Kinesis Init Result : {0}", state->KinesisClient != nullptr));
    // Registered last and only on success, so the per-second update does not run for a start that
    // failed.
    FrameUpdateRegistry::RegisterPerSecondUpdate(kUpdateListener, &Deploy);
}

void KinesisAnalytics::TraceEvent(const std::string& name, const std::string& parameterName, AnalyticsRecordPtr msg) {
    State* state = g_state.Get();
    // A null record is dropped before an id is taken, so it uses up no number.
    if (!state || !msg) return;
    const std::int64_t id = state->pipeline.NextRecordId();
    // One generator per thread, seeded once, so calls need no lock and do not repeat the seeding.
    thread_local std::mt19937 random{std::random_device{}()};
    const double r = std::uniform_real_distribution<double>(0.0, 1.0)(random);
    state->pipeline.Trace(PartitionKey(name, r), parameterName, std::move(msg), id);
}

bool KinesisAnalytics::Started() {
    const State* state = g_state.Peek();
    return state && state->KinesisClient;
}

RecordPipeline* KinesisAnalytics::Pipeline() {
    State* state = g_state.Get();
    return state ? &state->pipeline : nullptr;
}

// The random prefix spreads records of one name over many partition keys, and so over a stream's
// shards, since Kinesis picks the shard by hashing the key. For example 0.00425 with "login" gives
// 42.5, cut to 42, and the key "0042-login".
std::string KinesisAnalytics::PartitionKey(const std::string& name, double random) {
    int digits = static_cast<int>(random * 10000.0);
    // Keeps the prefix at four digits: a random value of 1.0 would give 10000, so it becomes 0, as
    // does a negative number.
    if (digits >= 10000 || digits < 0) digits = 0;
    return Host::Format("{0:D4}-{1}", digits, name);
}

}  // namespace Qor
