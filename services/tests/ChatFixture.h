// The chat tests: a host on the Android platform kind (the chat library's stand-in records what it
// is sent), the client's log on, timers ticked by hand, an app handler that writes its calls down,
// the chat engine, and stanzas written as the proxy writes them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/loop/SystemTimer.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/StandInScope.h"
#include "platform/android/VynChat.h"
#include "services/Runtime/Chat/GlobalValues.h"
#include "services/Runtime/Chat/WsChatManager.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"
#include "services/tests/ChatRecordingHandler.h"
#include "services/tests/VynLogFixture.h"

namespace Vyn::Testing {

class ChatFixture : public VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        ASSERT_NE(V3SDKManager::Instance(), nullptr);
        VynThreadMgr::Init();
        Host::SystemTimer::SetTickedByHand(true);
        Utils::LogUtil::SetInternalLogEnable(true);
        Chat::GlobalValues::SetExternalChatHandler(std::make_shared<RecordingHandler>(calls));
        manager = Chat::WsChatManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        Chat::GlobalValues::SetExternalChatHandler(nullptr);
        Host::SystemTimer::SetTickedByHand(false);
        VynLogFixture::TearDown();
    }

    // Runs what the Android thread and the main-thread queue hold now.
    void Pump(int times = 1) {
        for (int i = 0; i < times; ++i) {
            Platform::Android::AndroidThread::WaitUntilIdle();
            VynThreadMgr::FixedUpdate();
        }
    }
    // `count` timer ticks, each followed by three pumps (the timer's queued step, what it queues,
    // and what that queues).
    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            Host::SystemTimer::TickByHand();
            Pump(3);
        }
    }

    // The envelopes handed to the library's sendMessage so far.
    static std::vector<nlohmann::json> Sent() {
        std::vector<nlohmann::json> sent;
        for (const std::string& call : Platform::Android::VynChat::Calls())
            if (call.rfind("sendMessage ", 0) == 0) sent.push_back(nlohmann::json::parse(call.substr(12)));
        return sent;
    }
    static std::vector<nlohmann::json> SentOfType(const std::string& type) {
        std::vector<nlohmann::json> out;
        for (auto& envelope : Sent())
            if (envelope.value("type", "") == type) out.push_back(envelope);
        return out;
    }

    // A stanza: `result` is the inner record (written as its JSON text) or none for null.
    static std::string Stanza(const std::string& type, std::optional<std::string> msgId,
                              std::optional<nlohmann::ordered_json> result = std::nullopt, bool success = true,
                              int errCode = 0, std::optional<std::string> errMsg = std::nullopt) {
        nlohmann::ordered_json stanza = {{"game_id", "g1"}, {"type", type}};
        stanza["msg_id"] = msgId ? nlohmann::ordered_json(*msgId) : nullptr;
        stanza["content"] = nullptr;
        stanza["result"] = result ? nlohmann::ordered_json(result->dump()) : nullptr;
        stanza["success"] = success;
        stanza["err_code"] = errCode;
        stanza["err_msg"] = errMsg ? nlohmann::ordered_json(*errMsg) : nullptr;
        return stanza.dump();
    }
    // A chat message record from `from` to `to`.
    static nlohmann::ordered_json Content(const std::string& chatType, const std::string& from, const std::string& to,
                                          std::int64_t dbid = 7) {
        const nlohmann::ordered_json payload = {
            {"payloadTypeInString", "text"},
            {"payloadTypeInEnum", 0},
            {"textPayloadValue", {{"payloadTypeInEnum", 0}, {"content", "hi"}}}};
        return {{"chat_type", chatType}, {"dbid", dbid},   {"message_publish_time", 1700000000000},
                {"tid", 1},              {"sender_jid", from}, {"receiver_jid", to},
                {"body", payload.dump()}};
    }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    Chat::WsChatManager* manager = nullptr;
    std::vector<std::string> calls;
    Platform::Android::StandInScope scope_{Host::PlatformKind::Android};
};

}  // namespace Vyn::Testing
