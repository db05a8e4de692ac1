// The game-server layer's hot paths: received 64-byte messages through the connector, the queue,
// the pump and the dispatch, beside the protocol-buffer parse of the same bytes alone; inflating
// 64 KiB payloads beside zlib's inflate of the same bytes; and a request and its acknowledge
// against the loopback game server (p50 and p99 of the round trip).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchHost.h"
#include "core/Runtime/Net/GameServer.h"
#include "core/Runtime/Net/MessageMgr.h"
#include "core/Runtime/Net/MsgRegistry.h"
#include "core/Runtime/Net/NetConnector.h"
#include "core/Runtime/Net/NetMgr.h"
#include "core/Runtime/Net/NetMsgMgr.h"
#include "host/testing/gameserver/GameCatalogue.pb.h"
#include "host/testing/gameserver/GameServer.h"
#include "network/Net/Common/MemoryStreamPool.h"

namespace {

using brask::loopback::Echo;
using brask::loopback::EchoAck;
using Net::Common::MemoryStreamPool;

constexpr int kBatch = 50;  // one pump pass

Host::Engine& TheHost() {
    static Host::Engine& engine = []() -> Host::Engine& {
        Host::Engine& e = Bench::TheHost("brask-gameserver-bench");
        Qor::MsgRegistry::Register(Echo::descriptor()->file());
        Qor::MessageMgr::Init();
        return e;
    }();
    return engine;
}

// An echo whose message bytes (id and body) are 64.
Echo Echo64() {
    Echo echo;
    echo.set_seq(7);
    echo.set_data(std::string(56, 'x'));
    return echo;
}

Host::Bytes MessageBytes(const google::protobuf::Message& message) {
    Net::Common::PooledStreamScope stream;
    Qor::MessageMgr::MsgToStream(message, *stream);
    return stream->ToArray();
}

void BM_ReceivedMessageDispatch(benchmark::State& state) {
    TheHost();
    const Host::Bytes message = MessageBytes(Echo64());
    if (message.size() != 64) throw std::logic_error("the message is not 64 bytes");
    Host::Bytes payload{0};
    payload.insert(payload.end(), message.begin(), message.end());
    int owner = 0;
    long long received = 0;
    Qor::MessageMgr::RegisterMsg<Echo>(&owner, [&received](const Echo& echo) { received += echo.seq(); });
    TheHost().Step();
    auto connector = Qor::NetConnector::Create("bench");
    Measure(state, [&](int) {
        for (int i = 0; i < kBatch; ++i) {
            auto stream = MemoryStreamPool::Get();
            stream->Write(payload);
            connector->Handle(std::move(stream));
        }
        Qor::NetMsgMgr::FixedUpdate();
    });
    Qor::MessageMgr::UnregisterMsg(&owner);
    // Three allocations a message are the message itself: the object, and its bytes field's string
    // object and buffer (what a parse into a fresh message allocates); the path adds none.
    if (received == 0) state.SkipWithError("nothing was dispatched");
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["allocs"].value /= kBatch;
}
BENCHMARK(BM_ReceivedMessageDispatch);

void BM_ParseFromArrayReused(benchmark::State& state) {
    TheHost();  // the message's id comes from the registry, whichever benchmark runs first
    const Host::Bytes message = MessageBytes(Echo64());
    Echo echo;
    Measure(state, [&](int) {
        for (int i = 0; i < kBatch; ++i) {
            echo.ParseFromArray(message.data() + 4, static_cast<int>(message.size() - 4));
            benchmark::DoNotOptimize(echo);
        }
    });
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["allocs"].value /= kBatch;
}
BENCHMARK(BM_ParseFromArrayReused);

// 64 KiB of text that compresses as game data does, some ten to one.
Host::Bytes Plain64K() {
    std::string text;
    for (int i = 0; text.size() < 64 * 1024; ++i) text += "unit " + std::to_string(i * 7919 % 1000) + " hp 100;";
    text.resize(64 * 1024);
    return Host::Bytes(text.begin(), text.end());
}

Host::Bytes Deflated(const Host::Bytes& plain) {
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    Host::Bytes out(size);
    compress2(out.data(), &size, plain.data(), static_cast<uLong>(plain.size()), Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
}

void BM_InflateThroughConnector(benchmark::State& state) {
    TheHost();
    const Host::Bytes compressed = Deflated(Plain64K());
    Host::Bytes payload{1};
    payload.insert(payload.end(), compressed.begin(), compressed.end());
    // No hook: the pump gives each inflated stream straight back.
    Qor::NetMsgMgr::RemoveListener("MessageMgr");
    auto connector = Qor::NetConnector::Create("bench");
    Measure(state, [&](int) {
        auto stream = MemoryStreamPool::Get();
        stream->Write(payload);
        connector->Handle(std::move(stream));
        Qor::NetMsgMgr::FixedUpdate();
    });
    Qor::NetMsgMgr::AddListener("MessageMgr", &Qor::MessageMgr::OnNetMsg);
    state.SetBytesProcessed(state.iterations() * 64 * 1024);
}
BENCHMARK(BM_InflateThroughConnector);

void BM_PlainZlibInflate(benchmark::State& state) {
    const Host::Bytes compressed = Deflated(Plain64K());
    Host::Bytes out(Qor::NetConnector::MAX_MSG_SIZE);
    for (auto _ : state) {
        uLongf size = static_cast<uLongf>(out.size());
        uncompress(out.data(), &size, compressed.data(), static_cast<uLong>(compressed.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * 64 * 1024);
}
BENCHMARK(BM_PlainZlibInflate);

void BM_RequestAckRoundTrip(benchmark::State& state) {
    Host::Engine& engine = TheHost();
    Host::Testing::LoopbackGameServer server;
    std::string error;
    if (!server.Start(error)) return state.SkipWithError(error.c_str());
    Qor::NetConnector::SetSettings({.pubKey = server.PublicKey()});
    Qor::NetMgr::Init();
    Qor::GameServer::Init();
    const auto pump = engine.loop().AddHook(Host::LoopPhase::FixedStep, 0, [] { Qor::NetMgr::FixedUpdate(); });
    bool connected = false;
    Qor::GameServer::Connect("127.0.0.1", server.Port(),
                             [&](Host::SocketError code) { connected = code == Host::SocketError::Success; });
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!connected && std::chrono::steady_clock::now() < bound) engine.Step(1, 0.02f);
    if (!connected) return state.SkipWithError("no connection to the loopback game server");

    int owner = 0;
    std::uint32_t answered = 0;
    Qor::MessageMgr::RegisterMsg<EchoAck>(&owner, [&](const EchoAck& ack) { answered = ack.seq(); });
    Echo echo = Echo64();
    std::vector<double> micros;
    std::uint32_t seq = 0;
    for (auto _ : state) {
        echo.set_seq(++seq);
        const auto start = std::chrono::steady_clock::now();
        Qor::MessageMgr::Send(echo);
        while (answered != seq) engine.Step(1, 0.02f);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    Qor::MessageMgr::UnregisterMsg(&owner);
    engine.loop().RemoveHook(pump);
    Qor::NetMgr::DestroyConnectorAll();
    server.Stop();
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
}
BENCHMARK(BM_RequestAckRoundTrip)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
