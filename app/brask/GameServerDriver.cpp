/*
 * Brings up the network layer, connects, and exchanges one greeting with the game server. Start
 * does the set-up and returns without the connection's result, which comes to OnConnected. That
 * sends the hello, and the answer is logged in the callback registered there.
 */
#include "app/brask/GameServerDriver.h"

#include "core/Runtime/Net/GameServer.h"
#include "core/Runtime/Net/MessageMgr.h"
#include "core/Runtime/Net/MsgProcessing.h"
#include "core/Runtime/Net/MsgRegistry.h"
#include "core/Runtime/Net/NetConnector.h"
#include "core/Runtime/Net/NetMgr.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/testing/gameserver/GameCatalogue.pb.h"

namespace Brask::App {

namespace {
// The request object the answer is paired with, for the whole run.
brask::loopback::Hello& HelloRequest() {
    // Static because the answer comes after OnConnected has returned; a local request would be
    // gone by then.
    static brask::loopback::Hello hello;
    return hello;
}

void OnConnected(Host::SocketError code) {
    // A failed connection ends here: no hello is sent and this code does not try again.
    if (code != Host::SocketError::Success) {
        Host::Log::Warning(Host::Format("Game server: connection failed ({0})", Host::SocketErrorName(code)));
        return;
    }
    brask::loopback::Hello& hello = HelloRequest();
    hello.set_name("brask");
    // The wait is registered before the send, so no answer can come in ahead of its handler.
    Qor::MsgProcessing::Wait<brask::loopback::HelloAck>(hello, [](const brask::loopback::HelloAck& ack) {
        Host::Log::Info(Host::Format("Game server: {0} (session {1})", ack.greeting(), ack.session()));
    });
    Qor::MessageMgr::Send(hello);
    Host::Log::Info("Game server: hello sent");
}
}  // namespace

void GameServerDriver::Start(Host::Engine& engine, const Host::Testing::GameServerFile& server) {
    Qor::NetConnector::SetSettings({.pubKey = server.publicKey});
    Qor::MsgRegistry::Register(brask::loopback::Hello::descriptor()->file());
    Qor::NetMgr::Init();
    Qor::GameServer::Init();
    Qor::MessageMgr::Init();
    // Received messages are pumped from here, so without this hook the hello's answer would not be
    // handled.
    engine.loop().AddHook(Host::LoopPhase::FixedStep, Host::HookOrder::FixedQueues, [] { Qor::NetMgr::FixedUpdate(); });
    // Subscribed before Connect, so that an early disconnect is logged too.
    Qor::GameServer::OnGatewayDisconnect().Add([](Host::SocketError code) {
        Host::Log::Info(Host::Format("Game server: disconnected ({0})", Host::SocketErrorName(code)));
    });
    Host::Log::Info(Host::Format("Game server: connecting to {0}:{1}", server.address, server.port));
    Qor::GameServer::Connect(server.address, server.port, &OnConnected);
}

}  // namespace Brask::App
