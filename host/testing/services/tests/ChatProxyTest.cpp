// The loopback chat proxy through the host's WebSocket client: the bearer check, the login it
// tells, the answers to requests, and what tests make it do (stop answering pings, drop sockets).
#include "host/testing/services/ChatProxy.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "host/net/WebSocketClient.h"
#include "host/testing/services/ServiceSet.h"

namespace Host::Testing::Services {
namespace {

using nlohmann::json;

class ChatProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceSetSettings settings;
        settings.signingKey = "loopback-test-key";
        set_ = std::make_unique<ServiceSet>(settings);
        std::string error;
        ASSERT_TRUE(set_->Start(error)) << error;
        set_->SetGatewayAccount("account", {"a1", "bob", {{"c1", "s1", "Ann", "3"}}, "char-token"});
    }

    // A client with this bearer token (none: no header) on the chat endpoint.
    std::unique_ptr<WebSocketClient> Open(const std::string& token) {
        auto client = std::make_unique<WebSocketClient>();
        if (!token.empty()) client->SetRequestHeader("Authorization", "Bearer " + token);
        client->SetExtraCaFile(set_->ChatCaFile());
        client->Connect(set_->Chat().Url() + "?client_id=g1%3A1.0&character_id=c1");
        return client;
    }
    static void Send(WebSocketClient& client, const json& stanza) {
        const std::string text = stanza.dump();
        client.Send(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                    WebSocketMessageType::Text, true);
    }
    static json Next(WebSocketClient& client) {
        std::vector<std::uint8_t> buffer(1 << 16);
        std::string text;
        for (;;) {
            const auto got = client.Receive(buffer);
            if (got.type == WebSocketMessageType::Close) return nullptr;
            text.append(reinterpret_cast<const char*>(buffer.data()), got.count);
            if (got.endOfMessage) return json::parse(text);
        }
    }
    static json Result(const json& stanza) { return json::parse(stanza.at("result").get<std::string>()); }

    std::unique_ptr<ServiceSet> set_;
};

TEST_F(ChatProxyTest, ACharacterTokenLogsInAndRequestsAreAnswered) {
    EXPECT_THROW(Open(""), WebSocketError);
    EXPECT_THROW(Open("someone-else"), WebSocketError);
    auto client = Open("char-token");
    const json login = Next(*client);
    EXPECT_EQ(login["type"], "login");
    EXPECT_EQ(Result(login)["jid"], "gateway2|g1:1.0|c1@chat.localhost/loopback");

    struct Case {
        json request;
        std::string type;
        json result;  // null: none
    };
    const std::vector<Case> cases = {
        {{{"type", "ping"}, {"msg_id", "p1"}, {"content", ""}}, "ping", nullptr},
        {{{"type", "chat"}, {"msg_id", "m1"}, {"content", "{}"}}, "chat_ack", nullptr},
        {{{"type", "presence"}, {"msg_id", "r1"}, {"content", R"({"muc_jid":"room@muc"})"}}, "presence",
         {{"muc_jid", "room@muc"}, {"affiliation", "member"}}},
        {{{"type", "set_receive_stranger_chat_message_switch"},
          {"msg_id", "s1"},
          {"content", R"({"switch_name":"receive_stranger_chat_message","switch_value":false})"}},
         "set_receive_stranger_chat_message_switch", nullptr},
        {{{"type", "get_receive_stranger_chat_message_switch"}, {"msg_id", "s2"}, {"content", "{}"}},
         "get_receive_stranger_chat_message_switch", {{"receive_stranger_chat_message", false}}},
        {{{"type", "get_black_list"}, {"msg_id", "b1"}, {"content", ""}}, "get_black_list",
         {{"black_list", json::array()}}},
    };
    for (const auto& c : cases) {
        Send(*client, c.request);
        const json reply = Next(*client);
        EXPECT_EQ(reply["type"], c.type);
        EXPECT_EQ(reply["msg_id"], c.request["msg_id"]);
        EXPECT_EQ(reply["success"], true);
        if (c.result.is_null())
            EXPECT_TRUE(reply["result"].is_null()) << c.type;
        else
            EXPECT_EQ(Result(reply), c.result) << c.type;
    }
    set_->Chat().PushNotify(R"({"payloadTypeInEnum":5})");
    const json notify = Next(*client);
    EXPECT_EQ(notify["type"], "notify");
    EXPECT_EQ(Result(notify)["body"], R"({"payloadTypeInEnum":5})");
}

TEST_F(ChatProxyTest, PingsGoUnansweredSocketsDropAndHandshakesAreRefusedOnCommand) {
    auto client = Open("char-token");
    Next(*client);
    set_->Chat().SetAnswerPings(false);
    Send(*client, {{"type", "ping"}, {"msg_id", "p1"}, {"content", ""}});
    Send(*client, {{"type", "chat"}, {"msg_id", "m1"}, {"content", "{}"}});
    EXPECT_EQ(Next(*client)["type"], "chat_ack") << "the ping got no answer";
    set_->Chat().DropConnections();
    std::vector<std::uint8_t> buffer(64);
    EXPECT_THROW(client->Receive(buffer), WebSocketError);
    set_->Chat().SetRefuseHandshakes(true);
    EXPECT_THROW(Open("char-token"), WebSocketError);
    EXPECT_EQ(set_->Chat().Connections().back().open, false);
}

}  // namespace
}  // namespace Host::Testing::Services
