// The game-server connector: the frame codec, the unwrapping of received payloads (flag byte,
// inflate, the scratch buffer, the caps) and, against the loopback game server on the stepped
// loop, the connection outcomes and events of the facade.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <optional>

#include "core/Runtime/Net/QorPack.h"
#include "core/tests/Net/NetFixture.h"
#include "host/base/Guid.h"
#include "host/net/NetworkSystem.h"
#include "host/testing/gameserver/GameServer.h"
#include "network/Crypto/AesDecryptor.h"
#include "network/Crypto/AesEncryptor.h"

namespace NetLayerTest {
namespace {

using Host::SocketError;
using Qor::GameServer;
using Qor::NetConnector;
using Qor::NetMsgMgr;

// Builds a compressed payload as the connector expects it: a flag byte of 1, then the zlib stream.
Host::Bytes Deflated(const Host::Bytes& plain) {
    // compressBound gives the largest size the result can have. compress2 then overwrites `size`
    // with the real one, and the buffer is cut to that plus the flag byte.
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    Host::Bytes out(1 + size);
    out[0] = 1;
    compress2(out.data() + 1, &size, plain.data(), static_cast<uLong>(plain.size()), Z_BEST_SPEED);
    out.resize(1 + size);
    return out;
}

class NetConnectorTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // Takes each queued message as raw bytes before any parsing. The copy is made first,
        // because the stream goes back to the pool on the next line.
        NetMsgMgr::AddListener("record", [this](const NetMsgMgr::Stream& stream) {
            queued.push_back(stream->ToArray());
            Net::Common::MemoryStreamPool::Release(stream);
        });
    }
    void TearDown() override {
        NetMsgMgr::RemoveListener("record");
        NetFixture::TearDown();
    }
    // What Handle queues for `payload`, or none when it drops it.
    std::optional<Host::Bytes> Unwrap(NetConnector& connector, const Host::Bytes& payload) {
        queued.clear();
        connector.Handle(StreamOf(payload));
        NetMsgMgr::FixedUpdate();
        if (queued.empty()) return std::nullopt;
        return queued.front();
    }
    std::vector<Host::Bytes> queued;
};

TEST_F(NetConnectorTest, TheCodecIsALittleEndianLengthAndTheCiphertext) {
    const Host::Bytes key(16, 7);
    Crypto::AesEncryptor encryptor(key, key);
    Crypto::AesDecryptor decryptor(key, key);
    Qor::QorPack pack;
    Net::Common::PooledStreamScope frame, payload;
    const Host::Bytes message = {9, 8, 7, 6, 5};
    // Encodes three bytes from index 1 of the message, that is 8, 7, 6.
    pack.Encode(message, *frame, 1, 3, &encryptor, 5, 0xE0);
    // Four bytes of length plus three of ciphertext: the cipher adds no padding, so the length
    // field equals the plain size.
    ASSERT_EQ(frame->Length(), 7u);
    EXPECT_EQ(Host::Bytes(frame->Data().begin(), frame->Data().begin() + 4), (Host::Bytes{3, 0, 0, 0}));
    // Starts at offset 4, behind the length, and reads the three bytes that the length announces.
    pack.Decode(frame->Data(), *payload, 4, 3, &decryptor, 0);
    EXPECT_EQ(payload->ToArray(), (Host::Bytes{8, 7, 6}));
}

TEST_F(NetConnectorTest, PayloadsAreUnwrappedByTheirFlagByte) {
    auto connector = NetConnector::Create("unwrap");
    Host::Bytes damaged = Deflated(Host::Bytes(100, 'x'));
    // Flips some bits in the middle of the stream, so the size stays right and only the content is
    // wrong.
    damaged[damaged.size() / 2] ^= 0x5A;
    Host::Bytes truncated = Deflated(Host::Bytes(1000, 'y'));
    // A zlib stream ends with a four-byte checksum, so cutting six bytes also removes the end of
    // the compressed data itself.
    truncated.resize(truncated.size() - 6);
    struct Case {
        const char* name;
        Host::Bytes payload;
        std::optional<Host::Bytes> message;
        // Null when the case is expected to succeed; no log is checked then.
        const char* error;
    };
    // Flag 0 is stripped and flag 1 inflated, but another value is treated as part of the message:
    // {2, 5, 6} arrives whole. A lone 0 gives an empty message, while no bytes at all is an error.
    const std::vector<Case> cases = {
        {"plain", {0, 1, 2}, Host::Bytes{1, 2}, nullptr},
        {"plain, empty", {0}, Host::Bytes{}, nullptr},
        {"other flag", {2, 5, 6}, Host::Bytes{2, 5, 6}, nullptr},
        {"compressed", Deflated({'h', 'e', 'l', 'l', 'o'}), Host::Bytes{'h', 'e', 'l', 'l', 'o'}, nullptr},
        {"damaged zlib", damaged, std::nullopt, "uncompress failed "},
        {"truncated zlib", truncated, std::nullopt, "uncompress failed unexpected end of the zlib stream\n "},
        {"no flag byte", {}, std::nullopt, "[NetConnector] empty payload dropped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, an error logged by an earlier case could satisfy a later one.
        logs().Clear();
        EXPECT_EQ(Unwrap(*connector, c.payload), c.message);
        if (c.error) {
            EXPECT_TRUE(logs().Contains(c.error, Host::LogType::Error));
        }
    }
}

TEST_F(NetConnectorTest, TheScratchBufferDoublesWhenFullAndTheInflateIsCapped) {
    auto connector = NetConnector::Create("grow");
    EXPECT_EQ(connector->TempBuffSize(), 524288u);
    // Exactly the size of the buffer. The message fits, yet the buffer doubles to 1048576, because
    // a full buffer alone does not show that the stream has ended.
    const Host::Bytes exact(524288, 'z');
    EXPECT_EQ(Unwrap(*connector, Deflated(exact)), exact);
    EXPECT_EQ(connector->TempBuffSize(), 1048576u);
    // A short message after a long one yields just its own byte, with nothing left over from the
    // buffer, which keeps its grown size.
    EXPECT_EQ(Unwrap(*connector, Deflated({'a'})), Host::Bytes{'a'});
    EXPECT_EQ(connector->TempBuffSize(), 1048576u);

    NetConnector::SetSettings({.pubKey = {}, .maxInflateSize = 1048576});
    // The cap is inclusive: 1048576 bytes pass, and one byte more is dropped with an error.
    EXPECT_EQ(Unwrap(*connector, Deflated(Host::Bytes(1048576, 'q'))), Host::Bytes(1048576, 'q'));
    EXPECT_EQ(Unwrap(*connector, Deflated(Host::Bytes(1048577, 'q'))), std::nullopt);
    EXPECT_TRUE(logs().Contains("uncompress failed inflated message over 1048576 bytes", Host::LogType::Error));
}

// The connector and the facade against the loopback game server.
class GameServerConnectTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        std::string error;
        // The server is started before the settings are made, as they carry its public key.
        ASSERT_TRUE(server.Start(error)) << error;
        NetConnector::SetSettings({.pubKey = server.PublicKey()});
        Qor::NetMgr::Init();
        // Init runs before the test subscribes, so the facade's own handlers stand ahead of the
        // test's and the order of the recorded events is fixed.
        GameServer::Init();
        GameServer::Connected().Add(this, [this](SocketError code) { events.push_back("Connected " + Name(code)); });
        GameServer::Connecting().Add(this, [this](const std::string& address, int port) {
            events.push_back("Connecting " + address + ":" + std::to_string(port));
        });
        GameServer::OnGatewayDisconnect().Add(this,
                                              [this](SocketError code) { events.push_back("Gateway " + Name(code)); });
        GameServer::Connector()->RegisterDisconnected(
            this, [this](SocketError code) { events.push_back("Disconnected " + Name(code)); });
    }
    void TearDown() override {
        // The connectors go first, while the server and the `events` list that their callbacks
        // write to still exist.
        Qor::NetMgr::DestroyConnectorAll();
        server.Stop();
        NetFixture::TearDown();
    }
    static std::string Name(SocketError code) { return std::to_string(static_cast<int>(code)); }
    // Starts a connect whose outcomes go to `calls`.
    void StartConnect(int port, std::vector<int>& calls) {
        // The callback keeps a reference to `calls`, so the vector has to live as long as an
        // outcome can still arrive.
        GameServer::Connect("127.0.0.1", port, [&calls](SocketError code) { calls.push_back(static_cast<int>(code)); });
    }
    bool Has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }

    Host::Testing::LoopbackGameServer server;
    std::vector<std::string> events;
};

TEST_F(GameServerConnectTest, AConnectReportsAtALaterStepWithANewConnectionId) {
    std::vector<int> calls;
    EXPECT_TRUE(GameServer::ConnectionID().empty());
    StartConnect(server.Port(), calls);
    // (The exchange may be over already on the network threads.)
    EXPECT_TRUE(GameServer::IsConnecting() || GameServer::IsConnected());
    // Recorded inside Connect itself, before any step; only the outcome waits for the loop.
    EXPECT_EQ(events, (std::vector<std::string>{"Connecting 127.0.0.1:" + std::to_string(server.Port())}));
    ASSERT_TRUE(StepTill([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, (std::vector<int>{0}));
    EXPECT_TRUE(GameServer::IsConnected());
    EXPECT_FALSE(GameServer::IsConnecting());
    EXPECT_TRUE(Has("Connected 0"));
    EXPECT_TRUE(logs().Contains("Server Connected: 127.0.0.1:" + std::to_string(server.Port())));
    EXPECT_TRUE(logs().Contains("Connecting Server: 127.0.0.1:" + std::to_string(server.Port())));
    const std::string id = GameServer::ConnectionID();
    // 36 characters are the 32 hexadecimal digits of a GUID and its four hyphens. The next check
    // asks for lower case.
    ASSERT_EQ(id.size(), 36u);
    EXPECT_TRUE(std::none_of(id.begin(), id.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; }));
    EXPECT_EQ(NetConnector::LastConnectAddress(), "127.0.0.1");

    // Disconnecting: at once for the state, at the next step for the events.
    events.clear();
    GameServer::Disconnect();
    EXPECT_FALSE(GameServer::IsConnected());
    // The disconnect must not call subscribers from inside Disconnect; they hear of it in the step
    // that follows.
    EXPECT_TRUE(events.empty());
    Step();
    // The facade subscribed to the connector before the test did.
    EXPECT_EQ(events, (std::vector<std::string>{"Gateway 10101", "Disconnected 10101"}));
    EXPECT_TRUE(logs().Contains("Server disconnected: Disconnecting", Host::LogType::Error));
    EXPECT_TRUE(logs().Contains("[NetConnector] HandleDisconnected"));
}

TEST_F(GameServerConnectTest, AnAddressThatDoesNotResolveFailsBeforeConnecting) {
    // Replaces name resolution with one that finds no address, so the outcome does not depend on
    // the machine's network.
    Host::NetworkOverride none({.resolve = [](std::string_view) { return std::vector<Host::IpAddress>{}; }});
    std::vector<int> calls;
    GameServer::Connect("nowhere.test", 1, [&calls](SocketError code) { calls.push_back(static_cast<int>(code)); });
    // No step is taken here: the failure is reported inside Connect.
    EXPECT_EQ(calls, (std::vector<int>{10057}));
    // Since resolving fails within the call, the outcome is recorded ahead of the "Connecting"
    // event. A connection id has been given out all the same.
    EXPECT_EQ(events, (std::vector<std::string>{"Connected 10057", "Connecting nowhere.test:1"}));
    EXPECT_EQ(GameServer::ConnectionID().size(), 36u);
    EXPECT_FALSE(GameServer::IsConnecting());
    EXPECT_TRUE(
        logs().Contains("发起服务器连接失败, Exception: Unknown address: nowhere.test", Host::LogType::Warning));
}

TEST_F(GameServerConnectTest, ARefusingPortAndARefusedKeyGiveNotConnectedAtALaterStep) {
    int closedPort = 0;
    {
        // Started only to obtain a port number. The server is gone at the end of the block, and a
        // connect to that port is then refused.
        Host::Testing::LoopbackGameServer gone({.rsaBits = 1024});
        std::string error;
        ASSERT_TRUE(gone.Start(error));
        closedPort = gone.Port();
    }
    std::vector<int> calls;
    StartConnect(closedPort, calls);
    // Unlike an unknown address, a refused port is never answered inside the call.
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(StepTill([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, (std::vector<int>{10057}));
    EXPECT_TRUE(logs().Contains("Failed to connect server: 127.0.0.1:" + std::to_string(closedPort)));

    // A key the server cannot unwrap: the exchange fails, and that is a failed connect too.
    Host::Testing::LoopbackGameServer other;
    std::string error;
    ASSERT_TRUE(other.Start(error)) << error;
    NetConnector::SetSettings({.pubKey = other.PublicKey()});
    // The earlier outcome must go, or the wait below would end at once on the old entry.
    calls.clear();
    StartConnect(server.Port(), calls);
    ASSERT_TRUE(StepTill([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, (std::vector<int>{10057}));
    EXPECT_FALSE(GameServer::IsConnected());
}

TEST_F(GameServerConnectTest, ConnectingAgainReportsTheLossFirstAndOnlyTheLatestCallback) {
    std::vector<int> first, second;
    StartConnect(server.Port(), first);
    ASSERT_TRUE(StepTill([&] { return !first.empty(); }));
    events.clear();
    // Connects while the first connection is still up, without a Disconnect in between.
    StartConnect(server.Port(), second);
    ASSERT_TRUE(StepTill([&] { return !second.empty(); }));
    // The loss of the first connection is reported through the events and not through its connect
    // callback, which keeps its single 0.
    EXPECT_EQ(first, (std::vector<int>{0}));
    EXPECT_EQ(second, (std::vector<int>{0}));
    // Stops the test here if events are missing, since the comparison below reads the first four.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 4),
              (std::vector<std::string>{"Connecting 127.0.0.1:" + std::to_string(server.Port()), "Gateway 10101",
                                        "Disconnected 10101", "Connected 0"}));
}

TEST_F(GameServerConnectTest, SendingWhileDisconnectedFailsOnce) {
    int failed = 0;
    GameServer::MessageSendFailed().Add(this, [&](const google::protobuf::Message&) { ++failed; });
    brask::nettest::Note note;
    const Host::Bytes bytes = {1, 2, 3};
    // The message goes along with its encoded bytes, and the failure event is raised with a
    // message, once, inside this call.
    GameServer::Send(bytes, 3, note);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(logs().Count("Failed to send message: server not connected.", Host::LogType::Error), 1);
}

}  // namespace
}  // namespace NetLayerTest
