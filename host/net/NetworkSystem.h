// Host::NetworkSystem: what the device's network stack answers about names and sockets: host-name
// resolution in the name service's order, the device's own host entry, its network interfaces with
// their hardware addresses, a TCP connect probe with a time-out and a listen test. Each call goes
// through a seam (NetworkOverride) so that tests script addresses, interfaces and probe answers
// without leaving the machine. Any thread; the calls block the caller.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Bytes.h"
#include "host/base/EnumNames.h"
#include "host/net/IpAddress.h"
#include "host/net/SocketError.h"

namespace Host {

struct NetworkInterfaceInfo {
    std::string name;
    // What the system describes the interface as; on Linux its name ("eth0", "en0").
    std::string description;
    // Empty for an interface without one.
    Bytes hardwareAddress;
};

// How a connect probe ended: Completed (within the time-out, connected when `error` is Success,
// else the connect itself failed, e.g. ConnectionRefused), TimedOut (the wait ran out), or Failed
// (before any connect was under way, e.g. no socket of that family).
enum class ConnectStatus { Completed, TimedOut, Failed };
HOST_ENUM_NAMES(ConnectStatus, Completed, TimedOut, Failed);

struct ConnectResult {
    ConnectStatus status = ConnectStatus::Failed;
    SocketError error = SocketError::Success;
};

class NetworkSystem {
public:
    // The addresses of `host` in the name service's order, without repeats; a literal address is
    // itself. Throws SocketException (HostNotFound, TryAgain, ...) when the name service fails.
    static std::vector<IpAddress> Resolve(std::string_view host);
    // The device's own host name.
    static std::string HostName();
    // The device's own host entry: the addresses its host name resolves to. Throws as Resolve.
    static std::vector<IpAddress> LocalHostEntry();
    // The interfaces in the system's order.
    static std::vector<NetworkInterfaceInfo> Interfaces();
    // A TCP connect to `endPoint` that waits at most `timeout`; the socket is closed afterwards.
    static ConnectResult Connect(const IpEndPoint& endPoint, std::chrono::milliseconds timeout);
    // Starts a TCP listener on `endPoint` and stops it at once; throws SocketException when it
    // cannot be started (AddressAlreadyInUse, AccessDenied, ...).
    static void ListenTest(const IpEndPoint& endPoint);
};

// The seam: each hook that is set answers in place of the system (hostName and resolve together
// make the local host entry). Unset hooks fall through to the override below, then to the system.
struct NetworkHooks {
    std::function<std::vector<IpAddress>(std::string_view host)> resolve{};
    std::function<std::string()> hostName{};
    std::function<std::vector<NetworkInterfaceInfo>()> interfaces{};
    std::function<ConnectResult(const IpEndPoint&, std::chrono::milliseconds)> connect{};
    std::function<void(const IpEndPoint&)> listen{};
};

// Puts `hooks` in front of the system for the life of the scope (tests). Scopes nest; each ends in
// the reverse order of its start. Set up on one thread before the calls it scripts.
class NetworkOverride {
public:
    explicit NetworkOverride(NetworkHooks hooks);
    ~NetworkOverride();
    NetworkOverride(const NetworkOverride&) = delete;
    NetworkOverride& operator=(const NetworkOverride&) = delete;

private:
    NetworkHooks previous_;
};

}  // namespace Host
