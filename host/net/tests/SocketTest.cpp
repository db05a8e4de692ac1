/*
 * Runs stream and datagram sockets over the loopback address and checks what their calls and
 * completions report. Completions arrive on other threads, so they hand their results over through
 * promises or atomics, and the test thread blocks on a future before it looks at them. Listening
 * supplies a listener on a free port, and ConnectedPair joins an accept and a connect into the two
 * ends of one connection. Those callbacks capture locals by reference, so a function has to wait
 * for them before it returns.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <future>
#include <string>
#include <vector>

#include "host/base/Bytes.h"
#include "host/base/Threads.h"
#include "host/net/Socket.h"

namespace {

using namespace Host;
using namespace std::chrono_literals;

// Port 0 lets the system pick a free port; callers read the chosen one from LocalEndPoint. backlog
// is how many finished connections may wait to be accepted.
std::shared_ptr<Socket> Listening(int backlog = 4) {
    auto listener = Socket::Create(AddressFamily::InterNetwork, SocketType::Stream);
    listener->Bind({IpAddress::Loopback(), 0});
    listener->Listen(backlog);
    return listener;
}

struct Pair {
    std::shared_ptr<Socket> client;
    std::shared_ptr<Socket> server;
};

// Both futures are waited for before the return, because the callbacks write to promises that live
// in this frame. Closing the listener afterwards does not touch the accepted connection, which has
// a socket of its own.
Pair ConnectedPair() {
    auto listener = Listening();
    std::promise<std::shared_ptr<Socket>> accepted;
    listener->BeginAccept([&](std::shared_ptr<Socket> s, SocketError) { accepted.set_value(std::move(s)); });
    auto client = Socket::Create(AddressFamily::InterNetwork, SocketType::Stream);
    std::promise<SocketError> connected;
    client->BeginConnect(listener->LocalEndPoint(), [&](SocketError e) { connected.set_value(e); });
    EXPECT_EQ(connected.get_future().get(), SocketError::Success);
    auto server = accepted.get_future().get();
    listener->Close();
    return {client, server};
}

TEST(SocketTest, AsyncConnectAndAcceptCompleteOnNamedHostThreads) {
    auto listener = Listening();
    std::promise<std::string> acceptName;
    listener->BeginAccept([&](std::shared_ptr<Socket> s, SocketError e) {
        EXPECT_EQ(e, SocketError::Success);
        EXPECT_TRUE(s && s->Connected());
        acceptName.set_value(Threads::CurrentName());
    });
    auto client = Socket::Create(AddressFamily::InterNetwork, SocketType::Stream);
    std::promise<std::pair<std::string, std::string>> names;
    client->BeginConnect(
        listener->LocalEndPoint(),
        [&](SocketError e) {
            EXPECT_EQ(e, SocketError::Success);
            // Linux keeps thread names in 16 bytes including the final zero. The 22 characters of
            // the name given below are therefore cut to the first 15, "TCPClientConnec", while
            // Threads::CurrentName still knows the full name.
            char os[32] = {};
            ::pthread_getname_np(::pthread_self(), os, sizeof os);
            names.set_value({Threads::CurrentName(), os});
        },
        "TCPClientConnectLonger");
    const auto [full, os] = names.get_future().get();
    EXPECT_EQ(full, "TCPClientConnectLonger");
    EXPECT_EQ(os, "TCPClientConnec");
    EXPECT_EQ(acceptName.get_future().get(), "SocketAccept");
    EXPECT_TRUE(client->Connected());
    client->Close();
    EXPECT_FALSE(client->Connected());
}

TEST(SocketTest, NonBlockingReceivePollAndWholeWrites) {
    auto [client, server] = ConnectedPair();
    server->SetBlocking(false);
    std::uint8_t buffer[8];
    SocketError error = SocketError::Success;
    // A count of 0 has two meanings, told apart by the error: WouldBlock means nothing has arrived
    // yet, Success means that the peer has closed.
    EXPECT_EQ(server->Receive(buffer, error), 0);
    EXPECT_EQ(error, SocketError::WouldBlock);
    EXPECT_FALSE(server->Poll(10ms, SelectMode::SelectRead));

    // Larger than the socket buffers: the write waits for the reader and leaves nothing out.
    Bytes big(4 << 20);
    // Byte i holds i * 7 modulo 256, so byte 37 is 259 - 256 = 3. Bytes that change place show up
    // in the final comparison.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
    // SendAll needs its own thread, since it cannot finish before this one reads. The lambda takes
    // its own shared pointer to the client, while big is borrowed and has to outlive the writer.
    auto writer = std::async(std::launch::async, [&, c = client] { c->SendAll(big); });
    Bytes got;
    while (got.size() < big.size()) {
        // The result of Poll is ignored: it merely saves a busy loop, and Receive decides what
        // happens next.
        server->Poll(50ms, SelectMode::SelectRead);
        std::uint8_t chunk[65536];
        const int n = server->Receive(chunk, error);
        if (error == SocketError::WouldBlock) continue;
        ASSERT_EQ(error, SocketError::Success);
        ASSERT_GT(n, 0);
        got.insert(got.end(), chunk, chunk + n);
    }
    // get() also rethrows whatever SendAll threw on the other thread.
    writer.get();
    EXPECT_EQ(got, big);

    // The peer's close reads as no bytes and no error.
    client->Shutdown(SocketShutdown::Both);
    client->Close();
    // A second Close must do nothing.
    client->Close();
    // A closed peer makes the socket readable; the Receive that follows then tells the end of the
    // stream from data.
    EXPECT_TRUE(server->Poll(1s, SelectMode::SelectRead));
    EXPECT_EQ(server->Receive(buffer, error), 0);
    EXPECT_EQ(error, SocketError::Success);
    server->Close();
    EXPECT_THROW(server->SendAll(big), SocketException);
}

TEST(SocketTest, RefusedConnectAndAbortedAcceptReportTheirErrors) {
    // The probe takes a free port and lets go of it at the end of the block. With nobody listening
    // there, the connect is refused at once instead of running into a time-out.
    int port;
    {
        auto probe = Listening();
        port = probe->LocalEndPoint().port;
    }
    auto client = Socket::Create(AddressFamily::InterNetwork, SocketType::Stream);
    std::promise<SocketError> connected;
    client->BeginConnect({IpAddress::Loopback(), port}, [&](SocketError e) { connected.set_value(e); });
    EXPECT_EQ(connected.get_future().get(), SocketError::ConnectionRefused);
    EXPECT_FALSE(client->Connected());

    auto listener = Listening();
    std::promise<SocketError> aborted;
    listener->BeginAccept([&](std::shared_ptr<Socket> s, SocketError e) {
        EXPECT_EQ(s, nullptr);
        aborted.set_value(e);
    });
    // Closing must complete the waiting accept with a null socket and OperationAborted; otherwise
    // the future below would never become ready.
    listener->Close();
    EXPECT_EQ(aborted.get_future().get(), SocketError::OperationAborted);
}

TEST(SocketTest, AcceptCompletionMayStartTheNextAcceptAndDropTheListener) {
    auto listener = Listening();
    std::atomic<int> accepted{0};
    std::promise<void> second;
    // The callback is a named std::function captured by reference, so that it can pass itself to
    // the next accept. An error ends the chain.
    std::function<void(std::shared_ptr<Socket>, SocketError)> onAccept = [&](std::shared_ptr<Socket>, SocketError e) {
        if (e != SocketError::Success) return;
        if (++accepted == 2) second.set_value();
        else listener->BeginAccept(onAccept);
    };
    listener->BeginAccept(onAccept);
    auto a = Socket::Create(AddressFamily::InterNetwork, SocketType::Stream);
    auto b = Socket::Create(AddressFamily::InterNetwork, SocketType::Stream);
    a->Connect(listener->LocalEndPoint());
    b->Connect(listener->LocalEndPoint());
    second.get_future().get();
    EXPECT_EQ(accepted, 2);
    // The second completion starts no further accept, but its thread may still be on its way out
    // of the callback when the last reference held here is dropped.
    listener.reset();
}

TEST(SocketTest, AcceptsChainedFromTheirCompletionsDrainAFullQueue) {
    // With connections waiting, each new accept completes at once, on a thread that starts the
    // next one while the thread that started it may still be storing it.
    constexpr int kConnections = 200;
    auto listener = Listening(kConnections);
    std::vector<std::shared_ptr<Socket>> clients;
    // The connects finish before the first accept starts: the system completes them into the
    // backlog, which is why the listener asked for room for 200.
    for (int i = 0; i < kConnections; ++i) {
        clients.push_back(Socket::Create(AddressFamily::InterNetwork, SocketType::Stream));
        clients.back()->Connect(listener->LocalEndPoint());
    }
    std::atomic<int> accepted{0};
    std::promise<void> all;
    std::function<void(std::shared_ptr<Socket>, SocketError)> onAccept = [&](std::shared_ptr<Socket>, SocketError e) {
        if (e != SocketError::Success) return;
        if (++accepted == kConnections) all.set_value();
        else listener->BeginAccept(onAccept);
    };
    listener->BeginAccept(onAccept);
    // The wait is bounded, so a chain that breaks off fails the test instead of hanging it.
    ASSERT_EQ(all.get_future().wait_for(30s), std::future_status::ready);
    listener->Close();
}

TEST(SocketTest, DatagramsToAndFromAndOverAConnectedSocket) {
    auto server = Socket::Create(AddressFamily::InterNetwork, SocketType::Dgram);
    server->Bind({IpAddress::Loopback(), 0});
    auto client = Socket::Create(AddressFamily::InterNetwork, SocketType::Dgram);
    // For a datagram socket this exchanges nothing. It fixes the peer for Send and Receive and
    // gives the client a local address, which the server later sees as the sender.
    client->Connect(server->LocalEndPoint());
    const Bytes hello{0, 0, 0, 0};
    SocketError error;
    EXPECT_EQ(client->Send(hello, error), 4);
    std::uint8_t buffer[1500];
    IpEndPoint sender;
    ASSERT_TRUE(server->Poll(1s, SelectMode::SelectRead));
    EXPECT_EQ(server->ReceiveFrom(buffer, sender, error), 4);
    EXPECT_EQ(sender, client->LocalEndPoint());
    const Bytes answer{1, 2, 3};
    EXPECT_EQ(server->SendTo(answer, sender, error), 3);
    ASSERT_TRUE(client->Poll(1s, SelectMode::SelectRead));
    EXPECT_EQ(client->Receive(buffer, error), 3);
    EXPECT_EQ(Bytes(buffer, buffer + 3), answer);

    // An empty datagram is a datagram; a closed socket fails without touching the descriptor.
    EXPECT_EQ(client->Send({}, error), 0);
    ASSERT_TRUE(server->Poll(1s, SelectMode::SelectRead));
    EXPECT_EQ(server->ReceiveFrom(buffer, sender, error), 0);
    EXPECT_EQ(error, SocketError::Success);
    server->Close();
    EXPECT_EQ(server->ReceiveFrom(buffer, sender, error), -1);
    EXPECT_EQ(server->SendTo(answer, sender, error), -1);
}

}  // namespace
