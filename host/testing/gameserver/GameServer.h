// Host::Testing::LoopbackGameServer: a game server on 127.0.0.1 for the framework's game-server
// connection, written on plain sockets and OpenSSL so that the two sides check each other: an RSA
// pair made at start, the key exchange, frames of a little-endian length and the AES-128 counter-mode
// ciphertext (one keystream per direction), a flag byte on what it sends (0 plain, 1 zlib) and
// messages of a 32-bit id and a body of its catalogue. Tests script its answers. Any thread; its
// own threads (one to accept, one per session) stop in Stop.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/base/Bytes.h"
#include "host/base/EnumNames.h"

namespace google::protobuf {
class Message;
}

namespace Host::Testing {

// 32-bit hash of a message type's short name (ASCII names: one unit per byte).
std::uint32_t LoopbackMessageId(const std::string& shortName);

struct LoopbackGameServerSettings {
    // 0: an ephemeral port.
    int port = 0;
    int rsaBits = 2048;
    // Longest frame taken from a client; a longer one closes the session.
    std::size_t maxFrame = 1u << 20;
};

class LoopbackGameServer {
public:
    // What a request (Hello, Echo) gets.
    enum class Answer { Ack, Hold, Close, Garbage };
    // One message received, in arrival order.
    struct Received {
        int session = 0;
        std::uint32_t id = 0;
        std::string name;  // short type name, or empty for an id outside the catalogue
        Host::Bytes body;
    };

    explicit LoopbackGameServer(LoopbackGameServerSettings settings = {});
    ~LoopbackGameServer();
    LoopbackGameServer(const LoopbackGameServer&) = delete;
    LoopbackGameServer& operator=(const LoopbackGameServer&) = delete;

    // Makes the key pair and listens; false with `error` when it cannot.
    bool Start(std::string& error);
    void Stop();

    int Port() const { return port_; }
    // The public key in the XML key form the client is given.
    const std::string& PublicKey() const { return publicKey_; }

    void SetAnswer(Answer answer) { answer_ = answer; }
    // Called for every message received and every push sent, one line each, on the server's threads.
    void SetObserver(std::function<void(const std::string& line)> observer);

    // Sends a message to every keyed session; compressed with the flag 1, else plain with 0.
    // Returns the number of sessions it went to.
    int Push(const google::protobuf::Message& message, bool compress = false);
    // A frame whose payload is exactly `payload` (flag byte included), to every keyed session.
    int SendPayload(const Host::Bytes& payload);
    // A frame of `size` random bytes (in the session's keystream, so that it stays in step): junk
    // once the client decrypts it.
    int SendGarbage(std::size_t size);
    // Closes every session from the server's side.
    void CloseSessions();

    // Sessions whose key exchange is done and that are still open.
    int KeyedSessions() const;
    std::vector<Received> ReceivedMessages() const;
    // Waits up to `timeout` until `count` messages have arrived.
    bool WaitForReceived(std::size_t count, std::chrono::milliseconds timeout) const;
    bool WaitForKeyed(int count, std::chrono::milliseconds timeout) const;

private:
    struct Session;
    void AcceptLoop();
    void Serve(const std::shared_ptr<Session>& session);
    bool Exchange(Session& session);
    void OnMessage(Session& session, std::uint32_t id, const std::uint8_t* body, std::size_t size);
    bool SendFrame(Session& session, const Host::Bytes& payload);
    void Observe(const std::string& line);
    std::vector<std::shared_ptr<Session>> Keyed() const;

    LoopbackGameServerSettings settings_;
    std::atomic<Answer> answer_{Answer::Ack};
    void* key_ = nullptr;  // EVP_PKEY
    std::string publicKey_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::vector<std::shared_ptr<Session>> sessions_;
    std::vector<std::thread> threads_;
    std::vector<Received> received_;
    std::function<void(const std::string&)> observer_;
    int nextSession_ = 1;
};
HOST_ENUM_NAMES(LoopbackGameServer::Answer, Ack, Hold, Close, Garbage);

}  // namespace Host::Testing
