// The whole game-server path against the loopback game server, on the stepped loop: connect, a
// request answered through the awaitable wait, a compressed push dispatched, junk and floods from
// the server, and a close by the server reported as a loss.
#include <gtest/gtest.h>

#include "core/Runtime/Net/MsgProcessing.h"
#include "core/tests/Net/NetFixture.h"
#include "host/testing/gameserver/GameServer.h"

namespace NetLayerTest {
namespace {

using brask::loopback::BigPush;
using brask::loopback::Echo;
using brask::loopback::EchoAck;
using brask::loopback::Hello;
using brask::loopback::HelloAck;
using brask::loopback::Push;
using Host::SocketError;
using Qor::GameServer;
using Qor::MessageMgr;
using Qor::MsgProcessing;
using Qor::NetMgr;

// Gives each test a started server and a client connected to it with its keys agreed. The loop
// advances only through StepTill, so callbacks arrive while a test is stepping, and losses
// collects the code of every reported disconnect.
class GameServerEndToEndTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        std::string error;
        ASSERT_TRUE(server.Start(error)) << error;
        // The server creates its key when it starts, so the client can be given it only now, and
        // needs it before connecting.
        Qor::NetConnector::SetSettings({.pubKey = server.PublicKey()});
        NetMgr::Init();
        GameServer::Init();
        MessageMgr::Init();
        GameServer::OnGatewayDisconnect().Add(this,
                                              [this](SocketError code) { losses.push_back(static_cast<int>(code)); });
        // The driver's part: the pump once per fixed step.
        pump = engine().loop().AddHook(Host::LoopPhase::FixedStep, 0, [] { NetMgr::FixedUpdate(); });
        std::vector<int> calls;
        GameServer::Connect("127.0.0.1", server.Port(),
                            [&calls](SocketError code) { calls.push_back(static_cast<int>(code)); });
        ASSERT_TRUE(StepTill([&] { return !calls.empty(); }));
        // The connect callback must come exactly once, with code 0 for success.
        ASSERT_EQ(calls, (std::vector<int>{0}));
        // The client's callback does not show that the server has finished its side. Waiting for
        // the keyed session ensures that a push has a receiver from the first line of a test.
        ASSERT_TRUE(server.WaitForKeyed(1, std::chrono::seconds(30)));
    }
    void TearDown() override {
        // The pump goes first, so that no step can drive the connectors while they are being
        // destroyed.
        engine().loop().RemoveHook(pump);
        MessageMgr::Restart();
        MessageMgr::ClearMsgCaChe();
        NetMgr::DestroyConnectorAll();
        server.Stop();
        NetFixture::TearDown();
    }

    Host::Testing::LoopbackGameServer server;
    Host::PlayerLoop::HookId pump = 0;
    std::vector<int> losses;
};

TEST_F(GameServerEndToEndTest, AHelloIsAnsweredAPushIsDispatchedAndAServerCloseIsALoss) {
    Hello hello;
    hello.set_name("brask");
    // The wait is registered before the request is sent, so the answer cannot arrive without
    // anyone waiting for it.
    auto answer = MsgProcessing::Wait<HelloAck>(hello);
    MessageMgr::Send(hello);
    ASSERT_TRUE(StepTill([&] { return answer.IsCompleted(); }));
    EXPECT_EQ(answer.Result()->greeting(), "hello brask");
    ASSERT_TRUE(server.WaitForReceived(1, std::chrono::seconds(30)));
    EXPECT_EQ(server.ReceivedMessages()[0].name, "Hello");

    // A push over 512 KiB once inflated, sent compressed, reaches its handler whole.
    std::string blob;
    // 600 * 1024 is 614400 bytes, past the 524288 of 512 KiB, and the running number keeps the
    // blocks distinct so that a misplaced part would show in the comparison.
    for (int i = 0; blob.size() < 600 * 1024; ++i) blob += "block " + std::to_string(i) + ";";
    std::string got;
    int owner = 0;
    MessageMgr::RegisterMsg<BigPush>(&owner, [&](const BigPush& push) { got = push.blob(); });
    BigPush big;
    big.set_blob(blob);
    // The result is the number of sessions reached, so 1 means that the push did go out.
    ASSERT_EQ(server.Push(big, true), 1);
    ASSERT_TRUE(StepTill([&] { return !got.empty(); }));
    EXPECT_EQ(got, blob);
    // The inflated message does not fit into 512 KiB, so the connector's buffer must have reached
    // at least 1 MiB.
    EXPECT_GE(GameServer::Connector()->TempBuffSize(), 1048576u);

    server.CloseSessions();
    ASSERT_TRUE(StepTill([&] { return !losses.empty(); }));
    EXPECT_EQ(losses, (std::vector<int>{10101}));
    EXPECT_FALSE(GameServer::IsConnected());
}

TEST_F(GameServerEndToEndTest, JunkFromTheServerIsDroppedAndTheConnectionStays) {
    std::vector<std::uint32_t> echoed;
    int owner = 0;
    MessageMgr::RegisterMsg<EchoAck>(&owner, [&](const EchoAck& ack) { echoed.push_back(ack.seq()); });
    // The first byte is the flag, 0 for plain and 1 for compressed; a plain message then carries a
    // four-byte id. Each payload breaks a different stage of reading it.
    const std::vector<Host::Bytes> junk = {
        {0, 0xEF, 0xBE, 0xAD, 0xDE, 1},  // an unknown id
        {0, 0x01},                       // shorter than an id
        {1, 0x78, 0x9C, 0xFF, 0xFF},     // damaged zlib
        {},                              // no flag byte
    };
    for (const auto& payload : junk) ASSERT_EQ(server.SendPayload(payload), 1);
    ASSERT_EQ(server.SendGarbage(64), 1);
    Echo echo;
    echo.set_seq(42);
    // The echo follows the junk on the same connection, so its answer shows that the bad payloads
    // were passed over without blocking what comes after them.
    MessageMgr::Send(echo);
    ASSERT_TRUE(StepTill([&] { return !echoed.empty(); }));
    EXPECT_EQ(echoed, (std::vector<std::uint32_t>{42}));
    EXPECT_TRUE(GameServer::IsConnected());
    EXPECT_TRUE(losses.empty());
    EXPECT_GE(logs().Count("[MessageMgr] Runtime Error: ", Host::LogType::Error), 2);
    EXPECT_TRUE(logs().Contains("uncompress failed ", Host::LogType::Error));
    EXPECT_TRUE(logs().Contains("[NetConnector] empty payload dropped", Host::LogType::Error));
}

TEST_F(GameServerEndToEndTest, AServerThatFloodsPastTheQueueCapIsDisconnected) {
    // Without the pump nothing drains the received messages, so they pile up to the cap.
    engine().loop().RemoveHook(pump);
    pump = 0;
    Qor::NetMsgMgr::SetMaxQueueCount(20);
    Push push;
    // The loop ends early once the server sees its session gone; 100 pushes are five times the cap
    // of 20.
    for (int i = 0; i < 100 && server.KeyedSessions() == 1; ++i) {
        push.set_seq(static_cast<std::uint32_t>(i));
        server.Push(push);
    }
    // The loss is still reported with the pump removed, so the cut does not depend on messages
    // being handled.
    ASSERT_TRUE(StepTill([&] { return !losses.empty(); }));
    EXPECT_EQ(losses, (std::vector<int>{10101}));
    EXPECT_TRUE(logs().Contains("[NetMsgMgr] received-message queue full at 20 messages", Host::LogType::Error));
}

}  // namespace
}  // namespace NetLayerTest
