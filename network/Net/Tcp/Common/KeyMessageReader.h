// Net::Tcp::Common::KeyMessageReader: the part the two readers of the key exchange share: on its own
// receive loop it reads exactly one message (a 4-byte length, then that many bytes), so that any
// bytes behind it stay in the socket for the connection. Any thread; its steps run on the loop.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

#include "host/base/EnumNames.h"
#include "host/base/Threads.h"
#include "host/net/Socket.h"
#include "network/Net/Tcp/Common/IIOCP.h"

namespace Net::Tcp::Common {

// Reading the 4-byte length, then the body.
enum class ReadState { Head = 0, Body = 1 };
HOST_ENUM_NAMES(ReadState, Head, Body);

class KeyMessageReader : public IIOCP, public std::enable_shared_from_this<KeyMessageReader> {
public:

    explicit KeyMessageReader(std::shared_ptr<Host::Socket> socket) : m_Socket(std::move(socket)) {}
    // Joins the receive loop unless called on it.
    ~KeyMessageReader() override = default;

    std::shared_ptr<Host::Socket> Socket() const override;
    void IOCPInitialize(Net::Common::SocketAsyncEventArgs& args) override;
    bool IOCPReceived(int count, Net::Common::SocketAsyncEventArgs& args) override;
    // Ends the loop and waits for it (the owner's thread), unless called on it.
    void Stop();
    // Closes the socket under way: the loop ends at its next pass, without the reader's close.
    void Abort();
    // The loop has ended.
    bool Finished() const { return !m_Thread.IsAlive(); }

protected:
    // Starts the loop; the reader keeps itself alive while it runs.
    void Begin();
    // False refuses the announced length (logged by the reader); the reader then closes.
    virtual bool AcceptLength(std::int64_t length) = 0;
    // The whole body; the loop ends after it.
    virtual void HandleBody(std::span<const std::uint8_t> body) = 0;
    // Takes the socket away (a reader closes it, or hands it to the connection).
    std::shared_ptr<Host::Socket> TakeSocket();

private:
    mutable std::mutex m_SocketLock;
    std::shared_ptr<Host::Socket> m_Socket;
    ReadState m_ReadState = ReadState::Head;
    Host::Thread m_Thread{"IOCPConn"};
};

}  // namespace Net::Tcp::Common
