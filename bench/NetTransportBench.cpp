// The connection package's transports on loopback, in one run beside what they are measured
// against:
//   TCP round trip (p50, p99) at 64 B, 1 KiB and 64 KiB and throughput at 1 KiB and 64 KiB, the
//   package's client against its server, beside plain blocking sockets echoing the same
//   length-prefixed frames
//   the ARQ protocol over an in-memory link losing 0, 5 and 20 % of its datagrams: messages per
//   second (of this machine's time) and mean and p99 delivery delay (of the link's simulated time)
//   the package's UDP client against its server through a loopback relay of the benchmark's own
//   that loses 0 or 10 % of the datagrams each way: the round trip (p50, p99) of 64-byte messages,
//   and its p50 over the TCP package's 64-byte round trip measured in the same run ("vs_tcp_p50")
//   200 UDP clients connecting and keying against one server: the time until all are keyed, and
//   the threads the server runs; the same over TCP beside it
// Latencies are microseconds; "burst" frames are in flight at once in the throughput runs.
#include <benchmark/benchmark.h>
#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "host/base/Log.h"
#include "host/net/Socket.h"
#include "network/Crypto/Rsa.h"
#include "network/Net/Common/MemoryStreamPool.h"
#include "network/Net/Tcp/Client/TCPClient.h"
#include "network/Net/Tcp/Server/TCPServer.h"
#include "network/Net/Tcp/Server/TCPServerHandler.h"
#include "network/Net/Udp/Client/UDPClient.h"
#include "network/Net/Udp/Common/Kcp.h"
#include "network/Net/Udp/Server/UDPServer.h"
#include "network/Net/Udp/Server/UDPServerHandler.h"
#include "network/tests/LossyRelay.h"

namespace {

constexpr int kBurst = 16;

struct Keys {
    std::string privateKey, publicKey;
    Keys() {
        Crypto::Rsa::Key(privateKey, publicKey);
        Host::Log::SetConsoleEnabled(false);
        Net::Tcp::Server::TCPServer::SetSettings({.defaultRsaKey = privateKey});
        Net::Tcp::Client::TCPClient::SetSettings({.defaultRsaPub = publicKey});
        Net::Udp::Server::UDPServer::SetSettings({.defaultRsaKey = privateKey});
        Net::Udp::Client::UDPClient::SetSettings({.defaultRsaPub = publicKey});
    }
};
void Setup() {
    static const Keys keys;
}

void Percentiles(benchmark::State& state, std::vector<double> micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

// Echoes every packet on the connection it was made for.
class Echo : public Net::Common::IHandlerMessage {
public:
    void HandleInitialize(Net::Common::IConnection& connection) override { connection_ = &connection; }
    void HandleConnected(bool) override {}
    void Handle(std::shared_ptr<Net::Common::PooledMemoryStream> stream) override {
        connection_->Send(stream->Data(), 0, static_cast<int>(stream->Length()));
        Net::Common::MemoryStreamPool::Release(stream);
    }
    void HandleDisconnected() override {}
    void HandleClose() override {}

private:
    Net::Common::IConnection* connection_ = nullptr;
};

// Counts what comes back, and whether the connection keyed.
class Counter : public Net::Common::IHandlerMessage {
public:
    void HandleInitialize(Net::Common::IConnection&) override {}
    void HandleConnected(bool connected) override { (connected ? keyed : failed) = true; }
    void Handle(std::shared_ptr<Net::Common::PooledMemoryStream> stream) override {
        Net::Common::MemoryStreamPool::Release(stream);
        {
            std::lock_guard lock(mutex);
            ++received;
        }
        arrived.notify_all();
    }
    void HandleDisconnected() override {}
    void HandleClose() override {}
    void WaitFor(long count) {
        std::unique_lock lock(mutex);
        arrived.wait(lock, [&] { return received >= count; });
    }

    std::atomic<bool> keyed{false};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::condition_variable arrived;
    long received = 0;
};

void WaitUntil(const std::function<bool()>& done) {
    while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The package's client keyed against its server on loopback.
struct PackagePair {
    std::shared_ptr<Net::Tcp::Server::TCPServerHandler> keeper = Net::Tcp::Server::TCPServerHandler::H<Echo>();
    Net::Tcp::Server::TCPServer server{keeper.get(), Host::IpAddress::Loopback(), 0};
    Counter counter;
    std::shared_ptr<Net::Tcp::Client::TCPClient> client = Net::Tcp::Client::TCPClient::Create(&counter);
    PackagePair() {
        server.Start();
        client->Connect("127.0.0.1", server.EndPoint().port, 5);
        WaitUntil([&] { return counter.keyed.load() && client->Connection() != nullptr; });
    }
    ~PackagePair() {
        client->Close();
        server.Stop();
    }
    void Send(const Host::Bytes& payload) { client->Connection()->Send(payload, 0, static_cast<int>(payload.size())); }
};

// A plain blocking echo: a thread reads each length-prefixed frame and writes it back.
struct PlainPair {
    std::shared_ptr<Host::Socket> client;
    std::shared_ptr<Host::Socket> served;
    std::thread echo;
    PlainPair() {
        auto listener = Host::Socket::Create(Host::AddressFamily::InterNetwork, Host::SocketType::Stream);
        listener->Bind({Host::IpAddress::Loopback(), 0});
        listener->Listen(1);
        client = Host::Socket::Create(Host::AddressFamily::InterNetwork, Host::SocketType::Stream);
        client->Connect(listener->LocalEndPoint());
        client->SetNoDelay(true);
        served = listener->Accept();
        served->SetNoDelay(true);
        listener->Close();
        echo = std::thread([this] {
            Host::Bytes frame;
            while (ReadFrame(*served, frame)) served->SendAll(frame);
        });
    }
    ~PlainPair() {
        client->Close();
        served->Shutdown(Host::SocketShutdown::Both);
        echo.join();
        served->Close();
    }
    static bool ReadExact(Host::Socket& socket, std::uint8_t* at, std::size_t n) {
        while (n > 0) {
            Host::SocketError error;
            const int got = socket.Receive(std::span<std::uint8_t>(at, n), error);
            if (got <= 0) return false;
            at += got;
            n -= static_cast<std::size_t>(got);
        }
        return true;
    }
    static bool ReadFrame(Host::Socket& socket, Host::Bytes& frame) {
        frame.resize(4);
        if (!ReadExact(socket, frame.data(), 4)) return false;
        std::uint32_t n;
        std::memcpy(&n, frame.data(), 4);
        frame.resize(4 + n);
        return ReadExact(socket, frame.data() + 4, n);
    }
};

Host::Bytes Frame(std::size_t size) {
    Host::Bytes frame(4 + size, 0x42);
    const auto n = static_cast<std::uint32_t>(size);
    std::memcpy(frame.data(), &n, 4);
    return frame;
}

// One round trip of `payload` on a keyed connection whose echoes `counter` counts; microseconds.
double RoundTrip(Net::Common::IConnection& connection, Counter& counter, const Host::Bytes& payload, long& expected) {
    const auto start = std::chrono::steady_clock::now();
    connection.Send(payload, 0, static_cast<int>(payload.size()));
    counter.WaitFor(++expected);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

void BM_TcpPackageRoundTrip(benchmark::State& state) {
    Setup();
    PackagePair pair;
    const Host::Bytes payload(static_cast<std::size_t>(state.range(0)), 0x42);
    std::vector<double> micros;
    long expected = 0;
    for (auto _ : state) micros.push_back(RoundTrip(*pair.client->Connection(), pair.counter, payload, expected));
    Percentiles(state, micros);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The UDP client keyed against its server through a relay losing `loss` of the datagrams each way;
// 64-byte round trips, beside the TCP package's measured just before.
void BM_UdpLossyLoopbackRoundTrip(benchmark::State& state) {
    Setup();
    const Host::Bytes payload(64, 0x42);
    std::vector<double> tcp;
    {
        PackagePair pair;
        long expected = 0;
        for (int i = 0; i < 500; ++i)
            tcp.push_back(RoundTrip(*pair.client->Connection(), pair.counter, payload, expected));
    }
    auto keeper = Net::Udp::Server::UDPServerHandler::H<Echo>();
    Net::Udp::Server::UDPServer server(keeper.get(), Host::IpAddress::Loopback(), 0);
    server.Start();
    NetTest::LossyRelay relay({Host::IpAddress::Loopback(), server.EndPoint().port},
                              static_cast<double>(state.range(0)) / 100.0, 108);
    Counter counter;
    auto client = Net::Udp::Client::UDPClient::Create(&counter);
    client->Connect("127.0.0.1", relay.Port(), 5);
    WaitUntil([&] { return counter.keyed.load() || counter.failed.load(); });
    if (counter.failed.load() || client->Connection() == nullptr) {
        state.SkipWithError("the UDP client did not key through the relay");
        return;
    }
    std::vector<double> micros;
    long expected = 0;
    for (auto _ : state) micros.push_back(RoundTrip(*client->Connection(), counter, payload, expected));
    Percentiles(state, micros);
    state.counters["tcp_p50_us"] = Median(tcp);
    state.counters["vs_tcp_p50"] = Median(micros) / Median(tcp);
    const double lost = static_cast<double>(relay.droppedToServer.load() + relay.droppedToClient.load());
    state.counters["lost_share"] = lost / (lost + static_cast<double>(relay.carried.load()));
    client->Close();
    server.Stop();
}

void BM_PlainSocketRoundTrip(benchmark::State& state) {
    PlainPair pair;
    const Host::Bytes frame = Frame(static_cast<std::size_t>(state.range(0)));
    Host::Bytes back;
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pair.client->SendAll(frame);
        PlainPair::ReadFrame(*pair.client, back);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    Percentiles(state, micros);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_TcpPackageThroughput(benchmark::State& state) {
    Setup();
    PackagePair pair;
    const Host::Bytes payload(static_cast<std::size_t>(state.range(0)), 0x42);
    long expected = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) pair.Send(payload);
        expected += kBurst;
        pair.counter.WaitFor(expected);
    }
    state.SetBytesProcessed(state.iterations() * kBurst * state.range(0));
}

void BM_PlainSocketThroughput(benchmark::State& state) {
    PlainPair pair;
    const Host::Bytes frame = Frame(static_cast<std::size_t>(state.range(0)));
    // The client writes a burst from a thread of its own while it reads, as the package's send
    // thread does, so that neither end waits for the other's buffer.
    std::mutex mutex;
    std::condition_variable go;
    int bursts = 0;
    bool done = false;
    std::thread writer([&] {
        int written = 0;
        for (;;) {
            std::unique_lock lock(mutex);
            go.wait(lock, [&] { return done || bursts > written; });
            if (done) return;
            ++written;
            lock.unlock();
            for (int i = 0; i < kBurst; ++i) pair.client->SendAll(frame);
        }
    });
    Host::Bytes back;
    for (auto _ : state) {
        {
            std::lock_guard lock(mutex);
            ++bursts;
        }
        go.notify_one();
        for (int i = 0; i < kBurst; ++i) PlainPair::ReadFrame(*pair.client, back);
    }
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    go.notify_one();
    writer.join();
    state.SetBytesProcessed(state.iterations() * kBurst * state.range(0));
}

// Two protocol ends over a seeded link that drops `loss` of the datagrams and holds the rest for
// 5 to 40 ms; the clock moves 10 ms a step. Each iteration delivers 300 messages of 1 KiB.
void BM_KcpLossyLink(benchmark::State& state) {
    using Net::Udp::Common::Kcp;
    const double loss = static_cast<double>(state.range(0)) / 100.0;
    std::vector<double> delays;
    std::int64_t delivered = 0;
    double simulatedMs = 0;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        std::mt19937 random(seed++);
        struct Flight {
            std::uint32_t at;
            bool toB;
            Host::Bytes bytes;
        };
        std::vector<Flight> flights;
        std::uint32_t now = 0;
        const auto carry = [&](std::span<const std::uint8_t> d, bool toB) {
            if (std::uniform_real_distribution<>(0, 1)(random) < loss) return;
            flights.push_back({now + std::uniform_int_distribution<std::uint32_t>(5, 40)(random), toB,
                               Host::Bytes(d.begin(), d.end())});
        };
        Kcp a(10086, [&](std::span<const std::uint8_t> d) { carry(d, true); });
        Kcp b(10086, [&](std::span<const std::uint8_t> d) { carry(d, false); });
        for (Kcp* k : {&a, &b}) {
            k->NoDelay(false, 30, 2, true);
            k->SetMtu(1400);
            k->WndSize(32, 32);
        }
        constexpr int kMessages = 300;
        std::vector<std::uint32_t> sentAt;
        Host::Bytes message(1024, 0x42);
        int received = 0;
        while (received < kMessages && now < 3'600'000) {
            now += 10;
            // One message a step, 100 a second of link time: below what the window carries even
            // at 20 % loss, so that the delay is the link's and the repairs', not a queue's.
            if (static_cast<int>(sentAt.size()) < kMessages) {
                const auto index = static_cast<std::uint32_t>(sentAt.size());
                std::memcpy(message.data(), &index, 4);
                a.Send(message);
                sentAt.push_back(now);
            }
            std::vector<Flight> due;
            for (auto it = flights.begin(); it != flights.end();) {
                if (it->at <= now) {
                    due.push_back(std::move(*it));
                    it = flights.erase(it);
                } else {
                    ++it;
                }
            }
            for (auto& f : due) (f.toB ? b : a).Input(f.bytes);
            a.Update(now);
            b.Update(now);
            Host::Bytes got;
            while (b.Recv(got)) {
                std::uint32_t index;
                std::memcpy(&index, got.data(), 4);
                delays.push_back(static_cast<double>(now - sentAt.at(index)));
                ++received;
            }
        }
        delivered += received;
        simulatedMs += now;
    }
    state.counters["msgs/s"] = benchmark::Counter(static_cast<double>(delivered), benchmark::Counter::kIsRate);
    state.counters["link_msgs/s"] = static_cast<double>(delivered) / (simulatedMs / 1000.0);
    if (!delays.empty()) {
        double sum = 0;
        for (double d : delays) sum += d;
        state.counters["delay_mean_ms"] = sum / static_cast<double>(delays.size());
        std::sort(delays.begin(), delays.end());
        state.counters["delay_p99_ms"] = delays[std::min(delays.size() - 1, delays.size() * 99 / 100)];
    }
}

// The threads of this process whose names (cut to 15 characters by the system) start with one
// of `prefixes`.
int Threads(std::initializer_list<std::string_view> prefixes) {
    int count = 0;
    DIR* dir = ::opendir("/proc/self/task");
    if (dir == nullptr) return -1;
    while (dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        for (auto prefix : prefixes)
            if (name.starts_with(prefix)) {
                ++count;
                break;
            }
    }
    ::closedir(dir);
    return count;
}

// `count` clients of one kind connecting to `port` at once; the time until each has keyed or
// failed.
template <typename Client>
struct Crowd {
    std::vector<std::unique_ptr<Counter>> counters;
    std::vector<std::shared_ptr<Client>> clients;

    double Connect(int count, int port) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
            counters.push_back(std::make_unique<Counter>());
            clients.push_back(Client::Create(counters.back().get()));
            clients.back()->Connect("127.0.0.1", port, 5);
        }
        WaitUntil([&] {
            return std::all_of(counters.begin(), counters.end(),
                               [](const auto& c) { return c->keyed.load() || c->failed.load(); });
        });
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    void Report(benchmark::State& state, std::size_t sessions) {
        state.counters["sessions"] = static_cast<double>(sessions);
        state.counters["failed"] = static_cast<double>(
            std::count_if(counters.begin(), counters.end(), [](const auto& c) { return c->failed.load(); }));
    }
    ~Crowd() {
        for (auto& c : clients) c->Close();
    }
};

void BM_Udp200ClientsKey(benchmark::State& state) {
    Setup();
    const int clients = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto keeper = Net::Udp::Server::UDPServerHandler::H<Echo>();
        Net::Udp::Server::UDPServer server(keeper.get(), Host::IpAddress::Loopback(), 0);
        server.Start();
        Crowd<Net::Udp::Client::UDPClient> crowd;
        state.SetIterationTime(crowd.Connect(clients, server.EndPoint().port));
        state.counters["server_threads"] = Threads({"UDPServer", "Pool Worker"});
        state.counters["client_threads"] = Threads({"UDPClient"});
        crowd.Report(state, keeper->Count());
    }
}

// The same over TCP, where every keyed connection runs a receive and a send thread on each side:
// the server's are counted as all connection threads less the clients' two each.
void BM_Tcp200ClientsKey(benchmark::State& state) {
    Setup();
    const int clients = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Every client's exchange may be under way at once.
        auto settings = Net::Tcp::Server::TCPServer::Settings();
        settings.maxPendingExchanges = clients;
        Net::Tcp::Server::TCPServer::SetSettings(settings);
        auto keeper = Net::Tcp::Server::TCPServerHandler::H<Echo>();
        Net::Tcp::Server::TCPServer server(keeper.get(), Host::IpAddress::Loopback(), 0);
        server.Start(clients);
        Crowd<Net::Tcp::Client::TCPClient> crowd;
        state.SetIterationTime(crowd.Connect(clients, server.EndPoint().port));
        // The server's side of the last exchanges may still be starting its threads.
        const auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (keeper->Count() < static_cast<std::size_t>(clients) && std::chrono::steady_clock::now() < settle)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        state.counters["server_threads"] =
            Threads({"IOCPConn", "TCPConnection"}) - 2 * clients + Threads({"TCPServer"});
        crowd.Report(state, keeper->Count());
    }
}

}  // namespace

BENCHMARK(BM_TcpPackageRoundTrip)->Arg(64)->Arg(1024)->Arg(64 << 10)->UseRealTime();
BENCHMARK(BM_PlainSocketRoundTrip)->Arg(64)->Arg(1024)->Arg(64 << 10)->UseRealTime();
BENCHMARK(BM_TcpPackageThroughput)->Arg(1024)->Arg(64 << 10)->UseRealTime();
BENCHMARK(BM_PlainSocketThroughput)->Arg(1024)->Arg(64 << 10)->UseRealTime();
BENCHMARK(BM_UdpLossyLoopbackRoundTrip)->Arg(0)->Arg(10)->Iterations(300)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KcpLossyLink)->Arg(0)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Udp200ClientsKey)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tcp200ClientsKey)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
