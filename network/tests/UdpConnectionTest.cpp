#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "host/base/Format.h"
#include "host/testing/LogCapture.h"
#include "network/Crypto/AesDecryptor.h"
#include "network/Crypto/AesEncryptor.h"
#include "network/Crypto/Rsa.h"
#include "network/Net/Common/CPack.h"
#include "network/Net/Common/NetException.h"
#include "network/Net/Udp/Common/AesKeyIV.h"
#include "network/Net/Udp/Common/Kcp.h"
#include "network/Net/Udp/Common/UDPConnection.h"
#include "network/tests/UdpFixture.h"

namespace {

using namespace NetTest;
using Net::Udp::Common::UDPConnection;

// A client connection on a socket of the test's, against a peer of the test's playing the server:
// the test feeds the connection's datagrams to it and steps it, as the client's threads would.
class UdpConnectionTest : public ::testing::Test {
public:
    void SetUp() override {
        socket_ = Host::Socket::Create(Host::AddressFamily::InterNetwork, Host::SocketType::Dgram);
        socket_->Connect(peer.EndPoint());
        connection = std::make_shared<UDPConnection>(
            socket_, peer.EndPoint(), &pack_, [this](Net::Common::IConnection&) { ++closes; }, TestKeys().publicKey,
            [this](UDPConnection&) { return &handler; }, false, 224);
    }

    // The client's key, read by the peer from the connection's first message.
    Host::Bytes ClientKey() {
        connection->Initialize();
        EXPECT_TRUE(peer.PumpUntil([&] { return !peer.messages.empty(); }));
        std::optional<Host::Bytes> key;
        EXPECT_TRUE(Crypto::Rsa::Decrypt(TestKeys().privateKey, peer.messages.at(0), key));
        return key.value_or(Host::Bytes{});
    }
    // The peer's answer (its key under the client's), with `extra` in the same flush.
    void Answer(const Host::Bytes& clientKey, const Host::Bytes& extra = {}) {
        serverKey = Net::Udp::Common::AesKeyIV::GenKeyIV();
        Net::Common::PooledMemoryStream wrapped;
        Crypto::AesEncryptor(clientKey, clientKey).Encrypt(serverKey, 0, 16, wrapped);
        peer.kcp->Send(wrapped.Data());
        if (!extra.empty()) peer.kcp->Send(extra);
        peer.kcp->Flush();
        peerSend.emplace(serverKey, serverKey);
        peerReceive.emplace(serverKey, serverKey);
    }
    void Key() {
        Answer(ClientKey());
        ASSERT_TRUE(StepUntil([&] { return handler.Events().size() == 2; }));
    }
    // Gives the connection what reached its socket and steps both ends.
    void Step() {
        while (socket_->Poll(std::chrono::milliseconds(0), Host::SelectMode::SelectRead)) {
            Host::Bytes buffer(4096);
            Host::SocketError error;
            const int n = socket_->Receive(buffer, error);
            if (n <= 0) break;
            connection->Receive(buffer, 0, n);
        }
        peer.Pump();
        connection->Update();
    }
    bool StepUntil(const std::function<bool()>& done) {
        return WaitFor([&] {
            Step();
            return done();
        });
    }
    // A frame from the peer with the given index (the peer's keystream runs on).
    Host::Bytes Frame(const std::string& text, int index) {
        Net::Common::PooledMemoryStream out;
        Net::Common::CPack([] {
            return 2u;
        }).Encode(Text(text), out, 0, static_cast<int>(text.size()), &*peerSend, index, 224);
        return out.ToArray();
    }
    // The payload of the peer's next message from the connection.
    std::string NextPacket(int index) {
        const std::size_t before = peer.messages.size();
        // Handed to the protocol, it leaves with the connection's next update.
        EXPECT_TRUE(StepUntil([&] { return peer.messages.size() > before; }));
        const Host::Bytes& m = peer.messages.at(before);
        Net::Common::PooledMemoryStream out;
        pack_.Decode(m, out, 4, static_cast<int>(m.size()) - 4, &*peerReceive, index);
        return std::string(out.Data().begin(), out.Data().end());
    }

    KcpPeer peer;
    RecordingHandler handler;
    std::shared_ptr<UDPConnection> connection;
    std::atomic<int> closes{0};
    Host::Bytes serverKey;
    std::optional<Crypto::AesEncryptor> peerSend;
    std::optional<Crypto::AesDecryptor> peerReceive;

private:
    Net::Common::CPack pack_;
    std::shared_ptr<Host::Socket> socket_;
};

TEST_F(UdpConnectionTest, TheKeyLeavesAtOnceTheAnswerKeysBothWaysAndASplitFrameArrivesWithItsSecondHalf) {
    connection->Initialize();
    // No update has run: the wrapped key is one segment of its own, written by Initialize.
    ASSERT_TRUE(peer.PumpUntil([&] { return !peer.datagrams.empty(); }));
    const auto pushes = Pushes(peer.datagrams.at(0));
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].second.size(), 256u);
    std::optional<Host::Bytes> clientKey;
    ASSERT_TRUE(Crypto::Rsa::Decrypt(TestKeys().privateKey, pushes[0].second, clientKey));
    ASSERT_EQ(clientKey->size(), 16u);

    Answer(*clientKey);
    ASSERT_TRUE(StepUntil([&] { return handler.Events().size() == 2; }));
    EXPECT_EQ(handler.Events(), (std::vector<std::string>{"Initialize", "Connected"}));
    EXPECT_TRUE(connection->Keyed());

    const Host::Bytes frame = Frame("hello", 0);
    peer.SendMessage(std::span(frame).first(6));
    for (int i = 0; i < 20; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(handler.ReceivedCount(), 0u);
    peer.SendMessage(std::span(frame).subspan(6));
    ASSERT_TRUE(StepUntil([&] { return handler.ReceivedCount() == 1; }));
    EXPECT_EQ(handler.Received()[0], "hello");

    connection->Send(Text("pong"), 0, 4);
    EXPECT_EQ(NextPacket(0), "pong");
}

TEST_F(UdpConnectionTest, FortySendsLeaveThirtyTwoSegmentsAtOnceAgainstTheWindow) {
    Key();
    peer.Pump();
    peer.datagrams.clear();
    for (int i = 0; i < 40; ++i) connection->Send(Text("m"), 0, 1);
    std::set<std::uint32_t> sent;
    const auto count = [&] {
        for (const auto& d : peer.datagrams)
            for (const auto& [sn, payload] : Pushes(d)) sent.insert(sn);
        peer.datagrams.clear();
        return sent.size();
    };
    ASSERT_TRUE(WaitFor([&] {
        peer.Pump(std::chrono::milliseconds(5));
        return count() >= 32;
    }));
    // The rest waits for the peer's acknowledgements, which only an update reads.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    peer.Pump();
    EXPECT_EQ(count(), 32u);
}

TEST_F(UdpConnectionTest, APacketOfTheLargestMessageArrivesWholeAndOneByteMoreIsNotSentButLogged) {
    Key();
    Host::Testing::LogCapture log;
    // 255 fragments, seven times the receive window.
    std::string largest(static_cast<std::size_t>(connection->MaxPayloadSize()), 'x');
    for (std::size_t i = 0; i < largest.size(); ++i) largest[i] = static_cast<char>('a' + (i * 7919 + i / 13) % 26);
    const Host::Bytes tooBig(largest.size() + 1, 7);
    EXPECT_NO_THROW(connection->Send(tooBig, 0, static_cast<int>(tooBig.size())));
    EXPECT_TRUE(
        log.Contains(Host::Format("A packet of {0} bytes is larger than the {1} bytes one message carries; not sent",
                                  tooBig.size(), largest.size()),
                     Host::LogType::Error));
    // Index and keystream stayed in step: the next packets read as the first and the second.
    connection->Send(Text(largest), 0, static_cast<int>(largest.size()));
    EXPECT_EQ(NextPacket(0), largest);
    connection->Send(Text("after"), 0, 5);
    EXPECT_EQ(NextPacket(1), "after");
    EXPECT_EQ(closes, 0);
}

TEST_F(UdpConnectionTest, SendsBeyondAFullWindowQueueUntilAPeerThatNeverAcknowledgesLeavesTooManyThenItCloses) {
    Key();
    Host::Testing::LogCapture log;
    // The peer reads nothing from here on: every send is taken and none throws.
    int sent = 0;
    while (closes == 0 && sent <= UDPConnection::MaxWaitSnd) {
        EXPECT_NO_THROW(connection->Send(Text("m"), 0, 1));
        ++sent;
    }
    EXPECT_EQ(sent, UDPConnection::MaxWaitSnd + 1);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(log.Contains(Host::Format("{0}: {1} segments wait for the peer; connection closed", connection->Key(),
                                          UDPConnection::MaxWaitSnd),
                             Host::LogType::Error));
    // Closed: dropped.
    connection->Send(Text("late"), 0, 4);
    EXPECT_EQ(closes, 1);
}

TEST_F(UdpConnectionTest, ASegmentNumberedAsTheFirstOfAMessageLargerThanTheWindowIsDroppedAndThePacketsAfterItArrive) {
    Key();
    // The peer's next message goes out as one segment claiming 40 more fragments after it, more
    // than the receive window of 32 holds.
    peer.tamper = [](Host::Bytes& d) {
        if (d.size() > 24 && d[4] == Net::Udp::Common::Kcp::CMD_PUSH) d[5] = 40;
    };
    peer.SendMessage(Host::Bytes{0xEE});
    peer.tamper = nullptr;
    for (int i = 0; i < 3; ++i) {
        const Host::Bytes frame = Frame("after " + std::to_string(i), i);
        peer.SendMessage(frame);
    }
    ASSERT_TRUE(StepUntil([&] { return handler.ReceivedCount() == 3; }));
    EXPECT_EQ(handler.Received(), (std::vector<std::string>{"after 0", "after 1", "after 2"}));
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(connection->RecvIdx(), 3);
}

struct FailureCase {
    const char* name;
    bool keyFirst;
    // What the peer sends (after the exchange when keyFirst).
    void (*send)(UdpConnectionTest& t, const Host::Bytes& clientKey);
    const char* logged;
};

const FailureCase kFailures[] = {
    // The server's first packet in the same update as its answer: both lie in one buffer.
    {"packet with the answer", false,
     [](UdpConnectionTest& t, const Host::Bytes& key) {
         t.peerSend.emplace(key, key);
         t.Answer(key, t.Frame("early", 0));
     },
     "Aes Key IV len error 30"},
    {"answer of 20 bytes", false,
     [](UdpConnectionTest& t, const Host::Bytes&) { t.peer.SendMessage(Host::Bytes(20, 1)); },
     "Aes Key IV len error 20"},
    {"wrong packet index", true, [](UdpConnectionTest& t, const Host::Bytes&) { t.peer.SendMessage(t.Frame("x", 5)); },
     "Recv error idx 5"},
    {"negative frame length", true,
     [](UdpConnectionTest& t, const Host::Bytes&) { t.peer.SendMessage(Host::Bytes(9, 0xFF)); },
     "Recv error frame length -1"},
};

class UdpConnectionFailure : public UdpConnectionTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(UdpConnectionFailure, ClosesTheConnectionOnceWithItsMessage) {
    const FailureCase& c = GetParam();
    Host::Testing::LogCapture log;
    Host::Bytes clientKey;
    if (c.keyFirst)
        Key();
    else
        clientKey = ClientKey();
    c.send(*this, clientKey);
    ASSERT_TRUE(StepUntil([&] { return closes > 0; }));
    EXPECT_TRUE(log.Contains(c.logged, Host::LogType::Error)) << c.logged;
    EXPECT_EQ(connection->RecvIdx(), 0);
    EXPECT_EQ(handler.ReceivedCount(), 0u);
    EXPECT_EQ(handler.Events().size(), c.keyFirst ? 2u : 0u);
    connection->Close();
    EXPECT_EQ(closes, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, UdpConnectionFailure, ::testing::ValuesIn(kFailures), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

}  // namespace
