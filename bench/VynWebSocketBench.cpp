// The services client's WebSocket connection and its timers. On loopback against one echoing
// server, in one run: 10,000 small texts each way and one 1 MB message through VynWebSocket (its
// queues, its threads and the main-thread hand-off included), beside a bare Beast client doing the
// same on the same server. And one tick of the timer service over 10,000 registered timers.
#include <benchmark/benchmark.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <memory>
#include <string>

#include "bench/BenchHost.h"
#include "host/loop/SystemTimer.h"
#include "host/testing/services/WebSocketServer.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/Runtime/Utils/VynThreadMgr.h"
#include "services/Runtime/WebSocket/VynWebSocket.h"

namespace {

using Host::Testing::Services::WebSocketServer;
using Vyn::WebSocket::VynWebSocket;

constexpr int kSmallMessages = 10000;
const std::string kSmall = R"({"type":"chat","room":"world","text":"hello there"})";

Host::Engine& TheHost() {
    static Host::Engine& engine = [&]() -> Host::Engine& {
        Host::Engine& made = Bench::TheHost("vyn-websocket-bench");
        // The benchmark's host packages no settings file: the log tag is given here.
        Vyn::Utils::VynSettingsValues settings;
        settings.webSocketLogTag = "VynSocket";
        Vyn::Utils::VynSettings::Use(settings);
        return made;
    }();
    return engine;
}

WebSocketServer& Server() {
    static WebSocketServer* server = [] {
        Host::Testing::Services::WebSocketServerSettings settings;
        settings.echo = true;
        auto* s = new WebSocketServer(nullptr, settings);
        s->Start();
        return s;
    }();
    return *server;
}

// A connected VynWebSocket that counts what comes back.
struct Client {
    VynWebSocket socket{Server().Url("/chat")};
    std::size_t received = 0;
    std::size_t bytes = 0;
    bool open = false;

    Client() {
        socket.OnOpen.Add(this, [this](auto&, const auto&) { open = true; });
        socket.OnMessage.Add(this, [this](auto&, const Vyn::WebSocket::MessageEventArgs& m) {
            ++received;
            bytes += m.RawData().size();
        });
        socket.ConnectAsync("bench-token");
        while (!open) TheHost().Step();
    }
    void WaitFor(std::size_t count) {
        while (received < count) TheHost().Step();
    }
};

void BM_VynWebSocket_SmallMessages(benchmark::State& state) {
    TheHost();
    Client client;
    for (auto _ : state) {
        client.received = 0;
        for (int i = 0; i < kSmallMessages; ++i) client.socket.SendAsync(kSmall);
        client.WaitFor(kSmallMessages);
    }
    state.SetItemsProcessed(state.iterations() * kSmallMessages);
}
BENCHMARK(BM_VynWebSocket_SmallMessages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VynWebSocket_OneMegabyte(benchmark::State& state) {
    TheHost();
    Client client;
    const std::string big(1u << 20, 'm');
    for (auto _ : state) {
        client.received = 0;
        client.socket.SendAsync(big);
        client.WaitFor(1);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(big.size()));
}
BENCHMARK(BM_VynWebSocket_OneMegabyte)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same on a bare synchronous Beast client: what the library alone costs.
namespace beast = boost::beast;
namespace net = boost::asio;

struct BareClient {
    net::io_context io;
    beast::websocket::stream<beast::tcp_stream> ws{io};
    beast::flat_buffer buffer;

    BareClient() {
        net::ip::tcp::resolver resolver(io);
        beast::get_lowest_layer(ws).connect(resolver.resolve("127.0.0.1", std::to_string(Server().Port())));
        ws.handshake("127.0.0.1:" + std::to_string(Server().Port()), "/chat");
        ws.text(true);
    }
    void Read() {
        ws.read(buffer);
        buffer.consume(buffer.size());
    }
};

void BM_BareBeast_SmallMessages(benchmark::State& state) {
    BareClient client;
    for (auto _ : state) {
        for (int i = 0; i < kSmallMessages; ++i) client.ws.write(net::buffer(kSmall));
        for (int i = 0; i < kSmallMessages; ++i) client.Read();
    }
    state.SetItemsProcessed(state.iterations() * kSmallMessages);
}
BENCHMARK(BM_BareBeast_SmallMessages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareBeast_OneMegabyte(benchmark::State& state) {
    BareClient client;
    const std::string big(1u << 20, 'm');
    for (auto _ : state) {
        client.ws.write(net::buffer(big));
        client.Read();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(big.size()));
}
BENCHMARK(BM_BareBeast_OneMegabyte)->Unit(benchmark::kMillisecond)->UseRealTime();

// One tick over 10,000 timers, none of them due (a heartbeat's 30 s each).
void BM_TimerManager_TickOver10000(benchmark::State& state) {
    TheHost();
    Vyn::VynThreadMgr::Init();
    Host::SystemTimer::SetTickedByHand(true);
    auto timers = Vyn::Utils::TimerManager::Instance();
    for (int i = 0; i < 10000; ++i) timers->RegisterTimer("timer-" + std::to_string(i), 1e9f, [] {});
    for (auto _ : state) timers->Tick();
    timers->ClearAllTimers();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TimerManager_TickOver10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
