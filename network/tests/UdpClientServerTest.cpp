/*
 * Runs UDP clients and servers against each other, against hand-driven KcpPeer endpoints and
 * through a relay that drops datagrams, over loopback sockets. A session begins with a four-byte
 * reset, then the client's RSA-wrapped 16-byte key, then a 16-byte answer under that key; after
 * that, packed messages flow and are echoed. The fixture installs the process-wide client and
 * server settings before each test and clears them afterwards, so a test may replace them freely.
 * Network work runs in the background, so the tests poll with WaitFor or PumpUntil before they
 * compare state.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <random>

#include "host/base/Format.h"
#include "host/net/NetworkSystem.h"
#include "host/testing/LogCapture.h"
#include "network/Crypto/AesDecryptor.h"
#include "network/Crypto/Rsa.h"
#include "network/Net/Common/CPack.h"
#include "network/Net/Common/NetException.h"
#include "network/Net/Udp/Client/UDPClient.h"
#include "network/Net/Udp/Common/AesKeyIV.h"
#include "network/Net/Udp/Server/UDPServer.h"
#include "network/Net/Udp/Server/UDPServerHandler.h"
#include "network/tests/LossyRelay.h"
#include "network/tests/UdpFixture.h"

namespace {

using namespace NetTest;
using Net::Udp::Client::UDPClient;
using Net::Udp::Server::UDPServer;
using Net::Udp::Server::UDPServerHandler;

// Length matters as well as content: four zero bytes end the sender's session, while five open
// one, as the session tests below show.
const Host::Bytes kReset{0, 0, 0, 0};

class UdpClientServerTest : public ::testing::Test {
protected:
    // The settings are static, so they must be in place before a test constructs a server or
    // connects a client that names no key of its own.
    void SetUp() override {
        UDPServer::SetSettings({.defaultRsaKey = TestKeys().privateKey});
        UDPClient::SetSettings({.defaultRsaPub = TestKeys().publicKey});
    }
    // Clearing both sides keeps a test's timeouts, session cap or keys from leaking into whichever
    // test runs next in the process.
    void TearDown() override {
        UDPServer::SetSettings({});
        UDPClient::SetSettings({});
    }
    std::shared_ptr<UDPServerHandler> KeepingKeeper(bool sendOnConnect = false) {
        return UDPServerHandler::H(kept_.Keep(sendOnConnect));
    }
    // Counts handlers ever made, not live sessions: after a peer resets and keys again this is 2
    // while the keeper's Count is 1. A session that never finishes its key exchange adds none.
    std::size_t ServerHandlers() { return kept_.Count(); }
    EchoHandler* ServerHandler(std::size_t i) { return kept_.At(i); }
    // A peer of the test's runs the client's side of the exchange against `server`; returns the
    // server's answer, the 16-byte message, unwrapped.
    static Host::Bytes RawExchange(KcpPeer& peer, const UDPServer& server) {
        peer.remote = {Host::IpAddress::Loopback(), server.EndPoint().port};
        // The reset goes straight to the socket, outside the ARQ protocol, so it uses up no
        // sequence number and is never retransmitted.
        peer.SendRaw(kReset);
        const Host::Bytes key = Net::Udp::Common::AesKeyIV::GenKeyIV();
        std::optional<Host::Bytes> wrapped;
        // EXPECT is used here because ASSERT macros need a function returning void. If no answer
        // arrives in time, the at() call below throws, and that ends the test.
        EXPECT_TRUE(Crypto::Rsa::Encrypt(TestKeys().publicKey, key, wrapped));
        // The peer keeps earlier messages, so the answer is found by position. On a second
        // exchange with the same peer, before is 1 and the new answer is messages[1].
        const std::size_t before = peer.messages.size();
        peer.SendMessage(*wrapped);
        EXPECT_TRUE(peer.PumpUntil([&] { return peer.messages.size() > before; }));
        const Host::Bytes& answer = peer.messages.at(before);
        EXPECT_EQ(answer.size(), 16u);
        Net::Common::PooledMemoryStream out;
        // The client's 16 random bytes serve as both AES key and IV. The answer is exactly as long
        // as the key inside it, with no padding.
        Crypto::AesDecryptor(key, key).Decrypt(answer, out);
        return out.ToArray();
    }

private:
    // Belongs to the fixture, so it outlives the servers local to a test body and the handlers can
    // still be inspected after their sessions end.
    KeptHandlers kept_;
};

TEST_F(UdpClientServerTest, ClientsOnTwoPortsKeyAndEchoEachWithAHandlerOfItsOwn) {
    Host::Testing::LogCapture log;
    auto keeper = KeepingKeeper();
    // Port 0 lets the system pick a free port, so tests can run side by side; the real number is
    // read from EndPoint once the server has started.
    UDPServer server(keeper.get(), Host::IpAddress::Loopback(), 0);
    server.Start(500);
    // A second Start on a running server is harmless: the start line is still logged just once.
    server.Start(500);
    const int port = server.EndPoint().port;
    EXPECT_EQ(log.Count(Host::Format("NetServer Start 127.0.0.1:{0},backlog:500", port)), 1);

    // Of several addresses the first is taken, without a probe.
    std::atomic<int> probes{0};
    // Replaces name lookup and connect probing while in scope. The probe callback only counts its
    // calls, so a client that tried the addresses in turn would show up in probes.
    Host::NetworkOverride names(
        {.resolve =
             [](std::string_view) {
                 return std::vector<Host::IpAddress>{Host::IpAddress::Loopback(), Host::IpAddress::V4(10, 255, 255, 1)};
             },
         .connect =
             [&](const Host::IpEndPoint&, std::chrono::milliseconds) {
                 ++probes;
                 return Host::ConnectResult{};
             }});
    // Each handler is held by pointer so that its address stays valid as the vector grows, and the
    // vector is declared before the clients so that it is destroyed after them.
    std::vector<std::unique_ptr<RecordingHandler>> handlers;
    std::vector<std::shared_ptr<UDPClient>> clients;
    for (int i = 0; i < 2; ++i) {
        handlers.push_back(std::make_unique<RecordingHandler>());
        clients.push_back(UDPClient::Create(handlers.back().get()));
        clients.back()->Connect("game.test", port, 5);
        EXPECT_TRUE(clients.back()->Connected());
        EXPECT_EQ(clients.back()->RemoteEndPoint().address, Host::IpAddress::Loopback());
    }
    // A separate loop, so both sessions are open before either one sends; distinct texts would
    // reveal an echo delivered to the wrong client.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(WaitFor([&] { return handlers[i]->Events().size() == 2; }));
        EXPECT_EQ(handlers[i]->Events(), (std::vector<std::string>{"Initialize", "Connected"}));
        clients[i]->SetPack(std::make_shared<Net::Common::CPack>());
        const std::string text = "ping" + std::to_string(i);
        clients[i]->Connection()->Send(Text(text), 0, static_cast<int>(text.size()));
        ASSERT_TRUE(WaitFor([&] { return handlers[i]->ReceivedCount() == 1; }));
        EXPECT_EQ(handlers[i]->Received()[0], text);
    }
    // Setting a pack after Connect is refused with a log entry, one per client, yet the echoes
    // above still worked. The server does the same once started.
    EXPECT_EQ(log.Count("Please set before connect.", Host::LogType::Error), 2);
    server.SetPack(std::make_shared<Net::Common::CPack>());
    EXPECT_EQ(log.Count("Please set before start.", Host::LogType::Error), 1);
    EXPECT_EQ(probes, 0);
    ASSERT_EQ(ServerHandlers(), 2u);
    EXPECT_NE(ServerHandler(0), ServerHandler(1));
    EXPECT_EQ(keeper->Count(), 2u);

    clients[0]->Close();
    clients[0]->Close();
    EXPECT_FALSE(clients[0]->Running());
    // The second client is still open here, so Stop itself has to end the remaining session.
    server.Stop();
    EXPECT_FALSE(server.Running());
    EXPECT_EQ(keeper->Count(), 0u);
}

TEST_F(UdpClientServerTest, TheClientResetsFirstThenSendsItsWrappedKeyAndTheServerAnswersSixteenBytes) {
    KcpPeer fakeServer;
    RecordingHandler handler;
    auto client = UDPClient::Create(&handler);
    client->Connect("127.0.0.1", fakeServer.EndPoint().port, 5);
    // The fake server has no remote set; it adopts the sender of the first datagram. It never
    // answers, so only the client's opening moves are observed.
    ASSERT_TRUE(fakeServer.PumpUntil([&] { return fakeServer.datagrams.size() >= 2; }));
    EXPECT_EQ(fakeServer.datagrams[0], kReset);
    const auto pushes = Pushes(fakeServer.datagrams[1]);
    ASSERT_EQ(pushes.size(), 1u);
    std::optional<Host::Bytes> key;
    ASSERT_TRUE(Crypto::Rsa::Decrypt(TestKeys().privateKey, pushes[0].second, key));
    EXPECT_EQ(key->size(), 16u);
    client->Close();

    auto keeper = KeepingKeeper();
    UDPServer server(keeper.get(), Host::IpAddress::Loopback(), 0);
    server.Start();
    KcpPeer peer;
    EXPECT_EQ(RawExchange(peer, server).size(), 16u);
    ASSERT_TRUE(WaitFor([&] { return ServerHandlers() == 1 && ServerHandler(0)->Events().size() == 2; }));
    server.Stop();
}

TEST_F(UdpClientServerTest, SessionsFollowResetsAndFirstDatagramsOfTheirAddressAndPort) {
    Host::Testing::LogCapture log;
    auto keeper = KeepingKeeper();
    UDPServer server(keeper.get(), Host::IpAddress::Loopback(), 0);
    server.Start();

    // A peer that starts over from the same port: its reset drops the old session first.
    KcpPeer again;
    RawExchange(again, server);
    ASSERT_TRUE(WaitFor([&] { return keeper->Count() == 1; }));
    again.SendRaw(kReset);
    ASSERT_TRUE(WaitFor([&] { return keeper->Count() == 0; }));
    // The socket and port stay the same, but sequence numbers must start over, because the
    // server's next session for this port begins with fresh protocol state.
    again.NewKcp();
    RawExchange(again, server);
    ASSERT_TRUE(WaitFor([&] { return ServerHandlers() == 2 && keeper->Count() == 1; }));

    // A reset from a sender without a session changes nothing; five zero bytes open one.
    KcpPeer stranger;
    stranger.remote = again.remote;
    stranger.SendRaw(kReset);
    // The log line is the only sign that the server has handled this reset. Without the wait, the
    // count below would also pass before the datagram was read.
    ASSERT_TRUE(WaitFor([&] { return log.Contains(stranger.EndPoint().ToString()); }));
    EXPECT_EQ(keeper->Count(), 1u);
    KcpPeer zeros;
    zeros.remote = again.remote;
    zeros.SendRaw(Host::Bytes(5, 0));
    // The two sessions are those of again and zeros; stranger has none.
    ASSERT_TRUE(WaitFor([&] { return keeper->Count() == 2; }));

    // An exchange message the key pair cannot read ends its session.
    KcpPeer garbage;
    garbage.remote = again.remote;
    // No reset comes first: the first datagram from an unknown port opens a session by itself. A
    // key wrapped for the test key pair takes 256 bytes, so these 100 cannot be one.
    garbage.SendMessage(Host::Bytes(100, 0x5A));
    // The error must be awaited first: the count is already 2 before this peer's datagram arrives,
    // so waiting on the count alone could succeed too early.
    ASSERT_TRUE(WaitFor([&] { return log.Contains("Rsa Decrypt Error ", Host::LogType::Error); }));
    ASSERT_TRUE(WaitFor([&] { return keeper->Count() == 2; }));
    EXPECT_FALSE(
        keeper->Session(garbage.EndPoint().address.ToString() + ":" + std::to_string(garbage.EndPoint().port)));
    server.Stop();
}

TEST_F(UdpClientServerTest, PeersBeyondTheCapAreRefusedAndUnkeyedOrIdleOnesDropped) {
    Host::Testing::LogCapture log;
    // Only the 300 ms handshake deadline can fire here; the idle limit of a minute is longer than
    // WaitFor waits, so a dropped peer proves which timer acted.
    UDPServer::SetSettings({.defaultRsaKey = TestKeys().privateKey,
                            .maxSessions = 2,
                            .idleTimeout = std::chrono::milliseconds(60000),
                            .handshakeTimeout = std::chrono::milliseconds(300)});
    auto keeper = KeepingKeeper();
    UDPServer server(keeper.get(), Host::IpAddress::Loopback(), 0);
    server.Start();
    std::vector<std::unique_ptr<KcpPeer>> peers;
    for (int i = 0; i < 3; ++i) {
        peers.push_back(std::make_unique<KcpPeer>());
        peers.back()->remote = {Host::IpAddress::Loopback(), server.EndPoint().port};
        // Five zero bytes open a session but carry no key, so each peer takes up a slot and stays
        // unkeyed. The third finds both slots taken.
        peers.back()->SendRaw(Host::Bytes(5, 0));
    }
    ASSERT_TRUE(WaitFor([&] { return log.Contains("UDP server full: 2 peers", Host::LogType::Error); }));
    EXPECT_EQ(keeper->Count(), 2u);
    // None of them keys within the deadline.
    ASSERT_TRUE(WaitFor([&] { return keeper->Count() == 0; }));
    EXPECT_TRUE(log.Contains("Key exchange time out"));

    // Swaps the two limits while the server runs, and the new ones apply to the next session. Now
    // only idleness can end it within the wait.
    UDPServer::SetSettings({.defaultRsaKey = TestKeys().privateKey,
                            .idleTimeout = std::chrono::milliseconds(300),
                            .handshakeTimeout = std::chrono::milliseconds(60000)});
    KcpPeer quiet;
    RawExchange(quiet, server);
    // Exactly one handler shows that the unkeyed peers above never received one. After the
    // exchange quiet is no longer pumped, so it falls silent.
    ASSERT_TRUE(WaitFor([&] { return ServerHandlers() == 1; }));
    ASSERT_TRUE(WaitFor([&] { return keeper->Count() == 0; }));
    EXPECT_TRUE(log.Contains("Idle peer dropped"));
    server.Stop();
}

TEST_F(UdpClientServerTest, AnEmptyDatagramKeepsTheServerReceivingAndAFailedSocketStopsIt) {
    auto keeper = KeepingKeeper();
    UDPServer server(keeper.get(), Host::IpAddress::Loopback(), 0);
    server.Start();
    KcpPeer peer;
    peer.remote = {Host::IpAddress::Loopback(), server.EndPoint().port};
    // A read of zero bytes is a valid datagram on UDP, not the end of a stream. The session opened
    // by the next datagram proves that the receive loop went on.
    peer.SendRaw({});
    peer.SendRaw(Host::Bytes(5, 0));
    ASSERT_TRUE(WaitFor([&] { return keeper->Count() == 1; }));
    EXPECT_TRUE(server.Running());
    server.Restart();
    // Running turns false some time after Restart without a call to Stop, so it is polled; the
    // session count is checked only after Stop.
    ASSERT_TRUE(WaitFor([&] { return !server.Running(); }));
    server.Stop();
    EXPECT_EQ(keeper->Count(), 0u);
}

TEST_F(UdpClientServerTest, AnExchangeThatFailsOrGetsNoAnswerReportsConnectFailedAndClose) {
    // Each attempt must fail before the handler sees Initialize or Connected. Waiting for two or
    // more events lets the exact comparison also catch a surplus one.
    const auto attempt = [](int port) {
        RecordingHandler handler;
        auto client = UDPClient::Create(&handler);
        client->Connect("127.0.0.1", port, 5);
        EXPECT_TRUE(WaitFor([&] { return handler.Events().size() >= 2; }));
        EXPECT_EQ(handler.Events(), (std::vector<std::string>{"ConnectFailed", "Close"}));
        EXPECT_FALSE(client->Running());
    };
    {
        SCOPED_TRACE("nothing listens");
        int port;
        {
            // Binding and then closing a socket yields a port number that was free a moment ago,
            // so nothing should be bound to it.
            KcpPeer gone;
            port = gone.EndPoint().port;
        }
        attempt(port);
    }
    {
        SCOPED_TRACE("the server's key pair is another");
        Host::Testing::LogCapture log;
        // Shortens the client's wait for an answer to 1.5 seconds, since a server that cannot
        // unwrap the key sends none. The defaults are put back at the end of the block for the
        // next case.
        UDPClient::SetSettings(
            {.defaultRsaPub = TestKeys().publicKey, .handshakeTimeout = std::chrono::milliseconds(1500)});
        KeyPair other;
        Crypto::Rsa::Key(other.privateKey, other.publicKey);
        auto keeper = KeepingKeeper();
        UDPServer server(keeper.get(), Host::IpAddress::Loopback(), 0, other.privateKey);
        server.Start();
        attempt(server.EndPoint().port);
        EXPECT_TRUE(log.Contains("Rsa Decrypt Error ", Host::LogType::Error));
        EXPECT_TRUE(log.Contains("Key exchange time out", Host::LogType::Error));
        server.Stop();
        UDPClient::SetSettings({.defaultRsaPub = TestKeys().publicKey});
    }
    {
        // Its first packet comes in the same update as its answer, which the client cannot read.
        SCOPED_TRACE("the server's handler sends from HandleConnected");
        Host::Testing::LogCapture log;
        auto keeper = KeepingKeeper(true);
        UDPServer server(keeper.get(), Host::IpAddress::Loopback(), 0);
        server.Start();
        attempt(server.EndPoint().port);
        // The key answer must be exactly 16 bytes; with the handler's packet right behind it in
        // the buffer, the length no longer fits.
        EXPECT_TRUE(log.Contains("Aes Key IV len error ", Host::LogType::Error));
        server.Stop();
    }
}

TEST_F(UdpClientServerTest, KeysAndAddressesThatCannotServeFailWithTheirMessages) {
    // Turns a NetException into its text so that each case is one comparison; an exception of
    // another type escapes and fails the test.
    const auto message = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const Net::Common::NetException& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    auto keeper = UDPServerHandler::H<EchoHandler>();
    // The constructor itself rejects a public key where a private one is needed, before any Start.
    EXPECT_EQ(message([&] { UDPServer(keeper.get(), 0, TestKeys().publicKey); }), "RasKey error ");
    RecordingHandler handler;
    auto client = UDPClient::Create(&handler);
    EXPECT_EQ(message([&] { client->Connect("127.0.0.1", 1, TestKeys().privateKey, 5); }),
              "RsaPub error " + TestKeys().privateKey);
    {
        Host::NetworkOverride none({.resolve = [](std::string_view) { return std::vector<Host::IpAddress>{}; }});
        EXPECT_EQ(message([&] { client->Connect("nowhere.test", 1, 5); }), "Unknown addr = nowhere.test");
    }
    // No key is built in.
    UDPServer::SetSettings({});
    UDPClient::SetSettings({});
    EXPECT_EQ(message([&] { UDPServer(keeper.get(), 0); }), "RasKey error ");
    EXPECT_EQ(message([&] { client->Connect("127.0.0.1", 1, 5); }), "RsaPub error ");
    EXPECT_FALSE(client->Running());
}

TEST_F(UdpClientServerTest, OverALoopbackLinkLosingATenthOfItsDatagramsEveryMessageArrivesOnceAndInOrder) {
    auto keeper = KeepingKeeper();
    UDPServer server(keeper.get(), Host::IpAddress::Loopback(), 0);
    server.Start();
    // The rate and the seed fix which datagrams are dropped. The loss checks at the end rely on
    // this choice, so recheck them if either changes.
    LossyRelay relay({Host::IpAddress::Loopback(), server.EndPoint().port}, 0.1, 24);
    RecordingHandler handler;
    auto client = UDPClient::Create(&handler);
    // The key exchange crosses the same link.
    client->Connect("127.0.0.1", relay.Port(), 5);
    ASSERT_TRUE(WaitFor([&] { return handler.Events().size() >= 2; }));
    ASSERT_EQ(handler.Events(), (std::vector<std::string>{"Initialize", "Connected"}));

    // Sent in bursts of 25 as they are echoed, both ways through the loss.
    constexpr int kMessages = 300;
    std::vector<std::string> sent;
    for (int i = 0; i < kMessages; ++i) {
        sent.push_back(Host::Format("message {0} of {1}", i, kMessages));
        client->Connection()->Send(Text(sent.back()), 0, static_cast<int>(sent.back().size()));
        // Waits at i = 24, 49 and so on up to 299, so at most 25 messages are outstanding, fewer
        // than the window of 32, and all 300 echoes are back before the large message goes out.
        if (i % 25 == 24) {
            ASSERT_TRUE(WaitFor([&] { return handler.ReceivedCount() == sent.size(); })) << i;
        }
    }
    // Then one of 73 fragments, more than twice the receive window, gathered through the loss.
    std::string large(100000, ' ');
    // A fixed seed gives the same text on each run, and varied letters make a swapped or repeated
    // fragment visible, which a uniform fill would hide.
    std::mt19937 letters(3);
    for (char& ch : large) ch = static_cast<char>('A' + letters() % 26);
    sent.push_back(large);
    client->Connection()->Send(Text(large), 0, static_cast<int>(large.size()));
    ASSERT_TRUE(WaitFor([&] { return handler.ReceivedCount() >= sent.size(); }));
    // Comparing the whole lists catches a lost, repeated or reordered message at once, here for
    // the echoes and below for what the server received.
    EXPECT_EQ(handler.Received(), sent);
    ASSERT_EQ(ServerHandlers(), 1u);
    EXPECT_EQ(ServerHandler(0)->Received(), sent);
    // The link did lose, both ways: with this seed the key and the third datagram back.
    EXPECT_GT(relay.droppedToServer.load(), 0);
    EXPECT_GT(relay.droppedToClient.load(), 0);
    client->Close();
    server.Stop();
}

}  // namespace
