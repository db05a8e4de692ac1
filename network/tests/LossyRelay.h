// A datagram relay on loopback that loses a share of what it carries: a client talks to the
// relay's port, the relay talks to the server, and each datagram either way is dropped by a seeded
// draw. The lossy link of the UDP tests and benchmarks over real sockets; one thread each way.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "host/net/Socket.h"

namespace NetTest {

class LossyRelay {
public:
    // Carries datagrams between whoever writes to Port() first and `server`, losing `loss` (0 to 1)
    // of them in each direction. The draws of each direction are their own (seeded `seed` towards
    // the server, `seed + 1` back), so that which of a direction's datagrams are lost is the same
    // in every run.
    LossyRelay(const Host::IpEndPoint& server, double loss, std::uint32_t seed)
        : server_(server), loss_(loss), randomToServer_(seed), randomToClient_(seed + 1) {
        front_ = Host::Socket::Create(Host::AddressFamily::InterNetwork, Host::SocketType::Dgram);
        front_->Bind({Host::IpAddress::Loopback(), 0});
        back_ = Host::Socket::Create(Host::AddressFamily::InterNetwork, Host::SocketType::Dgram);
        back_->Bind({Host::IpAddress::Loopback(), 0});
        toServer_ = std::thread([this] { Carry(*front_, true); });
        toClient_ = std::thread([this] { Carry(*back_, false); });
    }
    ~LossyRelay() {
        running_ = false;
        toServer_.join();
        toClient_.join();
        front_->Close();
        back_->Close();
    }
    LossyRelay(const LossyRelay&) = delete;
    LossyRelay& operator=(const LossyRelay&) = delete;

    int Port() const { return front_->LocalEndPoint().port; }

    std::atomic<long> carried{0};
    std::atomic<long> droppedToServer{0};
    std::atomic<long> droppedToClient{0};

private:
    void Carry(Host::Socket& from, bool toServer) {
        std::mt19937& random = toServer ? randomToServer_ : randomToClient_;
        Host::Bytes buffer(65536);
        while (running_) {
            if (!from.Poll(std::chrono::milliseconds(5), Host::SelectMode::SelectRead)) continue;
            Host::IpEndPoint sender;
            Host::SocketError error;
            const int n = from.ReceiveFrom(buffer, sender, error);
            if (n < 0) continue;
            Host::IpEndPoint to;
            {
                std::lock_guard lock(clientLock_);
                if (toServer && client_.port == 0) client_ = sender;
                to = toServer ? server_ : client_;
            }
            if (to.port == 0) continue;
            if (std::uniform_real_distribution<>(0, 1)(random) < loss_) {
                ++(toServer ? droppedToServer : droppedToClient);
                continue;
            }
            ++carried;
            (toServer ? *back_ : *front_).SendTo(std::span(buffer.data(), static_cast<std::size_t>(n)), to, error);
        }
    }

    const Host::IpEndPoint server_;
    const double loss_;
    std::mt19937 randomToServer_;  // of the thread carrying towards the server only
    std::mt19937 randomToClient_;
    std::mutex clientLock_;
    Host::IpEndPoint client_;
    std::shared_ptr<Host::Socket> front_;
    std::shared_ptr<Host::Socket> back_;
    std::atomic<bool> running_{true};
    std::thread toServer_;
    std::thread toClient_;
};

}  // namespace NetTest
