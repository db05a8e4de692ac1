// The game-server layer's test fixture: a stepped host with the framework logger on, both message
// catalogues registered, and helpers to queue received messages and to step until network work
// is done (bounded at 30 s of real time: tests run in parallel under the sanitizers).
#pragma once

#include <google/protobuf/message.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/Net/GameServer.h"
#include "core/Runtime/Net/MessageMgr.h"
#include "core/Runtime/Net/MsgRegistry.h"
#include "core/Runtime/Net/NetConnector.h"
#include "core/Runtime/Net/NetMgr.h"
#include "core/Runtime/Net/NetMsgMgr.h"
#include "core/tests/Net/NetTestCatalogue.pb.h"
#include "host/base/Bytes.h"
#include "host/testing/HostFixture.h"
#include "host/testing/gameserver/GameCatalogue.pb.h"
#include "network/Net/Common/MemoryStreamPool.h"

namespace NetLayerTest {

class NetFixture : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        Qor::D::SetEnable(true);
        Qor::MsgRegistry::Register(brask::nettest::abc::descriptor()->file());
        Qor::MsgRegistry::Register(brask::loopback::Hello::descriptor()->file());
    }
    void TearDown() override {
        Qor::GameServer::Connected().RemoveAll(this);
        Qor::GameServer::OnGatewayDisconnect().RemoveAll(this);
        Qor::GameServer::Connecting().RemoveAll(this);
        Qor::GameServer::MessageSendFailed().RemoveAll(this);
        Qor::MessageMgr::MessageSent().RemoveAll(this);
        Qor::MessageMgr::SetEnableMessageLog(false);
        Qor::NetMsgMgr::SetDebugMsg(false);
        Qor::NetMsgMgr::SetMaxQueueCount(Qor::NetMsgMgr::DefaultMaxQueueCount);
        Qor::NetConnector::SetSettings({});
        Qor::D::SetEnable(false);
        HostFixture::TearDown();
    }

    // A pooled stream holding `bytes`.
    static std::shared_ptr<Net::Common::PooledMemoryStream> StreamOf(const Host::Bytes& bytes) {
        auto stream = Net::Common::MemoryStreamPool::Get();
        stream->Write(bytes);
        stream->SetPosition(0);
        return stream;
    }
    // The message bytes (id and body) of `message`.
    static Host::Bytes BytesOf(const google::protobuf::Message& message) {
        Net::Common::PooledStreamScope stream;
        Qor::MessageMgr::MsgToStream(message, *stream);
        return stream->ToArray();
    }
    // Queues `message` as the connector would once unwrapped.
    static void Receive(const google::protobuf::Message& message) {
        Qor::NetMsgMgr::AddMsg(StreamOf(BytesOf(message)));
    }

    // Steps frames until `done` holds, at most 30 s of real time.
    bool StepTill(const std::function<bool()>& done) { return StepUntil(done, 0.02f); }
};

}  // namespace NetLayerTest
