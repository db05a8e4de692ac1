// Remote log peers: the level prefixes, the table by peer key (the latest actor of a key wins,
// a closed one is gone), received texts and their cap, and a line over the package's TCP server.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "core/Runtime/Net/LogActor.h"
#include "host/testing/LogCapture.h"
#include "network/Crypto/Rsa.h"
#include "network/Net/Common/MemoryStreamPool.h"
#include "network/Net/Tcp/Client/TCPClient.h"
#include "network/Net/Tcp/Server/TCPServer.h"
#include "network/Net/Tcp/Server/TCPServerHandler.h"

namespace NetLayerTest {
namespace {

using Qor::LogActor;

// A connection that records what is sent on it.
class FakeConnection : public Net::Common::IConnection {
public:
    // The address is fixed, so two fakes built with the same port share one peer key, and a
    // different port makes a different peer.
    explicit FakeConnection(int port) : endPoint_{*Host::IpAddress::TryParse("10.1.2.3"), port} {}
    void Close() override {}
    void Initialize() override {}
    void Send(std::span<const std::uint8_t> bytes, int offset, int length) override {
        // Copies just the window from offset to offset + length into a string, so each sent line
        // can still be compared after the caller's buffer is reused.
        sent.emplace_back(bytes.begin() + offset, bytes.begin() + offset + length);
    }
    Net::Common::IHandlerMessage* Handler() const override { return nullptr; }
    bool Running() const override { return true; }
    Host::IpEndPoint EndPoint() const override { return endPoint_; }
    Net::Common::IPack* Pack() const override { return nullptr; }
    std::vector<std::string> sent;

private:
    Host::IpEndPoint endPoint_;
};

// Puts the text's bytes into a pooled stream without a terminating zero. The stream is handed on
// to the actor under test, so the caller does not release it.
std::shared_ptr<Net::Common::PooledMemoryStream> TextStream(const std::string& text) {
    auto stream = Net::Common::MemoryStreamPool::Get();
    stream->Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    return stream;
}

TEST(LogActorTest, LinesGoToTheLatestActorOfEachKeyUntilItCloses) {
    // The first two connections share port 4000 and so one key; the third has its own. They are
    // declared before the actors so that they are destroyed after them.
    FakeConnection first(4000), second(4000), elsewhere(4001);
    LogActor a, b, c;
    a.HandleInitialize(first);
    c.HandleInitialize(elsewhere);
    // Logged while `a` is still the latest actor of its key. That is why `first` holds this one
    // line and nothing that follows `b`'s initialisation.
    LogActor::Log("abc");
    b.HandleInitialize(second);
    EXPECT_EQ(b.Key(), "10.1.2.3:4000");
    LogActor::Waring("w");
    LogActor::Error("e");
    EXPECT_EQ(first.sent, (std::vector<std::string>{"I,abc"}));
    EXPECT_EQ(second.sent, (std::vector<std::string>{"W,w", "E,e"}));
    EXPECT_EQ(elsewhere.sent, (std::vector<std::string>{"I,abc", "W,w", "E,e"}));
    // The replaced actor's close leaves its successor in the table.
    a.HandleClose();
    LogActor::Log("x");
    EXPECT_EQ(second.sent.back(), "I,x");
    b.HandleClose();
    c.HandleClose();
    // With both keys closed this line has no receiver, so the last entry of each connection stays
    // the one from before.
    LogActor::Log("gone");
    EXPECT_EQ(second.sent.back(), "I,x");
    EXPECT_EQ(elsewhere.sent.back(), "I,x");
}

TEST(LogActorTest, ReceivedTextsQueueInOrderUpToTheCap) {
    Host::Testing::LogCapture logs;
    LogActor actor;
    // With a cap of 2, "one" and "two" fill the queue and "three" pushes out "one". The cap is
    // static, so it is put back before the checks, and later tests get the default whatever the
    // outcome here.
    LogActor::SetMaxQueuedTexts(2);
    for (const char* text : {"one", "two", "three"}) actor.Handle(TextStream(text));
    LogActor::SetMaxQueuedTexts(LogActor::DefaultMaxQueuedTexts);
    std::string text;
    std::vector<std::string> got;
    while (actor.Queue().TryDequeue(text)) got.push_back(text);
    EXPECT_EQ(got, (std::vector<std::string>{"two", "three"}));
    EXPECT_TRUE(logs.Contains("over 2 received texts, the oldest dropped", Host::LogType::Error));
}

// Records what a client connection receives.
class Receiver : public Net::Common::IHandlerMessage {
public:
    void HandleInitialize(Net::Common::IConnection&) override {}
    void HandleConnected(bool ok) override { connected = ok; }
    void Handle(std::shared_ptr<Net::Common::PooledMemoryStream> stream) override {
        // Texts are polled by the test's thread while the client's network side may be delivering,
        // so both sides take the lock.
        std::lock_guard lock(mutex);
        // The bytes are copied before the release: once back in the pool, the stream may be handed
        // out and overwritten.
        texts.emplace_back(stream->Data().begin(), stream->Data().end());
        Net::Common::MemoryStreamPool::Release(stream);
    }
    void HandleDisconnected() override {}
    void HandleClose() override {}
    std::vector<std::string> Texts() {
        std::lock_guard lock(mutex);
        return texts;
    }
    std::atomic<bool> connected{false};

private:
    std::mutex mutex;
    std::vector<std::string> texts;
};

// Polls every 2 ms for at most 30 seconds. The condition is tested before the deadline, so one
// that already holds returns true at once. It may run many times, and whatever it does besides
// testing is repeated.
bool WaitFor(const std::function<bool()>& done) {
    // The steady clock keeps the limit unaffected by changes to the system time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(LogActorTest, ALineReachesAPeerOverThePackagesTcpServer) {
    std::string privateKey, publicKey;
    Crypto::Rsa::Key(privateKey, publicKey);
    auto keeper = Net::Tcp::Server::TCPServerHandler::H<LogActor>();
    // Port 0 lets the system pick a free port, which is read back from EndPoint() once the server
    // has started. The server gets a plain pointer to the handler, so `keeper` is declared first
    // and outlives it.
    Net::Tcp::Server::TCPServer server(keeper.get(), *Host::IpAddress::TryParse("127.0.0.1"), 0, privateKey);
    server.Start();
    Receiver receiver;
    auto client = Net::Tcp::Client::TCPClient::Create(&receiver);
    client->Connect("127.0.0.1", server.EndPoint().port, publicKey, 30);
    // Client and server learn of the connection separately, so both views are awaited.
    ASSERT_TRUE(WaitFor([&] { return receiver.connected.load() && keeper->Count() == 1; }));
    // The server side's actor joins the table as its connection initialises.
    ASSERT_TRUE(WaitFor([&] {
        // Logs again on each poll, because a line sent before the actor is in the table reaches
        // nobody. Several copies may therefore arrive, and the check below looks at the first one
        // only.
        LogActor::Log("abc");
        return !receiver.Texts().empty();
    }));
    EXPECT_EQ(receiver.Texts().front(), "I,abc");
    client->Close();
    server.Stop();
}

}  // namespace
}  // namespace NetLayerTest
