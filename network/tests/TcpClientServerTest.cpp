/*
 * Runs TCPClient and TCPServer against each other, or one of them against a bare socket, over real
 * loopback connections. The fixture sets the static default keys before a test and clears them
 * after it. Port 0 lets the system pick a free port, which is then read back from the endpoint.
 * Connection events may arrive on other threads, so tests poll with WaitFor until the expected
 * number of events is there and then compare the list. Handlers are passed as raw pointers and are
 * declared before the clients that use them.
 */
#include <gtest/gtest.h>

#include "host/base/Format.h"
#include "host/net/NetworkSystem.h"
#include "host/testing/LogCapture.h"
#include "network/Net/Common/CPack.h"
#include "network/Net/Common/NetException.h"
#include "network/Net/Tcp/Client/TCPClient.h"
#include "network/Net/Tcp/Server/TCPServer.h"
#include "network/Net/Tcp/Server/TCPServerHandler.h"
#include "network/tests/TcpFixture.h"

namespace {

using namespace NetTest;
using Net::Tcp::Client::TCPClient;
using Net::Tcp::Server::TCPServer;
using Net::Tcp::Server::TCPServerHandler;

// Gives the tests a default key on each side, so that Connect and the server constructor can be
// called without one.
class TcpClientServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        TCPServer::SetSettings({.defaultRsaKey = TestKeys().privateKey});
        TCPClient::SetSettings({.defaultRsaPub = TestKeys().publicKey});
    }
    // The settings are static and outlive the test object: without this reset, the keys or a
    // shortened handshake timeout would carry over into the next test.
    void TearDown() override {
        TCPServer::SetSettings({});
        TCPClient::SetSettings({});
    }
    // The function from Keep() holds a pointer to kept_, so the returned keeper must not be used
    // after the fixture is gone.
    std::shared_ptr<TCPServerHandler> KeepingKeeper() { return TCPServerHandler::H(kept_.Keep()); }
    std::size_t ServerHandlers() { return kept_.Count(); }
    // At() throws for an index out of range, so check ServerHandlers() first.
    EchoHandler* ServerHandler(std::size_t i) { return kept_.At(i); }

private:
    // A fixture member outlives the servers local to a test body, so the handlers' events can
    // still be read after Stop().
    KeptHandlers kept_;
};

TEST_F(TcpClientServerTest, ClientsKeyEchoAndAreClosedByStop) {
    Host::Testing::LogCapture log;
    auto keeper = KeepingKeeper();
    TCPServer server(keeper.get(), Host::IpAddress::Loopback(), 0);
    server.Start(500);
    // A second Start on a running server does nothing: the start line is expected in the log once,
    // not twice.
    server.Start(500);
    const int port = server.EndPoint().port;
    EXPECT_EQ(log.Count(Host::Format("TCP server start 127.0.0.1:{0}, backlog: 500", port)), 1);

    std::vector<std::unique_ptr<RecordingHandler>> handlers;
    std::vector<std::shared_ptr<TCPClient>> clients;
    for (int i = 0; i < 3; ++i) {
        handlers.push_back(std::make_unique<RecordingHandler>());
        clients.push_back(TCPClient::Create(handlers.back().get()));
        clients.back()->Connect("127.0.0.1", port, 5);
    }
    for (int i = 0; i < 3; ++i) {
        // Two events are Initialize and Connected. Waiting for both ensures that the handler has
        // been told before anything is sent.
        ASSERT_TRUE(WaitFor([&] { return clients[i]->Connected() && handlers[i]->Events().size() == 2; }));
        // A pack set after connecting is refused with an error line, one for each of the three
        // clients, and the echo below still works.
        clients[i]->SetPack(std::make_shared<Net::Common::CPack>());
        const std::string text = "ping" + std::to_string(i);
        clients[i]->Connection()->Send(Text(text), 0, static_cast<int>(text.size()));
        ASSERT_TRUE(WaitFor([&] { return handlers[i]->ReceivedCount() == 1; }));
        EXPECT_EQ(handlers[i]->Received()[0], text);
    }
    EXPECT_EQ(log.Count("Please set before connect.", Host::LogType::Error), 3);
    // One handler per connection.
    ASSERT_EQ(ServerHandlers(), 3u);
    EXPECT_NE(ServerHandler(0), ServerHandler(1));

    server.Stop();
    EXPECT_FALSE(server.Running());
    // The server's events are compared without a wait, because Stop() returns only after its
    // handlers were told. The clients notice the close on their own, so theirs need one.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ServerHandler(i)->Events(),
                  (std::vector<std::string>{"Initialize", "Connected", "Disconnected", "Close"}));
        ASSERT_TRUE(WaitFor([&] { return handlers[i]->Events().size() == 4; }));
        EXPECT_EQ(handlers[i]->Events(), (std::vector<std::string>{"Initialize", "Connected", "Disconnected", "Close"}));
        EXPECT_FALSE(clients[i]->Connected());
    }
}

TEST_F(TcpClientServerTest, ConnectWhileConnectedClosesTheOldConnectionFirst) {
    auto keeper = TCPServerHandler::H<EchoHandler>();
    TCPServer server(keeper.get(), Host::IpAddress::Loopback(), 0);
    server.Start();
    RecordingHandler handler;
    auto client = TCPClient::Create(&handler);
    client->Connect("127.0.0.1", server.EndPoint().port, 5);
    // The client counts as connected a moment before its handler hears of it: wait for both.
    ASSERT_TRUE(WaitFor([&] { return client->Connected() && handler.Events().size() == 2; }));
    // No Close() in between: the second Connect ends the first connection itself. Its Disconnected
    // and Close must come before the new Initialize, which gives 2 + 2 + 2 = 6 events.
    client->Connect("127.0.0.1", server.EndPoint().port, 5);
    ASSERT_TRUE(WaitFor([&] { return client->Connected() && handler.Events().size() == 6; }));
    EXPECT_EQ(handler.Events(), (std::vector<std::string>{"Initialize", "Connected", "Disconnected", "Close",
                                                          "Initialize", "Connected"}));
    client->Close();
    server.Stop();
}

TEST_F(TcpClientServerTest, ARefusedPortReportsOneFailedConnect) {
    Host::Testing::LogCapture log;
    // The probe binds to a free port and is released at the end of the block without ever
    // listening, so a connect to that port finds nobody.
    int port;
    {
        auto probe = Host::Socket::Create(Host::AddressFamily::InterNetwork, Host::SocketType::Stream);
        probe->Bind({Host::IpAddress::Loopback(), 0});
        port = probe->LocalEndPoint().port;
    }
    RecordingHandler handler;
    auto client = TCPClient::Create(&handler);
    client->Connect("127.0.0.1", port, 0);
    ASSERT_TRUE(WaitFor([&] { return handler.Events().size() == 2; }));
    // Closing after a failed connect must add no event; the list compared next still holds two.
    client->Close();
    EXPECT_EQ(handler.Events(), (std::vector<std::string>{"ConnectFailed", "Close"}));
    EXPECT_TRUE(log.Contains("ConnectCallback exception:  SocketException (10060)", Host::LogType::Error));
    EXPECT_FALSE(client->Running());
}

TEST_F(TcpClientServerTest, AConnectThatHangsTimesOutAndItsLateEndChangesNothing) {
    Host::Testing::LogCapture log;
    // A listener whose one-place queue is full: further connects wait without an answer.
    auto listener = Host::Socket::Create(Host::AddressFamily::InterNetwork, Host::SocketType::Stream);
    listener->Bind({Host::IpAddress::Loopback(), 0});
    listener->Listen(0);
    // Takes the only place in the queue and has to stay open until the end of the test, or the
    // client's connect could get through.
    auto queued = Host::Socket::Create(Host::AddressFamily::InterNetwork, Host::SocketType::Stream);
    queued->Connect(listener->LocalEndPoint());
    RecordingHandler handler;
    auto client = TCPClient::Create(&handler);
    client->Connect("127.0.0.1", listener->LocalEndPoint().port, 1);
    ASSERT_TRUE(WaitFor([&] { return handler.Events().size() == 2; }));
    EXPECT_EQ(handler.Events(), (std::vector<std::string>{"ConnectFailed", "Close"}));
    EXPECT_TRUE(log.Contains("BeginConnect TimeOut"));
    // The given-up connect ends when its socket closes, and only says so.
    ASSERT_TRUE(WaitFor([&] { return log.Contains("Close Last Connect"); }));
    // The late end of the abandoned connect must not reach the handler a second time.
    EXPECT_EQ(handler.Events().size(), 2u);
    EXPECT_FALSE(client->Running());
}

TEST_F(TcpClientServerTest, AServerThatNeverAnswersFailsTheAttemptAtTheDeadline) {
    Host::Testing::LogCapture log;
    // Replaces the settings from SetUp, so the public key has to be given again. The short
    // handshake limit keeps the test well inside WaitFor's thirty seconds.
    TCPClient::SetSettings({.defaultRsaPub = TestKeys().publicKey, .handshakeTimeout = std::chrono::milliseconds(200)});
    auto listener = Host::Socket::Create(Host::AddressFamily::InterNetwork, Host::SocketType::Stream);
    listener->Bind({Host::IpAddress::Loopback(), 0});
    listener->Listen(4);
    RecordingHandler handler;
    auto client = TCPClient::Create(&handler);
    client->Connect("127.0.0.1", listener->LocalEndPoint().port, 5);
    // Holding the accepted socket open leaves the deadline as the reason for the failure; dropping
    // it would end the attempt through a closed connection.
    auto accepted = listener->Accept();
    ASSERT_TRUE(WaitFor([&] { return handler.Events().size() == 2; }));
    EXPECT_EQ(handler.Events(), (std::vector<std::string>{"ConnectFailed", "Close"}));
    EXPECT_FALSE(client->Running());
    // The TCP connect itself succeeded, so the connect timeout must not be the one that is logged.
    EXPECT_FALSE(log.Contains("BeginConnect TimeOut"));
}

TEST_F(TcpClientServerTest, BadKeysAndAddressesAreRefusedWithTheirTexts) {
    RecordingHandler handler;
    auto client = TCPClient::Create(&handler);
    const std::string priv = TestKeys().privateKey;
    const std::string modulusOnly = TestKeys().publicKey;
    // The try blocks check the message as well as the type; ADD_FAILURE is reached only if nothing
    // was thrown.
    try {
        client->Connect("127.0.0.1", 1, priv, 1);
        ADD_FAILURE();
    } catch (const Net::Common::NetException& e) {
        EXPECT_EQ(std::string(e.what()), "RsaPub error " + priv);
    }
    {
        // An empty result stands for a name that does not resolve. The block limits the override
        // to this one connect and keeps the test off real name lookup.
        Host::NetworkOverride none({.resolve = [](std::string_view) { return std::vector<Host::IpAddress>{}; }});
        try {
            client->Connect("nowhere.test", 1, 1);
            ADD_FAILURE();
        } catch (const Net::Common::NetException& e) {
            EXPECT_EQ(std::string(e.what()), "Unknown address: nowhere.test");
        }
    }
    auto keeper = TCPServerHandler::H<EchoHandler>();
    try {
        // The public key lacks the private part that a server needs, so the constructor already
        // refuses it, before any Start.
        TCPServer server(keeper.get(), 0, modulusOnly);
        ADD_FAILURE();
    } catch (const Net::Common::NetException& e) {
        EXPECT_EQ(std::string(e.what()), "RasKey error ");
    }
    // No default key set: neither side has one to fall back on.
    TCPServer::SetSettings({});
    TCPClient::SetSettings({});
    EXPECT_THROW(TCPServer(keeper.get(), 0), Net::Common::NetException);
    try {
        client->Connect("127.0.0.1", 1, 1);
        ADD_FAILURE();
    } catch (const Net::Common::NetException& e) {
        EXPECT_EQ(std::string(e.what()), "RsaPub error ");
    }
    // A refused Connect throws to its caller and must not leave the client marked as running.
    EXPECT_FALSE(client->Running());
}

TEST_F(TcpClientServerTest, AFailedStartLeavesTheServerStoppedForARetry) {
    auto keeper = TCPServerHandler::H<EchoHandler>();
    TCPServer first(keeper.get(), Host::IpAddress::Loopback(), 0);
    first.Start();
    // Constructing on a taken port is fine, since the port is claimed only in Start. That is where
    // the exception is expected.
    TCPServer second(keeper.get(), Host::IpAddress::Loopback(), first.EndPoint().port);
    EXPECT_THROW(second.Start(), Host::SocketException);
    EXPECT_FALSE(second.Running());
    first.Stop();
}

}  // namespace
