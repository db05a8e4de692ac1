// Shared pieces of the transport tests: a key pair made once per run, a recording message handler,
// echoing server handlers kept for the test, loopback socket pairs and waits with a deadline.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/net/Socket.h"
#include "network/Crypto/Rsa.h"
#include "network/Net/Common/IConnection.h"
#include "network/Net/Common/IHandlerMessage.h"
#include "network/Net/Common/IHandlerServer.h"
#include "network/Net/Common/MemoryStreamPool.h"

namespace NetTest {

struct KeyPair {
    std::string privateKey;
    std::string publicKey;
};

inline const KeyPair& TestKeys() {
    static const KeyPair keys = [] {
        KeyPair k;
        Crypto::Rsa::Key(k.privateKey, k.publicKey);
        return k;
    }();
    return keys;
}

// Waits until `done` holds, for at most thirty seconds (a hang fails the test instead of the run).
inline bool WaitFor(const std::function<bool()>& done) {
    // Generous: key exchanges under the sanitizers on a loaded machine take seconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline std::span<const std::uint8_t> Text(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Records the calls and payloads a connection gives its handler; `onConnected` may send.
class RecordingHandler : public Net::Common::IHandlerMessage {
public:
    void HandleInitialize(Net::Common::IConnection& connection) override {
        std::lock_guard lock(mutex);
        this->connection = &connection;
        events.push_back("Initialize");
    }
    void HandleConnected(bool connected) override {
        {
            std::lock_guard lock(mutex);
            events.push_back(connected ? "Connected" : "ConnectFailed");
        }
        if (onConnected) onConnected();
    }
    void Handle(std::shared_ptr<Net::Common::PooledMemoryStream> stream) override {
        const std::string text(stream->Data().begin(), stream->Data().end());
        Net::Common::MemoryStreamPool::Release(stream);
        std::lock_guard lock(mutex);
        received.push_back(text);
        if (onReceived) onReceived(text);
    }
    void HandleDisconnected() override { Add("Disconnected"); }
    void HandleClose() override { Add("Close"); }

    void Add(const std::string& event) {
        std::lock_guard lock(mutex);
        events.push_back(event);
    }
    std::vector<std::string> Events() {
        std::lock_guard lock(mutex);
        return events;
    }
    std::vector<std::string> Received() {
        std::lock_guard lock(mutex);
        return received;
    }
    std::size_t ReceivedCount() {
        std::lock_guard lock(mutex);
        return received.size();
    }

    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::string> received;
    Net::Common::IConnection* connection = nullptr;
    std::function<void()> onConnected;
    // Called under the handler's lock.
    std::function<void(const std::string&)> onReceived;
};

// A server side's handler that echoes what it gets, and may send from HandleConnected.
class EchoHandler : public RecordingHandler {
public:
    explicit EchoHandler(bool sendOnConnect = false) {
        onReceived = [this](const std::string& text) { connection->Send(Text(text), 0, static_cast<int>(text.size())); };
        if (sendOnConnect) onConnected = [this] { connection->Send(Text("welcome"), 0, 7); };
    }
};

// Makes a server's echoing handlers and keeps them, so that their calls can be read after the
// server let them go.
class KeptHandlers {
public:
    Net::Common::HandleConnFunc Keep(bool sendOnConnect = false) {
        return [this, sendOnConnect](const Net::Common::MakeConnection& make,
                                     std::shared_ptr<Net::Common::IHandlerMessage>& handler) {
            auto echo = std::make_shared<EchoHandler>(sendOnConnect);
            {
                std::lock_guard lock(mutex_);
                kept_.push_back(echo);
            }
            handler = echo;
            return make(echo.get());
        };
    }
    std::size_t Count() {
        std::lock_guard lock(mutex_);
        return kept_.size();
    }
    EchoHandler* At(std::size_t i) {
        std::lock_guard lock(mutex_);
        return kept_.at(i).get();
    }

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<EchoHandler>> kept_;
};

struct SocketPair {
    std::shared_ptr<Host::Socket> client;
    std::shared_ptr<Host::Socket> server;
};

inline SocketPair LoopbackPair() {
    auto listener = Host::Socket::Create(Host::AddressFamily::InterNetwork, Host::SocketType::Stream);
    listener->Bind({Host::IpAddress::Loopback(), 0});
    listener->Listen(4);
    auto client = Host::Socket::Create(Host::AddressFamily::InterNetwork, Host::SocketType::Stream);
    client->Connect(listener->LocalEndPoint());
    client->SetNoDelay(true);
    auto server = listener->Accept();
    listener->Close();
    return {client, server};
}

}  // namespace NetTest
