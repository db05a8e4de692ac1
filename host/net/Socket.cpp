/*
 * Wraps one system socket for blocking calls and for one background connect or accept at a time.
 * The background work runs on the thread kept in async_, guarded by asyncMutex_, and reports
 * through a callback. Close raises closed_ and shuts the connection down; waiting loops look at
 * that flag between short polls and give up. The descriptor itself is released in the destructor
 * alone, so a thread still inside a call never meets a number the system has given to something
 * else.
 */
#include "host/net/Socket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "host/net/SockAddr.h"

namespace Host {

namespace {

// Call it directly after the failed system call, since another call in between may change errno.
[[noreturn]] void ThrowErrno() { throw SocketException(SocketErrorFromErrno(errno)); }

// The longest single wait before closed_ is looked at again, and so roughly how long a Close can
// go unnoticed.
constexpr int kAsyncSliceMs = 20;

}  // namespace

std::shared_ptr<Socket> Socket::Create(AddressFamily family, SocketType type) {
    const int domain = family == AddressFamily::InterNetwork ? AF_INET : AF_INET6;
    const int kind = type == SocketType::Stream ? SOCK_STREAM : SOCK_DGRAM;
    // SOCK_CLOEXEC keeps the descriptor out of programs the process starts; set in the same call,
    // it leaves no moment in which a fork could slip between.
    const int fd = ::socket(domain, kind | SOCK_CLOEXEC, type == SocketType::Stream ? IPPROTO_TCP : IPPROTO_UDP);
    if (fd < 0) ThrowErrno();
    return std::shared_ptr<Socket>(new Socket(fd, family, type));
}

Socket::Socket(int fd, AddressFamily family, SocketType type) : fd_(fd), family_(family), type_(type) {}

Socket::~Socket() {
    Close();
    // Close returns early on a socket closed before, so the join is repeated here. The descriptor
    // goes last, once the background work no longer uses it.
    JoinAsync();
    ::close(fd_);
}

void Socket::SetBlocking(bool blocking) {
    const int flags = ::fcntl(fd_, F_GETFL, 0);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) < 0) ThrowErrno();
}

void Socket::SetNoDelay(bool noDelay) {
    const int on = noDelay ? 1 : 0;
    if (::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0) ThrowErrno();
}

void Socket::Bind(const IpEndPoint& endPoint) {
    sockaddr_storage storage;
    const socklen_t length = ToSockaddr(endPoint, storage);
    // Lets a listener take its port again while old connections linger in TIME_WAIT. Datagram
    // sockets go without, as on Linux the option would let two of them share a port. Its failure
    // is ignored because bind reports what matters.
    if (type_ == SocketType::Stream) {
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&storage), length) != 0) ThrowErrno();
}

void Socket::Listen(int backlog) {
    if (::listen(fd_, backlog) != 0) ThrowErrno();
}

void Socket::Connect(const IpEndPoint& endPoint) {
    sockaddr_storage storage;
    const socklen_t length = ToSockaddr(endPoint, storage);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&storage), length) != 0) ThrowErrno();
    // A Close that came during the connect must not leave the socket marked as connected.
    connected_ = !closed_;
}

std::shared_ptr<Socket> Socket::Accept() {
    for (;;) {
        if (closed_) throw SocketException(SocketError::OperationAborted);
        // Waits in 20 ms slices instead of inside accept, so that a Close from another thread ends
        // the loop.
        if (!Poll(std::chrono::milliseconds(kAsyncSliceMs), SelectMode::SelectRead)) continue;
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            auto accepted = std::shared_ptr<Socket>(new Socket(fd, family_, type_));
            accepted->connected_ = true;
            return accepted;
        }
        // ECONNABORTED means a peer gave up before it was accepted; the listener itself is still
        // good.
        if (errno == EAGAIN || errno == EINTR || errno == ECONNABORTED) continue;
        // Poll answers true for a closed socket, so accept may fail on the listener Close has shut
        // down. That counts as the abort it is, not as an odd system error.
        if (closed_) throw SocketException(SocketError::OperationAborted);
        ThrowErrno();
    }
}

// After a Bind to port 0 this tells which port the system chose.
IpEndPoint Socket::LocalEndPoint() const {
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&storage), &length) != 0) ThrowErrno();
    return EndPointFromSockaddr(reinterpret_cast<const sockaddr*>(&storage)).value_or(IpEndPoint{});
}

IpEndPoint Socket::RemoteEndPoint() const {
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&storage), &length) != 0) ThrowErrno();
    return EndPointFromSockaddr(reinterpret_cast<const sockaddr*>(&storage)).value_or(IpEndPoint{});
}

// Takes the thread out under the lock but ends it outside: its completion may be starting the next
// operation, which needs the same lock.
void Socket::JoinAsync() {
    std::unique_ptr<Thread> previous;
    {
        std::lock_guard lock(asyncMutex_);
        previous.swap(async_);
    }
    // On its own completion (a new accept started there, or a close) the host joins it later.
    previous.reset();
}

void Socket::StartAsync(std::string threadName, std::function<void()> body) {
    JoinAsync();
    std::unique_ptr<Thread> replaced;
    {
        // Started and kept in one step: a completion that comes at once and starts the next
        // operation finds its own thread here, and nothing is joined under the lock.
        std::lock_guard lock(asyncMutex_);
        // Empty unless another caller stored a thread between the join above and this lock; that
        // one is ended after the lock is released.
        replaced = std::move(async_);
        async_ = std::make_unique<Thread>(std::move(threadName));
        // The body does not see the stop token, so a pending operation ends by its own result or
        // through closed_.
        async_->Start([body = std::move(body)](std::stop_token) { body(); });
    }
    replaced.reset();
}

void Socket::BeginConnect(const IpEndPoint& endPoint, ConnectCallback callback, std::string threadName) {
    sockaddr_storage storage;
    const socklen_t length = ToSockaddr(endPoint, storage);
    // The closure keeps the socket alive through `self` and holds its own copy of the address,
    // since the caller's stack is gone by the time the thread connects.
    StartAsync(std::move(threadName), [self = shared_from_this(), storage, length, callback = std::move(callback)] {
        // Non-blocking for the connect alone, so that the wait can watch closed_; the caller's
        // flags are put back before the callback.
        const int flags = ::fcntl(self->fd_, F_GETFL, 0);
        ::fcntl(self->fd_, F_SETFL, flags | O_NONBLOCK);
        SocketError result = SocketError::Success;
        if (::connect(self->fd_, reinterpret_cast<const sockaddr*>(&storage), length) != 0) {
            result = SocketErrorFromErrno(errno);
            if (errno == EINPROGRESS) {
                // Stands if the loop ends because of closed_ and not through a finished connect.
                result = SocketError::OperationAborted;
                while (!self->closed_) {
                    pollfd pfd{self->fd_, POLLOUT, 0};
                    const int rc = ::poll(&pfd, 1, kAsyncSliceMs);
                    if (rc == 0 || (rc < 0 && errno == EINTR)) continue;
                    // Becoming writable says only that the connect is over. SO_ERROR tells how: 0
                    // for connected, ECONNREFUSED when nobody listens.
                    int err = 0;
                    socklen_t errLength = sizeof err;
                    if (rc < 0 || ::getsockopt(self->fd_, SOL_SOCKET, SO_ERROR, &err, &errLength) != 0) err = errno;
                    result = err == 0 ? SocketError::Success : SocketErrorFromErrno(err);
                    break;
                }
            }
        }
        ::fcntl(self->fd_, F_SETFL, flags);
        if (self->closed_) result = SocketError::OperationAborted;
        // Set before the callback, so that a completion can rely on it at once.
        self->connected_ = result == SocketError::Success;
        callback(result);
    });
}

void Socket::BeginAccept(AcceptCallback callback, std::string threadName) {
    StartAsync(std::move(threadName), [self = shared_from_this(), callback = std::move(callback)] {
        std::shared_ptr<Socket> accepted;
        SocketError result = SocketError::Success;
        // Turns the exception into a result, because nobody above this thread could catch it; a
        // failed accept calls back with a null socket.
        try {
            accepted = self->Accept();
        } catch (const SocketException& e) {
            result = e.Error();
        }
        callback(std::move(accepted), result);
    });
}

bool Socket::Poll(std::chrono::microseconds timeout, SelectMode mode) const {
    // A closed socket counts as readable and as failed, which leads a waiting reader on to Receive
    // and its OperationAborted; it is never writable.
    if (closed_) return mode != SelectMode::SelectWrite;
    short events = mode == SelectMode::SelectRead ? POLLIN : mode == SelectMode::SelectWrite ? POLLOUT : POLLPRI;
    pollfd pfd{fd_, events, 0};
    // Rounds up to whole milliseconds: 1 µs becomes 1 ms, 20,000 µs stay 20 ms and 0 stays 0.
    // Rounding down would turn short waits into none. A negative time waits without limit.
    const int ms = static_cast<int>((timeout.count() + 999) / 1000);
    const int rc = ::poll(&pfd, 1, timeout.count() < 0 ? -1 : ms);
    if (rc <= 0) return false;
    if (mode == SelectMode::SelectError) return (pfd.revents & (POLLERR | POLLPRI)) != 0;
    return true;
}

// 0 has two meanings, so look at `error` first: with Success on a stream and a non-empty buffer
// the peer has ended its side, otherwise the call failed.
int Socket::Receive(std::span<std::uint8_t> buffer, SocketError& error) {
    if (closed_) {
        error = SocketError::OperationAborted;
        return 0;
    }
    for (;;) {
        const ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), 0);
        if (n >= 0) {
            error = SocketError::Success;
            return static_cast<int>(n);
        }
        if (errno == EINTR) continue;
        error = SocketErrorFromErrno(errno);
        // WouldBlock just means nothing has arrived yet, and a datagram socket outlives a failed
        // receive.
        if (error != SocketError::WouldBlock && type_ == SocketType::Stream) connected_ = false;
        return 0;
    }
}

void Socket::SendAll(std::span<const std::uint8_t> bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (closed_) throw SocketException(SocketError::Shutdown);
        // May take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a broken connection
        // an error here instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n >= 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (errno == EINTR) continue;
        // The send buffer of a non-blocking socket is full: waits up to one slice for room, then
        // checks closed_ again. A later failure can leave part of the bytes sent.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd pfd{fd_, POLLOUT, 0};
            ::poll(&pfd, 1, kAsyncSliceMs);
            continue;
        }
        const SocketError error = SocketErrorFromErrno(errno);
        connected_ = false;
        throw SocketException(error);
    }
}

// Gives -1 on failure, as 0 is the valid result for an empty datagram.
int Socket::Send(std::span<const std::uint8_t> datagram, SocketError& error) {
    const ssize_t n = closed_ ? -1 : ::send(fd_, datagram.data(), datagram.size(), MSG_NOSIGNAL);
    error = n >= 0 ? SocketError::Success : closed_ ? SocketError::Shutdown : SocketErrorFromErrno(errno);
    return static_cast<int>(n);
}

int Socket::SendTo(std::span<const std::uint8_t> datagram, const IpEndPoint& endPoint, SocketError& error) {
    sockaddr_storage storage;
    const socklen_t length = ToSockaddr(endPoint, storage);
    const ssize_t n = closed_ ? -1
                              : ::sendto(fd_, datagram.data(), datagram.size(), MSG_NOSIGNAL,
                                         reinterpret_cast<const sockaddr*>(&storage), length);
    error = n >= 0 ? SocketError::Success : closed_ ? SocketError::Shutdown : SocketErrorFromErrno(errno);
    return static_cast<int>(n);
}

int Socket::ReceiveFrom(std::span<std::uint8_t> buffer, IpEndPoint& sender, SocketError& error) {
    if (closed_) {
        error = SocketError::OperationAborted;
        return -1;
    }
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    ssize_t n;
    do {
        n = ::recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&storage), &length);
    } while (n < 0 && errno == EINTR);
    // `sender` is left untouched on failure.
    if (n < 0) {
        error = SocketErrorFromErrno(errno);
        return -1;
    }
    error = SocketError::Success;
    sender = EndPointFromSockaddr(reinterpret_cast<const sockaddr*>(&storage)).value_or(IpEndPoint{});
    return static_cast<int>(n);
}

void Socket::Shutdown(SocketShutdown how) noexcept {
    ::shutdown(fd_, how == SocketShutdown::Receive ? SHUT_RD : how == SocketShutdown::Send ? SHUT_WR : SHUT_RDWR);
    // Ending just the receiving side still allows sending, so the socket stays connected.
    if (how != SocketShutdown::Receive) connected_ = false;
}

void Socket::Close() noexcept {
    // Only the first caller gets past this. The flag is up before the shutdown wakes a waiting
    // call, so that call finds closed_ set.
    if (closed_.exchange(true)) return;
    connected_ = false;
    ::shutdown(fd_, SHUT_RDWR);
    JoinAsync();
}

}  // namespace Host
