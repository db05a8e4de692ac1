#include "host/net/NetworkSystem.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>

#include "host/net/SockAddr.h"

namespace Host {

namespace {

std::mutex& HooksMutex() {
    static std::mutex mutex;
    return mutex;
}

NetworkHooks& Hooks() {
    static NetworkHooks hooks;
    return hooks;
}

template <typename F>
F Hook(F NetworkHooks::*member) {
    std::lock_guard lock(HooksMutex());
    return Hooks().*member;
}

// Closes the descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

void CheckEndPoint(const IpEndPoint& endPoint) {
    if (endPoint.port < 0 || endPoint.port > 65535)
        throw SocketException(SocketError::InvalidArgument, "Port " + std::to_string(endPoint.port) + " is out of range");
}

std::vector<IpAddress> SystemResolve(std::string_view host) {
    if (auto literal = IpAddress::TryParse(host)) return {*literal};
    if (host.empty() || host.size() > 255 || host.find('\0') != std::string_view::npos)
        throw SocketException(SocketError::HostNotFound);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const std::string name(host);
    const int rc = ::getaddrinfo(name.c_str(), nullptr, &hints, &list);
    if (rc != 0) {
        const SocketError error = rc == EAI_SYSTEM ? SocketErrorFromErrno(errno) : SocketErrorFromAddrInfo(rc);
        throw SocketException(error, ::gai_strerror(rc));
    }
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owned(list, &::freeaddrinfo);
    std::vector<IpAddress> out;
    for (const addrinfo* p = list; p != nullptr; p = p->ai_next) {
        const auto address = FromSockaddr(p->ai_addr);
        if (address && std::find(out.begin(), out.end(), *address) == out.end()) out.push_back(*address);
    }
    return out;
}

std::string SystemHostName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) throw SocketException(SocketErrorFromErrno(errno));
    return name;
}

std::vector<NetworkInterfaceInfo> SystemInterfaces() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) throw SocketException(SocketErrorFromErrno(errno));
    std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> owned(list, &::freeifaddrs);
    std::vector<NetworkInterfaceInfo> out;
    for (const ifaddrs* p = list; p != nullptr; p = p->ifa_next) {
        if (p->ifa_name == nullptr) continue;
        const std::string name = p->ifa_name;
        auto it = std::find_if(out.begin(), out.end(), [&](const NetworkInterfaceInfo& i) { return i.name == name; });
        if (it == out.end()) {
            out.push_back({name, name, {}});
            it = out.end() - 1;
        }
        if (p->ifa_addr != nullptr && p->ifa_addr->sa_family == AF_PACKET) {
            const auto* ll = reinterpret_cast<const sockaddr_ll*>(p->ifa_addr);
            const std::size_t length = std::min<std::size_t>(ll->sll_halen, sizeof ll->sll_addr);
            it->hardwareAddress.assign(ll->sll_addr, ll->sll_addr + length);
        }
    }
    return out;
}

ConnectResult SystemConnect(const IpEndPoint& endPoint, std::chrono::milliseconds timeout) {
    CheckEndPoint(endPoint);
    sockaddr_storage storage;
    const socklen_t length = ToSockaddr(endPoint, storage);
    Descriptor socket(::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
    if (socket.get() < 0) return {ConnectStatus::Failed, SocketErrorFromErrno(errno)};
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&storage), length) == 0)
        return {ConnectStatus::Completed, SocketError::Success};
    if (errno != EINPROGRESS) return {ConnectStatus::Completed, SocketErrorFromErrno(errno)};

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd pfd{socket.get(), POLLOUT, 0};
        const int wait = static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
        const int rc = ::poll(&pfd, 1, wait);
        if (rc < 0 && errno == EINTR) continue;
        if (rc < 0) return {ConnectStatus::Failed, SocketErrorFromErrno(errno)};
        if (rc == 0) return {ConnectStatus::TimedOut, SocketError::TimedOut};
        int err = 0;
        socklen_t errLength = sizeof err;
        if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &err, &errLength) != 0) err = errno;
        return {ConnectStatus::Completed, SocketErrorFromErrno(err)};
    }
}

void SystemListenTest(const IpEndPoint& endPoint) {
    CheckEndPoint(endPoint);
    sockaddr_storage storage;
    const socklen_t length = ToSockaddr(endPoint, storage);
    Descriptor socket(::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP));
    if (socket.get() < 0) throw SocketException(SocketErrorFromErrno(errno));
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&storage), length) != 0 || ::listen(socket.get(), 1) != 0)
        throw SocketException(SocketErrorFromErrno(errno));
}

}  // namespace

std::vector<IpAddress> NetworkSystem::Resolve(std::string_view host) {
    if (auto hook = Hook(&NetworkHooks::resolve)) return hook(host);
    return SystemResolve(host);
}

std::string NetworkSystem::HostName() {
    if (auto hook = Hook(&NetworkHooks::hostName)) return hook();
    return SystemHostName();
}

std::vector<IpAddress> NetworkSystem::LocalHostEntry() {
    return Resolve(HostName());
}

std::vector<NetworkInterfaceInfo> NetworkSystem::Interfaces() {
    if (auto hook = Hook(&NetworkHooks::interfaces)) return hook();
    return SystemInterfaces();
}

ConnectResult NetworkSystem::Connect(const IpEndPoint& endPoint, std::chrono::milliseconds timeout) {
    if (auto hook = Hook(&NetworkHooks::connect)) return hook(endPoint, timeout);
    return SystemConnect(endPoint, timeout);
}

void NetworkSystem::ListenTest(const IpEndPoint& endPoint) {
    if (auto hook = Hook(&NetworkHooks::listen)) return hook(endPoint);
    SystemListenTest(endPoint);
}

NetworkOverride::NetworkOverride(NetworkHooks hooks) {
    std::lock_guard lock(HooksMutex());
    NetworkHooks& current = Hooks();
    previous_ = current;
    if (hooks.resolve) current.resolve = std::move(hooks.resolve);
    if (hooks.hostName) current.hostName = std::move(hooks.hostName);
    if (hooks.interfaces) current.interfaces = std::move(hooks.interfaces);
    if (hooks.connect) current.connect = std::move(hooks.connect);
    if (hooks.listen) current.listen = std::move(hooks.listen);
}

NetworkOverride::~NetworkOverride() {
    std::lock_guard lock(HooksMutex());
    Hooks() = std::move(previous_);
}

}  // namespace Host
