/*
 * Checks how NetUtils picks the machine's own address and MAC text, hashes, converts byte lists to
 * text and back, and resolves names. The addresses, host name and interfaces in the tables come
 * from Host::NetworkOverride objects that last for one row or one test. Where a warning belongs to
 * the result, Qor::D is switched on and a LogCapture counts the lines.
 */
#include <gtest/gtest.h>

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/Utils/NetUtils.h"
#include "core/Runtime/Utils/PlatformUtil.h"
#include "host/base/FormatError.h"
#include "host/device/PlatformKind.h"
#include "host/net/NetworkSystem.h"
#include "host/testing/HostFixture.h"
#include "host/testing/LogCapture.h"
#include "platform/android/StandInScope.h"
#include "platform/android/StandIns.h"

namespace {

using Host::IpAddress;
using Qor::NetUtils;

class NetUtilsTest : public Host::Testing::HostFixture {
protected:
    Platform::Android::StandInScope scope_{Host::PlatformKind::LinuxDesktop};

    void TearDown() override {
        Qor::D::SetEnable(false);
        HostFixture::TearDown();
    }

    // The resolver knows just the name that hostName gives, so addresses come back only if
    // GetIPAddress looks up its own host name. The list is captured by copy because the lambda
    // outlives the parameter.
    static Host::NetworkOverride HostEntry(std::vector<IpAddress> addresses) {
        return Host::NetworkOverride({
            .resolve = [addresses](std::string_view host) {
                if (host != "phone") throw Host::SocketException(Host::SocketError::HostNotFound);
                return addresses;
            },
            .hostName = [] { return std::string("phone"); },
        });
    }
};

TEST_F(NetUtilsTest, LocalAddressIsTheFirstByItsText) {
    const IpAddress ten = IpAddress::V4(10, 0, 0, 5), lan = IpAddress::V4(192, 168, 1, 20),
                    docker = IpAddress::V4(172, 20, 0, 3);
    struct Case {
        std::vector<IpAddress> entry;
        const char* expected;
    };
    const Case cases[] = {
        {{ten, lan, docker}, "192.168.1.20"},
        {{ten}, ""},
        {{IpAddress::V4(127, 0, 0, 1), IpAddress::IPv6Loopback(), docker}, "172.20.0.3"},
        // Only the text counts: 192.0.2.1 and 172.99.0.1 are not private and still qualify.
        {{IpAddress::V4(192, 0, 2, 1)}, "192.0.2.1"},
        {{IpAddress::V4(172, 99, 0, 1)}, "172.99.0.1"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        const auto scope = HostEntry(c.entry);
        EXPECT_EQ(NetUtils::GetIPAddress(), c.expected);
    }
    // A failed lookup differs from no match: the exception reaches the caller instead of becoming
    // an empty text.
    Host::NetworkOverride failing({.resolve = [](std::string_view) -> std::vector<IpAddress> {
        throw Host::SocketException(Host::SocketError::TryAgain);
    }});
    EXPECT_THROW(NetUtils::GetIPAddress(), Host::SocketException);
}

TEST_F(NetUtilsTest, MacAddress) {
    using Nic = Host::NetworkInterfaceInfo;
    struct Case {
        const char* name;
        std::vector<Nic> interfaces;
        const char* expected;
    };
    // Interfaces are taken in list order, skipping those without address bytes, until one has them
    // or en0 is reached. The bytes become upper-case hex without separators: 0x0a, 0x1b, 0xfc
    // gives 0A1BFC.
    const Case cases[] = {
        {"the first with an address", {{"lo", "lo", {}}, {"eth0", "eth0", {0x0a, 0x1b, 0xfc}}, {"eth1", "eth1", {1}}}, "0A1BFC"},
        {"en0 ends the walk", {{"en0", "en0", {0xde, 0xad}}, {"eth1", "eth1", {1}}}, "DEAD"},
        {"en0 without an address ends it too", {{"lo", "lo", {}}, {"en0", "en0", {}}, {"eth1", "eth1", {1}}}, ""},
        {"none has one", {{"lo", "lo", {}}}, ""},
    };
    for (const Case& c : cases) {
        Host::NetworkOverride scope({.interfaces = [&] { return c.interfaces; }});
        EXPECT_EQ(NetUtils::GetMacAddress(), c.expected) << c.name;
    }

    Host::Platform::SetKind(Host::PlatformKind::Android);
    Platform::Android::StandIns::Configure([](Platform::Android::StandInSettings& s) {
        s.systemFeatures = {"com.google.android.play.feature.HPE_EXPERIENCE"};
    });
    // Makes sure that the device counts as a PC, where the answer is a fixed text and not an
    // interface's bytes.
    ASSERT_TRUE(Qor::PlatformUtil::IsPC());
    EXPECT_EQ(NetUtils::GetMacAddress(), "VaruveVO");
}

TEST_F(NetUtilsTest, Md5) {
    EXPECT_EQ(NetUtils::GetMd5(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(NetUtils::GetMd5("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

TEST_F(NetUtilsTest, ByteListsBothWays) {
    Host::Testing::LogCapture log;
    Qor::D::SetEnable(true);
    const Host::Bytes bytes = {0x0A, 0xFF};
    // The last argument is the number base. Hex is padded to two digits and binary to eight, but
    // decimal is not padded: 0x0A prints as 0A, 00001010 and 10.
    EXPECT_EQ(NetUtils::ByteArray2String(&bytes, 2, 16), "[0A, FF]");
    EXPECT_EQ(NetUtils::ByteArray2String(&bytes, 2, 10), "[10, 255]");
    EXPECT_EQ(NetUtils::ByteArray2String(&bytes, 2, 2), "[00001010, 11111111]");
    EXPECT_EQ(NetUtils::ByteArray2String(&bytes, 1, 16), "[0A]");
    EXPECT_EQ(NetUtils::ByteArray2String(&bytes, 0, 16), "[]");
    EXPECT_EQ(NetUtils::ByteArray2String(nullptr, 2, 16), "");
    // The count may be below the list's size but not above it; a null list, in contrast, does not
    // throw.
    EXPECT_THROW(NetUtils::ByteArray2String(&bytes, 3, 16), std::out_of_range);
    EXPECT_EQ(NetUtils::ByteArray2String(&bytes, 2, 8), "");
    EXPECT_EQ(log.Count("NetUtils.ByteArray2LogString() error, n = 8", Host::LogType::Warning), 1);

    struct Case {
        const char* text;
        int n;
        Host::Bytes expected;
    };
    // A blank field reads as 0, so a lone comma gives two zero bytes. Binary 100000001 is 257,
    // which is cut to 1.
    const Case cases[] = {
        {"0A, ,FF", 16, {0x0A, 0x00, 0xFF}},
        {"10, 255,0", 10, {10, 255, 0}},
        {"00001010, 11111111", 2, {0x0A, 0xFF}},
        {"100000001", 2, {0x01}},  // the low 8 bits of the number
        {"", 16, {0}},
        {",", 10, {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(NetUtils::String2ByteArray(c.text, c.n), c.expected) << c.text;
    // Decimal 256 and hex 100 are one past a byte and throw instead of being cut. So do digits
    // outside the base, a binary number that is far too long, and the brackets that
    // ByteArray2String itself writes.
    for (const auto& [text, n] : std::vector<std::pair<const char*, int>>{
             {"256", 10}, {"1G", 16}, {"[0A, FF]", 16}, {"12", 2}, {"100", 16}, {"111111111111111111111111111111111", 2}})
        EXPECT_THROW(NetUtils::String2ByteArray(text, n), Host::FormatError) << text;
    EXPECT_TRUE(NetUtils::String2ByteArray("0A", 8).empty());
    // Both directions log the same line for an unsupported base, so the count goes from 1 to 2.
    EXPECT_EQ(log.Count("NetUtils.ByteArray2LogString() error, n = 8", Host::LogType::Warning), 2);
}

TEST_F(NetUtilsTest, ParseIpAddressV6PrefersV6ElseTheLast) {
    Host::Testing::LogCapture log;
    Qor::D::SetEnable(true);
    const IpAddress v4a = IpAddress::V4(10, 0, 0, 1), v4b = IpAddress::V4(10, 0, 0, 2);
    const IpAddress v6 = *IpAddress::TryParse("2001:db8::5");
    Host::NetworkOverride scope({.resolve = [&](std::string_view host) -> std::vector<IpAddress> {
        if (host == "mixed.example") return {v4a, v6};
        if (host == "four.example") return {v4a, v4b};
        if (host == "none.example") return {};
        throw Host::SocketException(Host::SocketError::HostNotFound);
    }});
    EXPECT_EQ(NetUtils::ParseIpAddressV6("mixed.example"), v6);
    EXPECT_EQ(NetUtils::ParseIpAddressV6("four.example"), v4b);
    EXPECT_EQ(NetUtils::ParseIpAddressV6("none.example"), std::nullopt);
    // The resolver would throw for this name, so getting the address back shows that a literal is
    // parsed without a lookup.
    EXPECT_EQ(NetUtils::ParseIpAddressV6("10.9.8.7"), IpAddress::V4(10, 9, 8, 7));
    EXPECT_EQ(NetUtils::ParseIpAddressV6("gone.example"), std::nullopt);
    // The failed lookup is caught and logged here, unlike in GetIPAddress; an empty result gives
    // nullopt without this warning.
    EXPECT_EQ(log.Count("Name or service not known", Host::LogType::Warning), 1);
}

}  // namespace
