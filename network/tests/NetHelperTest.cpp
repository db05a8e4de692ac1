/*
 * Checks number conversion, address choice, reachability and port probing in NetHelper without a
 * real network. While a ProbeScript or a plain Host::NetworkOverride is in scope, the helpers'
 * lookups, connects and listens land in scripted hooks, which answer at once and record what they
 * were asked. The tests then compare the returned address with the recorded probes and with the
 * captured log. The byte order is state shared by the static conversion calls, so the test that
 * switches it has to switch it back.
 */
#include <gtest/gtest.h>

#include "host/base/Regex.h"
#include "host/net/NetworkSystem.h"
#include "host/testing/LogCapture.h"
#include "network/Helper/BytesReverser.h"
#include "network/Helper/NetHelper.h"

namespace {

using Helper::NetHelper;
using Host::IpAddress;
using namespace std::chrono_literals;

TEST(NetHelperTest, NumbersInThePackagesByteOrder) {
    // One array serves all the reads. The last four bytes, read lowest first, are 0x3F800000,
    // which is 1.0f, and the middle four give -1 both as an int and as a short.
    const Host::Bytes b = {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F};
    EXPECT_EQ(NetHelper::ToUInt32(b, 0), 0x04030201u);
    EXPECT_EQ(NetHelper::ToInt32(b, 4), -1);
    // An odd offset is allowed: bytes 1 and 2 hold 02 03, which read lowest first make 0x0302.
    EXPECT_EQ(NetHelper::ToUShort(b, 1), 0x0302);
    EXPECT_EQ(NetHelper::ToShort(b, 4), -1);
    EXPECT_EQ(NetHelper::ToFloat(b, 8), 1.0f);
    EXPECT_TRUE(NetHelper::ToBoolean(b, 0));
    // A boolean looks at a single byte. Byte 8 is 0 and reads as false although the bytes behind
    // it are not 0.
    EXPECT_FALSE(NetHelper::ToBoolean(b, 8));
    EXPECT_EQ(NetHelper::ToBytes(-2), (std::array<std::uint8_t, 4>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(NetHelper::GetTransferUInt(0x01020304u), 0x01020304u);
    // Four bytes from offset 9 would end at 13, one past the 12 that are there.
    EXPECT_THROW(NetHelper::ToUInt32(b, 9), std::out_of_range);
    EXPECT_THROW(NetHelper::ToUShort(b, -1), std::out_of_range);

    // The setting is static and outlives this test. The checks up to the reset are EXPECTs, which
    // carry on after a mismatch, so the reset is still reached; an ASSERT here could return early
    // and leave big endian to later tests.
    NetHelper::SetNetBigEndian(true);
    EXPECT_EQ(NetHelper::ToUInt32(b, 0), 0x01020304u);
    EXPECT_EQ(NetHelper::ToUShort(b, 0), 0x0102);
    EXPECT_EQ(NetHelper::ToBytes(1), (std::array<std::uint8_t, 4>{0, 0, 0, 1}));
    EXPECT_EQ(NetHelper::GetTransferUInt(0x01020304u), 0x04030201u);
    NetHelper::SetNetBigEndian(false);

    EXPECT_EQ(Helper::BytesReverser::ReverseBytes(std::uint16_t{0x0102}), 0x0201);
    EXPECT_EQ(Helper::BytesReverser::ReverseBytes(std::uint64_t{0x0102030405060708}), 0x0807060504030201u);
}

TEST(NetHelperTest, NextPow2) {
    // Anything below 1 gives 1, and a power of two gives itself. 1 << 30 is the largest power of
    // two an int can hold, so one more has no answer and throws.
    const std::pair<int, int> cases[] = {{-5, 1}, {0, 1}, {1, 1}, {3, 4}, {4096, 4096}, {4097, 8192}, {1 << 30, 1 << 30}};
    for (const auto& [a, expected] : cases) EXPECT_EQ(NetHelper::NextPow2(a), expected) << a;
    EXPECT_THROW(NetHelper::NextPow2((1 << 30) + 1), std::overflow_error);
}

// A name service and a connect probe scripted per address; the probe records what it was asked.
class ProbeScript {
public:
    struct Probe {
        std::string address;
        std::chrono::milliseconds timeout;
    };

    // The hooks capture this, so a script has to stay where it was constructed for as long as it
    // is in use.
    explicit ProbeScript(std::vector<IpAddress> addresses,
                         std::map<std::string, Host::ConnectResult> answers = {})
        : addresses_(std::move(addresses)),
          answers_(std::move(answers)),
          scope_({
              .resolve = [this](std::string_view host) {
                  // Counted before the throw, so a failed lookup counts as well.
                  ++resolved_;
                  if (host == "down.example") throw Host::SocketException(Host::SocketError::TryAgain);
                  return addresses_;
              },
              .connect = [this](const Host::IpEndPoint& to, std::chrono::milliseconds timeout) {
                  // Recorded before the answer is looked up, so probes that time out are in the
                  // list too.
                  probes_.push_back({to.ToString(), timeout});
                  // Answers are keyed by the address without its port, while the recorded probe
                  // text includes the port.
                  const auto it = answers_.find(to.address.ToString());
                  // Scripted answers only: an address without one never answers.
                  return it != answers_.end() ? it->second
                                              : Host::ConnectResult{Host::ConnectStatus::TimedOut,
                                                                    Host::SocketError::TimedOut};
              },
          }) {}

    const std::vector<Probe>& probes() const { return probes_; }
    int resolved() const { return resolved_; }

private:
    std::vector<IpAddress> addresses_;
    std::map<std::string, Host::ConnectResult> answers_;
    std::vector<Probe> probes_;
    int resolved_ = 0;
    // Declared last, so it is constructed after the members its hooks use and destroyed before
    // them.
    Host::NetworkOverride scope_;
};

const IpAddress kA = IpAddress::V4(10, 0, 0, 1), kB = IpAddress::V4(10, 0, 0, 2), kC = IpAddress::V4(10, 0, 0, 3);
const Host::ConnectResult kConnected{Host::ConnectStatus::Completed, Host::SocketError::Success};
// A refusal is a completed connect as well: the error differs, not the status.
const Host::ConnectResult kRefused{Host::ConnectStatus::Completed, Host::SocketError::ConnectionRefused};

TEST(NetHelperTest, LiteralsAndSingleAddressesAreNotProbed) {
    ProbeScript script({kA});
    EXPECT_EQ(NetHelper::ParseIpAddressV6("192.168.1.20", 80), IpAddress::V4(192, 168, 1, 20));
    EXPECT_EQ(NetHelper::ParseIpAddressV6("::1", 80), IpAddress::IPv6Loopback());
    EXPECT_EQ(script.resolved(), 0);
    // The script has no answer for kA, so a probe would time out. Getting kA back, with no probe
    // recorded, shows that a lone address is taken as it is.
    EXPECT_EQ(NetHelper::ParseIpAddressV6("game.example", 80), kA);
    EXPECT_EQ(NetHelper::ParseIpAddressV6("game.example"), kA);
    EXPECT_TRUE(script.probes().empty());
    EXPECT_THROW(NetHelper::ParseIpAddressV6("down.example", 80), Host::SocketException);
    EXPECT_THROW(NetHelper::ParseIpAddressV6("down.example"), Host::SocketException);

    // A lookup that succeeds with an empty list gives nullopt, whereas one that fails lets the
    // SocketException through.
    ProbeScript none({});
    EXPECT_EQ(NetHelper::ParseIpAddressV6("game.example", 80), std::nullopt);
    EXPECT_EQ(NetHelper::ParseIpAddressV6("game.example"), std::nullopt);
}

TEST(NetHelperTest, ProbingReturnsTheFirstAddressThatAnswers) {
    Host::Testing::LogCapture log;
    {
        // kA and kB have no scripted answer and time out, so the third address wins after three
        // probes.
        ProbeScript script({kA, kB, kC}, {{"10.0.0.3", kConnected}});
        EXPECT_EQ(NetHelper::ParseIpAddressV6("game.example", 7000), kC);
        ASSERT_EQ(script.probes().size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(script.probes()[i].timeout, 500ms);
        EXPECT_EQ(script.probes()[0].address, "10.0.0.1:7000");
        EXPECT_EQ(script.probes()[2].address, "10.0.0.3:7000");
    }
    // The elapsed time varies from run to run, so the pattern accepts any number of milliseconds.
    const Host::Regex line(R"(^Reachable : 10\.0\.0\.1:7000 False in \d+ms timeout 500ms$)");
    const auto messages = log.Messages(Host::LogType::Log);
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const std::string& m) { return line.IsMatch(m); }));
    EXPECT_EQ(log.Count("Reachable : 10.0.0.3:7000 True in "), 1);

    // A refusal answers too, and the refusal goes to the exception log.
    log.Clear();
    {
        ProbeScript script({kA, kB}, {{"10.0.0.2", kRefused}});
        EXPECT_EQ(NetHelper::ParseIpAddressV6("game.example", 7000), kB);
    }
    EXPECT_EQ(log.Count("Connection refused", Host::LogType::Exception), 1);

    // Nobody answers: three passes of growing waits, then none.
    ProbeScript silent({kA, kB, kC});
    EXPECT_EQ(NetHelper::ParseIpAddressV6("game.example", 7000), std::nullopt);
    std::vector<std::chrono::milliseconds> waits;
    for (const auto& p : silent.probes()) waits.push_back(p.timeout);
    // A pass goes through the whole list before the wait grows. The waits add up to 97.5 seconds,
    // but the script returns at once and they are merely recorded.
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{500ms, 500ms, 500ms, 2000ms, 2000ms, 2000ms, 30000ms,
                                                              30000ms, 30000ms}));
}

TEST(NetHelperTest, ReachableFailsBeforeTheWaitAndPortInUse) {
    Host::Testing::LogCapture log;
    std::vector<Host::IpEndPoint> listened;
    Host::NetworkOverride scope({
        .connect = [](const Host::IpEndPoint&, std::chrono::milliseconds) {
            // Failed, unlike TimedOut, stands for a connect that broke down at once. It has to
            // give false, a log line and one logged exception.
            return Host::ConnectResult{Host::ConnectStatus::Failed, Host::SocketError::AddressFamilyNotSupported};
        },
        .listen = [&](const Host::IpEndPoint& at) {
            listened.push_back(at);
            // A listen that throws AddressAlreadyInUse means the port is taken; one that returns
            // means it is free.
            if (at.port == 7001) throw Host::SocketException(Host::SocketError::AddressAlreadyInUse);
        },
    });
    EXPECT_FALSE(NetHelper::Reachable(kA, 7000, 250));
    EXPECT_EQ(log.Count("Reachable : 10.0.0.1:7000 False in "), 1);
    EXPECT_EQ(log.Messages(Host::LogType::Exception).size(), 1u);

    EXPECT_TRUE(NetHelper::PortInUse(7001));
    EXPECT_FALSE(NetHelper::PortInUse(7002));
    ASSERT_EQ(listened.size(), 2u);
    EXPECT_EQ(listened[0], (Host::IpEndPoint{IpAddress::Loopback(), 7001}));
}

}  // namespace
