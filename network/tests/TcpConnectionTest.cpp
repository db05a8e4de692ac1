/*
 * Tests the key exchange and the connection that follows it on plain socket pairs, beneath the
 * client and server classes. In the exchange the client sends its key RSA-encrypted behind a
 * 4-byte length, and the server answers with its own key, AES-encrypted under the client's. The
 * server's key then encrypts the frames in both directions. Keeper, FakeServer and ServerSide
 * supply what the server's reader needs to take in a connection, while ConnectedPair skips the
 * exchange and gives both ends one key. BodyReader drives a message reader without a socket.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "host/base/Format.h"
#include "host/testing/LogCapture.h"
#include "network/Crypto/AesDecryptor.h"
#include "network/Helper/NetHelper.h"
#include "network/Net/Common/BufferManager.h"
#include "network/Net/Common/CPack.h"
#include "network/Net/Common/IServer.h"
#include "network/Net/Tcp/Common/AesKeyIV.h"
#include "network/Net/Tcp/Common/AesKeyIVAes.h"
#include "network/Net/Tcp/Common/AesKeyIVRsa.h"
#include "network/Net/Tcp/Common/KeyMessageReader.h"
#include "network/Net/Tcp/Common/TCPConnection.h"
#include "network/tests/TcpFixture.h"

namespace {

using namespace NetTest;
using Net::Common::CPack;
using Net::Common::IConnection;
using Net::Tcp::Common::AesKeyIV;
using Net::Tcp::Common::AesKeyIVAes;
using Net::Tcp::Common::AesKeyIVRsa;
using Net::Tcp::Common::TCPConnection;

// Reads exactly `count` bytes from a blocking socket.
Host::Bytes ReadExactly(Host::Socket& socket, std::size_t count) {
    Host::Bytes out(count);
    std::size_t at = 0;
    while (at < count) {
        Host::SocketError error;
        const int n = socket.Receive(std::span<std::uint8_t>(out.data() + at, count - at), error);
        // Stops at the end of the stream and on an error alike. The result is then shorter than
        // asked for, which is why callers check its size.
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
    }
    out.resize(at);
    return out;
}

// The keeper of a server's connections: a recording handler per connection, started at once.
class Keeper : public Net::Common::IHandlerServer {
public:
    // Closes a copy of the list outside the lock: closing a connection calls Remove, which takes
    // the same non-recursive mutex and would deadlock, and also erases from the list being walked.
    void Close() override {
        std::vector<std::shared_ptr<IConnection>> all;
        {
            std::lock_guard lock(mutex_);
            all = connections_;
        }
        for (auto& c : all) c->Close();
    }
    void Add(std::shared_ptr<IConnection> connection) override {
        std::lock_guard lock(mutex_);
        connections_.push_back(std::move(connection));
    }
    void Remove(IConnection& connection) override {
        // Recorded before the erase, so the place of "Removed" among the handler's events shows
        // when the owner was told.
        if (auto* h = static_cast<RecordingHandler*>(connection.Handler())) h->Add("Removed");
        std::lock_guard lock(mutex_);
        std::erase_if(connections_, [&](const auto& c) { return c.get() == &connection; });
    }
    Net::Common::IHandlerMessage* HandleAcceptConnected(const Net::Common::NewConnFunc& newConn) override {
        auto handler = std::make_unique<RecordingHandler>();
        // The hook runs before the connection exists, so the callbacks it installs are in place
        // for the very first event.
        if (onHandler) onHandler(*handler);
        auto connection = newConn(handler.get(), [this](IConnection& c) { Remove(c); });
        RecordingHandler* raw = handler.get();
        {
            std::lock_guard lock(mutex_);
            handlers.push_back(std::move(handler));
        }
        // The connection is listed before it is started. If it closed during Initialize, Remove
        // would otherwise run first and find nothing, and the closed connection would then be
        // added and stay.
        Add(connection);
        connection->Initialize();
        return raw;
    }
    // Handlers stay in the list after their connection is removed, so a test can still read the
    // events of a closed one. Null until the first accept.
    RecordingHandler* First() {
        std::lock_guard lock(mutex_);
        return handlers.empty() ? nullptr : handlers.front().get();
    }
    std::size_t Accepted() {
        std::lock_guard lock(mutex_);
        return handlers.size();
    }
    // Connections hold raw pointers to the handlers, and the handlers member is destroyed first
    // because it is declared last. Closing here ends the connections while their handlers still
    // exist.
    ~Keeper() override { Close(); }

    // Read without the lock, so set it before the reader is started.
    std::function<void(RecordingHandler&)> onHandler;

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<IConnection>> connections_;
    std::vector<std::unique_ptr<RecordingHandler>> handlers;
};

// The least a reader asks of a server: a keeper, a pack and a running flag that the test can
// switch off. Start and Stop do nothing.
class FakeServer : public Net::Common::IServer {
public:
    explicit FakeServer(Keeper& keeper) : keeper_(keeper) {}
    Net::Common::IHandlerServer* Handler() const override { return &keeper_; }
    bool Running() const override { return running; }
    Host::IpEndPoint EndPoint() const override { return {}; }
    Net::Common::IPack* Pack() const override { return &pack_; }
    void Start() override {}
    void Stop() override {}
    // Atomic because the test sets it while a reader may look at it from another thread.
    std::atomic<bool> running{true};

private:
    Keeper& keeper_;
    // Mutable because the const Pack() hands out a non-const pointer to it.
    mutable CPack pack_;
};

// The server's end of one exchange. The keeper comes before the server, which keeps a reference to
// it, and done counts how often a reader reported its end.
struct ServerSide {
    Keeper keeper;
    FakeServer server{keeper};
    std::atomic<int> done{0};
    std::shared_ptr<AesKeyIVRsa> Read(std::shared_ptr<Host::Socket> socket) {
        // The reader gets pointers to the members, and its callback captures this, so a ServerSide
        // has to outlive the readers it starts.
        return AesKeyIVRsa::Start(std::move(socket), &keeper, &server, TestKeys().privateKey, 224, 256,
                                  [this](AesKeyIVRsa&) { ++done; });
    }
};

TEST(TcpKeyExchangeTest, KeysBothDirectionsAndEchoesInQueueOrderAcrossIndexWrap) {
    auto pair = LoopbackPair();
    ServerSide side;
    // Sending from HandleConnected works: the queue exists, and the bytes follow the answer.
    side.keeper.onHandler = [](RecordingHandler& h) {
        h.onConnected = [&h] { h.connection->Send(Text("hello"), 0, 5); };
        h.onReceived = [&h](const std::string& text) { h.connection->Send(Text(text), 0, static_cast<int>(text.size())); };
    };
    auto reader = side.Read(pair.server);

    // The client's half is done by hand here, to check the bytes on the wire and not just that
    // both ends agree.
    const Host::Bytes clientKey = AesKeyIV::GenKeyIV();
    AesKeyIV::SendAesKeyIVRsa(pair.client, TestKeys().publicKey, clientKey);
    // The answer is a 4-byte little-endian length, 0x10 = 16, and 16 bytes of ciphertext: 20 in
    // all. Reading no more leaves the frame with "hello" in the socket for the connection.
    const Host::Bytes answer = ReadExactly(*pair.client, 20);
    ASSERT_EQ(answer.size(), 20u);
    EXPECT_EQ(Host::Bytes(answer.begin(), answer.begin() + 4), (Host::Bytes{0x10, 0, 0, 0}));
    Net::Common::PooledStreamScope unwrapped;
    // Skips the 4 length bytes and decrypts the 16 behind them, with the client's key serving as
    // both key and IV.
    Crypto::AesDecryptor(clientKey, clientKey).Decrypt(answer, *unwrapped, 4, 16);
    const Host::Bytes serverKey = unwrapped->ToArray();

    RecordingHandler client;
    CPack pack;
    auto connection = std::make_shared<TCPConnection>(pair.client, &client, &pack, nullptr, serverKey, 224);
    // A send before Initialize is discarded. Had it gone out, its echo would spoil the order and
    // the count checked below.
    connection->Send(Text("dropped"), 0, 7);
    connection->Initialize();
    // Waiting for the greeting before sending fixes its place as the first message received.
    ASSERT_TRUE(WaitFor([&] { return client.ReceivedCount() == 1; }));
    EXPECT_EQ(client.Received()[0], "hello");

    // Two threads, one after the other: the frames carry 0, 1, 2 in the order they were queued.
    std::thread([&] { connection->Send(Text("0"), 0, 1); }).join();
    connection->Send(Text("1"), 0, 1);
    std::thread([&] { connection->Send(Text("2"), 0, 1); }).join();
    // Adds m3 to m39, 37 messages on top of the three above, to make 40.
    for (int i = 3; i < 40; ++i) {
        const std::string text = "m" + std::to_string(i);
        connection->Send(Text(text), 0, static_cast<int>(text.size()));
    }
    // "hello" and 40 echoes.
    const bool all = WaitFor([&] { return client.ReceivedCount() == 41; });
    // ASSERT_TRUE leaves the test at once, so on a failure the connection is closed first, while
    // its handler and pack still exist.
    if (!all) connection->Close();
    ASSERT_TRUE(all);
    const auto echoed = client.Received();
    EXPECT_EQ(echoed[1], "0");
    EXPECT_EQ(echoed[2], "1");
    EXPECT_EQ(echoed[3], "2");
    EXPECT_EQ(echoed[40], "m39");
    // The index runs from 0 to 30 and then starts over: 41 frames received leave it at 41 - 31 =
    // 10.
    EXPECT_EQ(connection->RecvIdx(), 41 % 31);
    EXPECT_EQ(side.done, 1);
    connection->Close();
    // Five events here but four on the client: the keeper adds "Removed", while the client's
    // connection was given no owner callback.
    ASSERT_TRUE(WaitFor([&] { return side.keeper.First()->Events().size() == 5; }));
    EXPECT_EQ(side.keeper.First()->Events(),
              (std::vector<std::string>{"Initialize", "Connected", "Removed", "Disconnected", "Close"}));
    EXPECT_EQ(client.Events(), (std::vector<std::string>{"Initialize", "Connected", "Disconnected", "Close"}));
}

TEST(TcpKeyExchangeTest, ClientReaderTakesTheAnswerAndLeavesWhatFollowsToTheConnection) {
    auto pair = LoopbackPair();
    const Host::Bytes clientKey = AesKeyIV::GenKeyIV();
    AesKeyIV::SendAesKeyIVRsa(pair.client, TestKeys().publicKey, clientKey);
    // The first message: the modulus length, little-endian, then the OAEP ciphertext.
    const Host::Bytes message = ReadExactly(*pair.server, 4 + 256);
    ASSERT_EQ(message.size(), 260u);
    // 256 in little-endian order: 0 + 1 * 256.
    EXPECT_EQ(Host::Bytes(message.begin(), message.begin() + 4), (Host::Bytes{0, 1, 0, 0}));
    std::optional<Host::Bytes> unwrapped;
    ASSERT_TRUE(Crypto::Rsa::Decrypt(TestKeys().privateKey, std::span(message).subspan(4), unwrapped));
    EXPECT_EQ(*unwrapped, clientKey);

    // The answer and a frame right behind it, in one write where the stack allows.
    const Host::Bytes serverKey = AesKeyIV::GenKeyIV();
    AesKeyIV::SendAesKeyIVAes(pair.server, clientKey, serverKey);
    CPack pack;
    {
        Crypto::AesEncryptor encryptor(serverKey, serverKey);
        Net::Common::PooledStreamScope frame;
        // Encodes all 6 bytes of "behind" with packet index 0, the one a new connection expects
        // first.
        pack.Encode(Text("behind"), *frame, 0, 6, &encryptor, 0, 224);
        pair.server->SendAll(frame->Data());
    }

    RecordingHandler client;
    std::shared_ptr<TCPConnection> connection;
    // The reader must take exactly the answer from the socket. If it read further, the start of
    // the frame would be lost to the connection and "behind" would never arrive.
    auto reader = AesKeyIVAes::Start(
        pair.client, clientKey,
        [&](const Host::Bytes& key) {
            EXPECT_EQ(key, serverKey);
            connection = std::make_shared<TCPConnection>(pair.client, &client, &pack, nullptr, key, 224);
            connection->Initialize();
        },
        [] { ADD_FAILURE() << "closed"; });
    // The result is kept, not asserted at once, so that the reader and the connection are stopped
    // before a failure can leave the test: their callbacks refer to locals.
    const bool got = WaitFor([&] { return client.ReceivedCount() == 1; });
    reader->Stop();
    if (connection) connection->Close();
    ASSERT_TRUE(got);
    EXPECT_EQ(client.Received()[0], "behind");
}

TEST(TcpKeyExchangeTest, ClientRefusesAnAnswerThatIsNotOneKey) {
    Host::Testing::LogCapture log;
    auto pair = LoopbackPair();
    std::atomic<int> closed{0};
    auto reader = AesKeyIVAes::Start(
        pair.client, AesKeyIV::GenKeyIV(), [](const Host::Bytes&) { ADD_FAILURE() << "keyed"; }, [&] { ++closed; });
    // Only a length and no body: the reader has to refuse the 20 by itself, without waiting for
    // bytes that never come.
    const Host::Bytes answer{20, 0, 0, 0};
    pair.server->SendAll(answer);
    ASSERT_TRUE(WaitFor([&] { return closed == 1; }));
    EXPECT_TRUE(log.Contains("Aes Key IV len error 20", Host::LogType::Error));
    reader->Stop();
}

// Builds a length header and a body whose real size is given separately, so the two can disagree:
// Message(4096, 0, 0) is four bytes announcing 4096.
Host::Bytes Message(std::uint32_t length, std::size_t bodySize, std::uint8_t fill) {
    const auto head = Helper::NetHelper::ToBytes(static_cast<std::int32_t>(length));
    Host::Bytes out(head.begin(), head.end());
    // The fill goes only into the bytes added behind the header.
    out.resize(4 + bodySize, fill);
    return out;
}

TEST(TcpKeyExchangeTest, ServerReaderClosesOnBadMessagesWithoutNamingTheKey) {
    struct Case {
        Host::Bytes bytes;
        std::string logged;
    };
    // The first, third and fourth cases fail on the length alone; 0xFFFFFFFF is read as a signed
    // -1. The second has an acceptable length and a full body, so it gets as far as the decryption
    // and fails there.
    const std::vector<Case> cases = {
        {Message(0xFFFFFFFFu, 0, 0), "Invalid data length: -1"},
        {Message(256, 256, 0x5A), "Rsa Decrypt Error "},
        {Message(4096, 0, 0), "Aes Key IV len error 4096"},
        {Message(0, 0, 0), "Aes Key IV len error 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        // A new capture for each case, so that a line logged by an earlier one cannot satisfy the
        // check.
        Host::Testing::LogCapture log;
        auto pair = LoopbackPair();
        ServerSide side;
        auto reader = side.Read(pair.server);
        pair.client->SendAll(c.bytes);
        // The server closes its end: the client reads the end of the stream.
        Host::SocketError error;
        std::uint8_t byte;
        // A result of 0 also shows that no answer was sent before the close, since its bytes would
        // have been read first.
        EXPECT_EQ(pair.client->Receive({&byte, 1}, error), 0);
        ASSERT_TRUE(WaitFor([&] { return side.done == 1; }));
        EXPECT_TRUE(log.Contains(c.logged, Host::LogType::Error));
        // The element name of an XML key: finding it would mean that the text of the private key
        // had reached the log.
        EXPECT_FALSE(log.Contains("RSAKeyValue"));
        EXPECT_EQ(side.keeper.Accepted(), 0u);
        reader->Stop();
    }
}

TEST(TcpKeyExchangeTest, ServerReadsAKeyMessageSplitOverSegments) {
    auto pair = LoopbackPair();
    ServerSide side;
    auto reader = side.Read(pair.server);
    const Host::Bytes key = AesKeyIV::GenKeyIV();
    std::optional<Host::Bytes> wrapped;
    ASSERT_TRUE(Crypto::Rsa::Encrypt(TestKeys().publicKey, key, wrapped));
    // A body size of 0 gives only the header; the real ciphertext is appended next.
    Host::Bytes message = Message(static_cast<std::uint32_t>(wrapped->size()), 0, 0);
    message.insert(message.end(), wrapped->begin(), wrapped->end());
    // The first two pieces cut the length field in half, the other three cut the body into 46 +
    // 150 + 60 = 256 bytes. Together they cover the 260 bytes of the message.
    const std::vector<std::pair<std::size_t, std::size_t>> pieces = {{0, 2}, {2, 4}, {4, 50}, {50, 200}, {200, 260}};
    for (const auto& [from, to] : pieces) {
        pair.client->SendAll(std::span(message).subspan(from, to - from));
        // The pause gives the server time to read each piece separately; sent back to back, they
        // could arrive as one.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const Host::Bytes answer = ReadExactly(*pair.client, 20);
    ASSERT_EQ(answer.size(), 20u);
    EXPECT_EQ(answer[0], 16);
    // The answer is sent before the keeper takes the connection in, so having read it does not
    // mean that the accept is done.
    ASSERT_TRUE(WaitFor([&] { return side.keeper.Accepted() == 1; }));
}

// A reader stepped by hand: its loop's receive state, fed the bytes a read would bring.
class BodyReader : public Net::Tcp::Common::KeyMessageReader {
public:
    BodyReader() : KeyMessageReader(nullptr) {
        args.SetUserToken(static_cast<Net::Tcp::Common::IIOCP*>(this));
        Net::Common::BufferManager::Alloc(args);
        IOCPInitialize(args);
    }
    ~BodyReader() override { Net::Common::BufferManager::Free(args); }
    // Does by hand what a finished read does: puts the bytes where the reader asked for them and
    // reports their number. They must fit between Offset() and the end of the buffer.
    void Feed(std::span<const std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), args.Buffer().begin() + args.Offset());
        IOCPReceived(static_cast<int>(bytes.size()), args);
    }
    void IOCPClose() override {}
    // Takes any length, so sizes that the server's reader refuses, such as 4096, can be tried.
    bool AcceptLength(std::int64_t) override { return true; }
    // Copies the body, because the span may point into a receive buffer that does not last.
    void HandleBody(std::span<const std::uint8_t> b) override { body.assign(b.begin(), b.end()); }

    Net::Common::SocketAsyncEventArgs args;
    Host::Bytes body;
};

TEST(TcpKeyExchangeTest, ABodyOfTheBufferSizeIsReadIntoThePooledBufferAndAnyOtherIntoANewOne) {
    for (const std::uint32_t size : {4096u, 128u}) {
        SCOPED_TRACE(size);
        BodyReader reader;
        // Taken before the first Feed, since the length header is what may make the reader change
        // buffers.
        const std::uint8_t* pooled = reader.args.Buffer().data();
        reader.Feed(Message(size, 0, 0));
        EXPECT_EQ(reader.args.Buffer().size(), size);
        // Compares two truths: the address must be unchanged for 4096 and must have changed for
        // 128.
        EXPECT_EQ(reader.args.Buffer().data() == pooled, size == 4096u);
        const Host::Bytes body(size, 0x3C);
        reader.Feed(body);
        EXPECT_EQ(reader.body, body);
    }
}

TEST(TcpKeyExchangeTest, AnExchangeThatEndsAfterTheServerStoppedIsNotTakenIn) {
    auto pair = LoopbackPair();
    ServerSide side;
    side.server.running = false;
    auto reader = side.Read(pair.server);
    AesKeyIV::SendAesKeyIVRsa(pair.client, TestKeys().publicKey, AesKeyIV::GenKeyIV());
    // Asks for one byte more than the answer has. Getting 20 means that the stream ended there:
    // the exchange was answered, then closed without a connection.
    EXPECT_EQ(ReadExactly(*pair.client, 21).size(), 20u);
    EXPECT_EQ(side.keeper.Accepted(), 0u);
}

// Two connections over one loopback pair with one key, as after the exchange.
struct ConnectedPair {
    SocketPair sockets = LoopbackPair();
    Host::Bytes key = AesKeyIV::GenKeyIV();
    CPack pack;
    RecordingHandler clientHandler;
    RecordingHandler serverHandler;
    std::shared_ptr<TCPConnection> client;
    std::shared_ptr<TCPConnection> server;
    ConnectedPair() {
        client = std::make_shared<TCPConnection>(sockets.client, &clientHandler, &pack,
                                                 [this](IConnection&) { clientHandler.Add("Removed"); }, key, 224);
        server = std::make_shared<TCPConnection>(sockets.server, &serverHandler, &pack,
                                                 [this](IConnection&) { serverHandler.Add("Removed"); }, key, 224);
    }
    // Closes both ends while handlers and pack are alive. A test may have closed them already; a
    // repeated Close adds no events.
    ~ConnectedPair() {
        client->Close();
        server->Close();
    }
};

TEST(TcpConnectionTest, APeerCloseGivesTheOwnerThenTheHandlerEachOnce) {
    ConnectedPair p;
    p.client->Initialize();
    p.server->Initialize();
    p.client->Send(Text("x"), 0, 1);
    ASSERT_TRUE(WaitFor([&] { return p.serverHandler.ReceivedCount() == 1; }));
    p.client->Close();
    // The receive thread drops the handler just after its last event.
    ASSERT_TRUE(WaitFor([&] { return p.serverHandler.Events().size() == 5 && p.server->Handler() == nullptr; }));
    EXPECT_EQ(p.serverHandler.Events(),
              (std::vector<std::string>{"Initialize", "Connected", "Removed", "Disconnected", "Close"}));
    EXPECT_FALSE(p.server->Running());
    EXPECT_EQ(p.server->Handler(), nullptr);
    // With its handler gone, a closed connection has to drop the send quietly; the test passes if
    // the call just returns.
    p.server->Send(Text("late"), 0, 4);
}

TEST(TcpConnectionTest, CloseFromTwoThreadsAtOnceClosesOnce) {
    // Which thread gets there first varies, so the race is run twenty times with a new pair each
    // time.
    for (int round = 0; round < 20; ++round) {
        ConnectedPair p;
        p.client->Initialize();
        p.server->Initialize();
        std::thread other([&] { p.client->Close(); });
        p.client->Close();
        other.join();
        // Needs no wait: both calls to Close have returned, so the one that did the work has
        // finished.
        EXPECT_EQ(p.clientHandler.Events(),
                  (std::vector<std::string>{"Initialize", "Connected", "Removed", "Disconnected", "Close"}));
    }
}

TEST(TcpConnectionTest, AFrameThatFailsToDecodeClosesWithItsMessageAndKeepsTheIndex) {
    Host::Testing::LogCapture log;
    ConnectedPair p;
    p.server->Initialize();
    // The header announces 12 bytes and 12 follow, so the frame is complete and fails in decoding,
    // not for want of data. It goes through the bare socket because a connection would send a
    // valid frame.
    const Host::Bytes garbage = Message(12, 12, 0xEE);
    p.sockets.client->SendAll(garbage);
    ASSERT_TRUE(WaitFor([&] { return !p.server->Running(); }));
    // Returns once the receive thread's close is done.
    p.server->Close();
    EXPECT_EQ(p.server->RecvIdx(), 0);
    EXPECT_EQ(p.serverHandler.ReceivedCount(), 0u);
    EXPECT_FALSE(log.Messages(Host::LogType::Error).empty());
    EXPECT_EQ(p.serverHandler.Events().back(), "Close");
}

TEST(TcpConnectionTest, FramesOfTheQueuedTheDirectAndTheAsynchronousPathLeaveInTheOrderTheyWereEncoded) {
    ConnectedPair p;
    p.client->Initialize();
    p.server->Initialize();
    // Past one wrap of the packet index: a frame out of order would fail to decode and close.
    std::vector<std::string> sent;
    for (int i = 0; i < 90; ++i) {
        sent.push_back("frame " + std::to_string(i));
        // The next push_back may move the strings, so each of the three paths must be done with
        // the caller's bytes by the time it returns.
        const std::string& text = sent.back();
        const int n = static_cast<int>(text.size());
        // The paths take turns, 30 frames each, so neighbouring frames leave by different ones.
        if (i % 3 == 0)
            p.client->Send(Text(text), 0, n);
        else if (i % 3 == 1)
            p.client->SendNow(Text(text), 0, n);
        else
            p.client->SendAsync(Text(text), 0, n);
    }
    ASSERT_TRUE(WaitFor([&] { return p.serverHandler.ReceivedCount() == sent.size(); }));
    EXPECT_EQ(p.serverHandler.Received(), sent);
    EXPECT_TRUE(p.server->Running());
    // Two full rounds of 31 are 62, which leaves 90 - 62 = 28.
    EXPECT_EQ(p.server->RecvIdx(), 90 % 31);
}

// The parameter picks the path: false for SendNow, true for SendAsync. Both must treat a failed
// write alike.
class TcpDirectSendFailure : public ::testing::TestWithParam<bool> {};

TEST_P(TcpDirectSendFailure, AFailedWriteIsLoggedWithItsMessageAndClosesTheConnectionOnce) {
    Host::Testing::LogCapture log;
    ConnectedPair p;
    p.client->Initialize();
    // The client can write no more; the peer, never started, closes nothing.
    p.sockets.client->Shutdown(Host::SocketShutdown::Send);
    if (GetParam())
        p.client->SendAsync(Text("x"), 0, 1);
    else
        p.client->SendNow(Text("x"), 0, 1);
    // Waits for the events too, since Running alone turns false before the handler has heard of
    // the close.
    ASSERT_TRUE(WaitFor([&] { return !p.client->Running() && p.clientHandler.Events().size() == 5; }));
    EXPECT_EQ(p.clientHandler.Events(),
              (std::vector<std::string>{"Initialize", "Connected", "Removed", "Disconnected", "Close"}));
    EXPECT_FALSE(log.Messages(Host::LogType::Error).empty());
    // Closed: dropped without a word.
    const std::size_t errors = log.Messages(Host::LogType::Error).size();
    p.client->SendNow(Text("late"), 0, 4);
    p.client->SendAsync(Text("late"), 0, 4);
    EXPECT_EQ(log.Messages(Host::LogType::Error).size(), errors);
}

INSTANTIATE_TEST_SUITE_P(Paths, TcpDirectSendFailure, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "async" : "now"); });

}  // namespace
