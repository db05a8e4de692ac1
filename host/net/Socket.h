// Host::Socket: a TCP or UDP socket of the device's network stack, as the connection package drives
// it: blocking or non-blocking receives with a readability poll, whole-piece writes, shutdown and
// close that ignore errors, asynchronous connect and accept that complete on host threads of the
// socket's own, and datagram connect, send, receive, send-to and receive-from. Any thread; Close
// may race every other call (the descriptor is given back only when the last owner drops it).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/base/Threads.h"
#include "host/net/IpAddress.h"
#include "host/net/SocketError.h"

namespace Host {

enum class SocketType { Stream, Dgram };
HOST_ENUM_NAMES(SocketType, Stream, Dgram);
enum class SocketShutdown { Receive, Send, Both };
HOST_ENUM_NAMES(SocketShutdown, Receive, Send, Both);
enum class SelectMode { SelectRead, SelectWrite, SelectError };
HOST_ENUM_NAMES(SelectMode, SelectRead, SelectWrite, SelectError);

class Socket : public std::enable_shared_from_this<Socket> {
public:
    // The result of an asynchronous connect: Success once connected.
    using ConnectCallback = std::function<void(SocketError error)>;
    // One accepted socket, or none with the error (OperationAborted once the listener closed).
    using AcceptCallback = std::function<void(std::shared_ptr<Socket> accepted, SocketError error)>;

    // A new blocking socket; throws SocketException when the system refuses one.
    static std::shared_ptr<Socket> Create(AddressFamily family, SocketType type);
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    AddressFamily Family() const { return family_; }
    SocketType Type() const { return type_; }
    // Connected by the last connect or accept, and neither shut down nor closed since.
    bool Connected() const { return connected_.load(); }
    bool IsClosed() const { return closed_.load(); }

    // Throw SocketException on failure.
    void SetBlocking(bool blocking);
    void SetNoDelay(bool noDelay);
    void Bind(const IpEndPoint& endPoint);
    void Listen(int backlog);
    void Connect(const IpEndPoint& endPoint);
    // Blocks until a connection comes in.
    std::shared_ptr<Socket> Accept();
    IpEndPoint LocalEndPoint() const;
    IpEndPoint RemoteEndPoint() const;

    // Starts a connect that completes on a host thread named `threadName`; Close aborts it
    // (OperationAborted). One at a time.
    void BeginConnect(const IpEndPoint& endPoint, ConnectCallback callback, std::string threadName = "SocketConnect");
    // Starts one accept that completes on a host thread; Close aborts it.
    void BeginAccept(AcceptCallback callback, std::string threadName = "SocketAccept");

    // Waits up to `timeout` until the socket is readable (data, end of stream or an error), writable
    // or in error; a closed socket answers true for reading at once.
    bool Poll(std::chrono::microseconds timeout, SelectMode mode) const;

    // Reads up to the span's size; returns the count (0 with Success: the peer closed) and sets
    // `error` (WouldBlock on a non-blocking socket without data).
    int Receive(std::span<std::uint8_t> buffer, SocketError& error);
    // Writes every byte, waiting for room as needed; throws SocketException on failure.
    void SendAll(std::span<const std::uint8_t> bytes);
    // One datagram to the connected peer, or to `endPoint`; returns the bytes sent, -1 on failure.
    int Send(std::span<const std::uint8_t> datagram, SocketError& error);
    int SendTo(std::span<const std::uint8_t> datagram, const IpEndPoint& endPoint, SocketError& error);
    // One datagram (cut to the span's size), with its sender; -1 on failure.
    int ReceiveFrom(std::span<std::uint8_t> buffer, IpEndPoint& sender, SocketError& error);

    // Errors of both are ignored. Close shuts down, aborts the pending connect or accept, joins its
    // thread (unless called on it) and makes every later call fail; the descriptor goes with the
    // last owner.
    void Shutdown(SocketShutdown how) noexcept;
    void Close() noexcept;

private:
    Socket(int fd, AddressFamily family, SocketType type);
    // Joins the thread of the previous asynchronous operation and starts `body` on a new one.
    void StartAsync(std::string threadName, std::function<void()> body);
    void JoinAsync();

    int fd_;
    AddressFamily family_;
    SocketType type_;
    std::atomic<bool> connected_{false};
    std::atomic<bool> closed_{false};
    std::mutex asyncMutex_;
    std::unique_ptr<Thread> async_;
};

}  // namespace Host
