/*
 * Checks the network layer in two ways: tables of fixed values for address text and error numbers,
 * and live calls against the machine's own loopback, resolver and interfaces. The live tests need
 * no outside host, since a local listener on a port picked by the system plays the peer. The last
 * test replaces the system's answers with scripted hooks and checks that nested scopes fall back
 * to the outer ones and then to the real system.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "host/base/Format.h"
#include "host/net/NetworkSystem.h"

namespace {

using namespace Host;

// A TCP listener on 127.0.0.1 and an ephemeral port, closed at the end of the test.
class Listener {
public:
    // Port 0 in the zeroed address lets the kernel choose a free port, and getsockname reads back
    // which one it was. Nothing calls accept: the kernel completes a connection into the listen
    // queue by itself, which is enough for a probe.
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::listen(fd_, 4), 0);
        socklen_t length = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
    }
    ~Listener() { Close(); }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        // Marks the socket as closed, so the destructor does not close a descriptor number that
        // may since have been given to something else.
        fd_ = -1;
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(IpAddressTest, LiteralsParseAndPrintBack) {
    struct Case {
        const char* text;
        std::optional<AddressFamily> family;
        const char* printed;
    };
    // No family means the text must be refused. Brackets are accepted but not printed back, while
    // the scope in "fe80::1%2" is kept. "1.2.3" must fail although some C library parsers take
    // such short forms.
    const Case cases[] = {
        {"10.0.0.5", AddressFamily::InterNetwork, "10.0.0.5"},
        {"::1", AddressFamily::InterNetworkV6, "::1"},
        {"[2001:db8::7]", AddressFamily::InterNetworkV6, "2001:db8::7"},
        {"fe80::1%2", AddressFamily::InterNetworkV6, "fe80::1%2"},
        {"game.example", std::nullopt, ""},
        {"1.2.3", std::nullopt, ""},
        {"256.1.1.1", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = IpAddress::TryParse(c.text);
        ASSERT_EQ(parsed.has_value(), c.family.has_value());
        if (!parsed) continue;
        EXPECT_EQ(parsed->Family(), *c.family);
        EXPECT_EQ(parsed->ToString(), c.printed);
    }
    // With a port the IPv6 address gets brackets, as its own colons would otherwise run into the
    // port.
    EXPECT_EQ((IpEndPoint{IpAddress::IPv6Loopback(), 80}).ToString(), "[::1]:80");
    EXPECT_EQ((IpEndPoint{IpAddress::V4(10, 0, 0, 5), 8080}).ToString(), "10.0.0.5:8080");
}

// The enum carries Windows Sockets numbers on this platform too, so a time-out is 10060 whatever
// value ETIMEDOUT has here.
TEST(SocketErrorTest, WindowsSocketsNumbersAndNames) {
    struct Case {
        SocketError error;
        int number;
        const char* name;
    };
    const Case cases[] = {
        {SocketError::Success, 0, "Success"},
        {SocketError::WouldBlock, 10035, "WouldBlock"},
        {SocketError::NotConnected, 10057, "NotConnected"},
        {SocketError::TimedOut, 10060, "TimedOut"},
        {SocketError::ConnectionRefused, 10061, "ConnectionRefused"},
        {SocketError::Disconnecting, 10101, "Disconnecting"},
        {SocketError::HostNotFound, 11001, "HostNotFound"},
        {SocketError::Unspecified, -1, "Unspecified"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.error), c.number);
        EXPECT_EQ(SocketErrorName(c.error), c.name);
    }
    // An enum argument is formatted by its name, not its number.
    EXPECT_EQ(Format("IOCP receive error: {0}", SocketError::ConnectionReset), "IOCP receive error: ConnectionReset");

    EXPECT_EQ(SocketErrorFromErrno(EAGAIN), SocketError::WouldBlock);
    EXPECT_EQ(SocketErrorFromErrno(ENOTCONN), SocketError::NotConnected);
    EXPECT_EQ(SocketErrorFromErrno(ETIMEDOUT), SocketError::TimedOut);
    EXPECT_EQ(SocketErrorFromErrno(ECONNREFUSED), SocketError::ConnectionRefused);
    EXPECT_EQ(SocketErrorFromErrno(EADDRINUSE), SocketError::AddressAlreadyInUse);
    // Stands for an errno without a counterpart in the enum: it must give Unspecified.
    EXPECT_EQ(SocketErrorFromErrno(ENOTRECOVERABLE), SocketError::Unspecified);
    // getaddrinfo has its own set of error codes, separate from errno, hence the second conversion
    // function.
    EXPECT_EQ(SocketErrorFromAddrInfo(EAI_NONAME), SocketError::HostNotFound);
    EXPECT_EQ(SocketErrorFromAddrInfo(EAI_AGAIN), SocketError::TryAgain);
    EXPECT_EQ(SocketException(SocketError::TimedOut).ErrorCode(), 10060);
}

TEST(NetworkSystemTest, ResolvesLiteralsAndTheLoopbackName) {
    EXPECT_EQ(NetworkSystem::Resolve("192.168.1.20"), std::vector{IpAddress::V4(192, 168, 1, 20)});
    const auto local = NetworkSystem::Resolve("localhost");
    ASSERT_FALSE(local.empty());
    // Whether "localhost" yields the IPv4 address, the IPv6 one or both depends on the machine, so
    // either is accepted.
    for (const IpAddress& a : local)
        EXPECT_TRUE(a == IpAddress::Loopback() || a == IpAddress::IPv6Loopback()) << a.ToString();
    // DNS allows 63 characters in a label and 253 in a name, so 300 letters cannot resolve on any
    // network.
    EXPECT_THROW(NetworkSystem::Resolve(std::string(300, 'a')), SocketException);
    EXPECT_FALSE(NetworkSystem::HostName().empty());
}

// Completed means that the attempt got an answer, even a refusal; the error field tells the two
// apart.
TEST(NetworkSystemTest, ConnectProbeCompletesOnListenerAndOnRefusal) {
    Listener listener;
    const IpEndPoint open{IpAddress::Loopback(), listener.port()};
    const ConnectResult connected = NetworkSystem::Connect(open, std::chrono::milliseconds(2000));
    EXPECT_EQ(connected.status, ConnectStatus::Completed);
    EXPECT_EQ(connected.error, SocketError::Success);

    // The port is taken while the listener lives, free (and refusing) once it is closed.
    EXPECT_THROW(
        {
            try {
                NetworkSystem::ListenTest(open);
            } catch (const SocketException& e) {
                // EXPECT_THROW checks only the exception's type, so the code is checked here and
                // the exception thrown on for the outer check.
                EXPECT_EQ(e.Error(), SocketError::AddressAlreadyInUse);
                throw;
            }
        },
        SocketException);
    // From here the same endpoint has no listener: the probe must be refused, and ListenTest must
    // be able to take the port.
    listener.Close();
    const ConnectResult refused = NetworkSystem::Connect(open, std::chrono::milliseconds(2000));
    EXPECT_EQ(refused.status, ConnectStatus::Completed);
    EXPECT_EQ(refused.error, SocketError::ConnectionRefused);
    EXPECT_NO_THROW(NetworkSystem::ListenTest(open));
    // 70000 is above the highest port, 65535. Such an endpoint raises an exception instead of
    // giving a ConnectResult.
    EXPECT_THROW(NetworkSystem::Connect({IpAddress::Loopback(), 70000}, std::chrono::milliseconds(1)), SocketException);
}

TEST(NetworkSystemTest, InterfacesIncludeLoopback) {
    const auto interfaces = NetworkSystem::Interfaces();
    // "lo" is the loopback interface's name on Linux, so this test is tied to that platform.
    const auto lo = std::find_if(interfaces.begin(), interfaces.end(), [](const auto& i) { return i.name == "lo"; });
    ASSERT_NE(lo, interfaces.end());
    EXPECT_EQ(lo->description, "lo");
}

TEST(NetworkSystemTest, OverridesScriptTheAnswersAndNest) {
    // Declared outside the scopes because the connect hook writes to it by reference and it is
    // read after both have ended.
    std::vector<std::chrono::milliseconds> asked;
    {
        NetworkOverride outer({
            .resolve = [](std::string_view host) {
                return host == "device" ? std::vector{IpAddress::V4(10, 0, 0, 5)} : std::vector<IpAddress>{};
            },
            .hostName = [] { return std::string("device"); },
        });
        EXPECT_EQ(NetworkSystem::LocalHostEntry(), std::vector{IpAddress::V4(10, 0, 0, 5)});
        {
            NetworkOverride inner({
                .interfaces = [] { return std::vector<NetworkInterfaceInfo>{{"en0", "en0", {0xAB}}}; },
                .connect = [&](const IpEndPoint&, std::chrono::milliseconds timeout) {
                    asked.push_back(timeout);
                    return ConnectResult{ConnectStatus::TimedOut, SocketError::TimedOut};
                },
            });
            EXPECT_EQ(NetworkSystem::Interfaces().at(0).description, "en0");
            EXPECT_EQ(NetworkSystem::Connect({}, std::chrono::milliseconds(500)).status, ConnectStatus::TimedOut);
            // The outer scope's hooks still answer what the inner one leaves unset.
            EXPECT_EQ(NetworkSystem::HostName(), "device");
        }
        // The inner scope has ended and the outer one sets no interfaces hook, so this asks the
        // real system again, while Resolve below is still scripted.
        EXPECT_NE(NetworkSystem::Interfaces().size(), 0u);
        EXPECT_TRUE(NetworkSystem::Resolve("elsewhere").empty());
    }
    // One entry shows that the hook ran once and was given the caller's time-out unchanged.
    EXPECT_EQ(asked, std::vector{std::chrono::milliseconds(500)});
    // The outer hook would answer "localhost" with an empty list, so a result here shows that the
    // real resolver is back.
    EXPECT_EQ(NetworkSystem::Resolve("localhost").empty(), false);
}

}  // namespace
