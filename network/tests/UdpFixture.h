// Shared pieces of the UDP transport tests: a peer of the test's own on a loopback datagram socket
// that speaks the ARQ protocol with the connection's settings, so that a test can see every
// datagram and message and answer as it likes.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "host/net/Socket.h"
#include "network/Net/Udp/Common/Kcp.h"
#include "network/Net/Udp/Common/UDPConnection.h"
#include "network/tests/TcpFixture.h"

namespace NetTest {

class KcpPeer {
public:
    // Bound to a loopback port of its own (or `port`); talks to `remote` once set (or to the
    // sender of its first datagram).
    explicit KcpPeer(int port = 0) {
        socket = Host::Socket::Create(Host::AddressFamily::InterNetwork, Host::SocketType::Dgram);
        socket->Bind({Host::IpAddress::Loopback(), port});
        NewKcp();
    }
    // A fresh protocol instance, as a peer that starts over.
    void NewKcp() {
        kcp = std::make_unique<Net::Udp::Common::Kcp>(Net::Udp::Common::UDPConnection::Conv,
                                                      [this](std::span<const std::uint8_t> d) { SendRaw(d); });
        kcp->NoDelay(false, 30, 2, true);
        kcp->SetMtu(1400);
        kcp->WndSize(32, 32);
        kcp->Update(Now());
    }
    Host::IpEndPoint EndPoint() const { return socket->LocalEndPoint(); }
    void SendRaw(std::span<const std::uint8_t> datagram) {
        Host::SocketError error;
        if (tamper) {
            Host::Bytes changed(datagram.begin(), datagram.end());
            tamper(changed);
            socket->SendTo(changed, remote, error);
            return;
        }
        socket->SendTo(datagram, remote, error);
    }
    // One message, sent at once.
    void SendMessage(std::span<const std::uint8_t> message) {
        kcp->Send(message);
        kcp->Flush();
    }
    // Reads what has come, feeds the protocol and steps it; returns the datagrams read.
    int Pump(std::chrono::milliseconds wait = std::chrono::milliseconds(0)) {
        int read = 0;
        while (socket->Poll(read == 0 ? wait : std::chrono::milliseconds(0), Host::SelectMode::SelectRead)) {
            Host::Bytes buffer(65536);
            Host::IpEndPoint sender;
            Host::SocketError error;
            const int n = socket->ReceiveFrom(buffer, sender, error);
            if (n < 0) break;
            buffer.resize(static_cast<std::size_t>(n));
            if (remote.port == 0) remote = sender;
            datagrams.push_back(buffer);
            if (n >= Net::Udp::Common::Kcp::OVERHEAD) kcp->Input(buffer);
            ++read;
        }
        kcp->Update(Now());
        Host::Bytes message;
        while (kcp->Recv(message)) messages.push_back(message);
        return read;
    }
    // Pumps until `done` holds (thirty seconds at most).
    bool PumpUntil(const std::function<bool()>& done) {
        return WaitFor([&] {
            Pump(std::chrono::milliseconds(5));
            return done();
        });
    }
    static std::uint32_t Now() {
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    }

    std::shared_ptr<Host::Socket> socket;
    Host::IpEndPoint remote;
    std::unique_ptr<Net::Udp::Common::Kcp> kcp;
    std::vector<Host::Bytes> datagrams;
    std::vector<Host::Bytes> messages;
    // While set, changes each datagram the protocol writes before it leaves.
    std::function<void(Host::Bytes&)> tamper;
};

// The push segments of a datagram: (sn, payload).
inline std::vector<std::pair<std::uint32_t, Host::Bytes>> Pushes(const Host::Bytes& d) {
    std::vector<std::pair<std::uint32_t, Host::Bytes>> out;
    for (std::size_t at = 0; at + 24 <= d.size();) {
        const auto u32 = [&](std::size_t o) {
            return static_cast<std::uint32_t>(d[at + o] | d[at + o + 1] << 8 | d[at + o + 2] << 16 |
                                              d[at + o + 3] << 24);
        };
        const std::uint32_t len = u32(20);
        if (d[at + 4] == Net::Udp::Common::Kcp::CMD_PUSH)
            out.emplace_back(u32(12), Host::Bytes(d.begin() + at + 24, d.begin() + at + 24 + len));
        at += 24 + len;
    }
    return out;
}

}  // namespace NetTest
