// Host::Testing::Services::ChatProxy: the chat proxy on the loopback WebSocket server (wss with a
// TlsIdentity). It takes an upgrade only with a bearer token its check accepts (else 401), tells
// each new connection its login with a jid made of the client and character ids of the address
// (unless told not to, as a proxy that takes the bearer token as the login),
// echoes pings, acknowledges chat messages and answers the chat requests with empty or stored
// records; tests push notifications and announcements, stop the ping answers, drop the sockets or
// refuse every upgrade (503). Any thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/testing/services/WebSocketServer.h"

namespace Host::Testing::Services {

class ChatProxy {
public:
    // The chat domain of the jids it gives.
    static constexpr const char* kDomain = "chat.localhost";

    // `acceptToken` says whether a bearer token may chat; `plain` answers requests that ask for no
    // upgrade (none: they are dropped). The identity must outlive the proxy.
    ChatProxy(const TlsIdentity* tls, std::function<bool(const std::string& token)> acceptToken,
              std::function<Reply(const RecordedRequest&)> plain = nullptr);
    ~ChatProxy();

    // On `port` of 127.0.0.1 (0: an ephemeral one); false when it could not be bound.
    bool Start(int port = 0);
    void Stop();
    int Port() const { return server_->Port(); }
    std::string Url() const { return server_->Url("/vyn/cproxy/ws"); }

    void SetAnswerPings(bool answer) { answerPings_ = answer; }
    // Whether a new connection is told its login (on by default).
    void SetTellLogin(bool tell) { tellLogin_ = tell; }
    void SetRefuseHandshakes(bool refuse) { refuse_ = refuse; }
    void DropConnections() { server_->DropAll(); }
    // A notify stanza carrying this payload (its JSON text) to every open connection.
    void PushNotify(const std::string& payloadJson);
    // A changed-announcement stanza for `room` with this payload as its body.
    void PushAnnouncement(const std::string& room, const std::string& payloadJson);
    // A binary frame of these bytes to every open connection.
    void PushBinary(const std::string& bytes);

    // The texts every connection sent, in order, and the connections' records.
    std::vector<std::string> Received() const;
    std::vector<WebSocketConnectionRecord> Connections() const { return server_->Connections(); }
    bool WaitFor(const std::function<bool(const std::vector<WebSocketConnectionRecord>&)>& done) const {
        return server_->WaitFor(done);
    }

private:
    std::vector<std::string> Answer(const WebSocketConnectionRecord& request, const std::string& text);

    std::function<bool(const std::string&)> acceptToken_;
    std::unique_ptr<WebSocketServer> server_;
    std::atomic<bool> answerPings_{true};
    std::atomic<bool> tellLogin_{true};
    std::atomic<bool> refuse_{false};
    mutable std::mutex mutex_;
    bool strangerSwitch_ = true;
};

}  // namespace Host::Testing::Services
