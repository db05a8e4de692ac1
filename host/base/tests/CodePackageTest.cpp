/*
 * Tests loading a code package from bytes, and the Ed25519 signatures in Host::Ed25519. The
 * package under test is a file whose path the build supplies as HOST_TEST_PACKAGE; its methods are
 * found by type and method name and call back into this executable. The callback appends to a
 * shared list, from which the test reads which methods ran and with what state.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/base/CodePackage.h"
#include "host/base/Ed25519.h"

namespace {

// Filled by the callback below and cleared by the test that reads it, so entries from an earlier
// run do not count.
std::vector<std::string> g_recorded;

// A file that cannot be opened gives empty bytes, not an error, which is why the loading test
// first asserts that it got some.
Host::Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Host::Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// The package calls this back: it reaches the executable's own symbols.
extern "C" __attribute__((visibility("default"))) void HostPackageTestRecord(const char* what) {
    // Stores a copy of the text, so the entry does not depend on the package's memory.
    g_recorded.emplace_back(what);
}

namespace {

TEST(CodePackageTest, LoadsFromBytesFindsMethodsAndBindsToTheHost) {
    const Host::Bytes bytes = ReadFile(HOST_TEST_PACKAGE);
    ASSERT_FALSE(bytes.empty());
    g_recorded.clear();
    std::string error;
    const auto package = Host::CodePackage::Load(bytes, &error);
    ASSERT_TRUE(package) << error;
    // An unknown method and an unknown type both give null, so a result has to be checked before
    // it is called.
    EXPECT_EQ(package->Find("Host.Tests.Package", "Missing"), nullptr);
    EXPECT_EQ(package->Find("Host.Tests.Other", "Start"), nullptr);
    const auto start = package->Find("Host.Tests.Package", "Start");
    ASSERT_NE(start, nullptr);
    start();
    // The second call must record "started again": the package keeps its state between calls.
    start();
    // A second load of the same bytes is a copy of its own, with its own state.
    const auto again = Host::CodePackage::Load(bytes, &error);
    ASSERT_TRUE(again) << error;
    // Records "started once" although the first package has already started twice, which shows
    // that the two loads share no state.
    again->Find("Host.Tests.Package", "Start")();
    EXPECT_EQ(g_recorded, (std::vector<std::string>{"started once", "started again", "started once"}));
    // What a method throws reaches its caller.
    EXPECT_THROW(package->Find("Host.Tests.Package", "Fail")(), std::runtime_error);
}

TEST(CodePackageTest, RefusesWhatIsNoPackage) {
    Host::Bytes truncated = ReadFile(HOST_TEST_PACKAGE);
    // A third of the file still begins like an object file but lacks the rest, unlike the "nope"
    // case, which fails from its first bytes.
    truncated.resize(truncated.size() / 3);
    // Each reason is only the beginning of the message, since what follows the colon comes from
    // the system's loader. The last case needs the library at that path: if it were absent, the
    // bytes would be empty and the reason a different one.
    const struct {
        const char* name;
        Host::Bytes bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "the package is empty"},
        {"not an object file", Host::Bytes{'n', 'o', 'p', 'e'}, "the package cannot be loaded: "},
        {"cut short", truncated, "the package cannot be loaded: "},
        // A shared object without the lookup function: the host's own C library.
        {"no lookup", ReadFile("/lib/x86_64-linux-gnu/libz.so.1"), "the package exports no vyn_package_lookup"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(Host::CodePackage::Load(c.bytes, &error), nullptr) << c.name;
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.name << ": " << error;
    }
}

TEST(Ed25519Test, SignsAndVerifiesExactlyTheBytes) {
    // RFC 8032 section 7.1, test 2.
    const Host::Bytes rfcKey = {0x3d, 0x40, 0x17, 0xc3, 0xe8, 0x43, 0x89, 0x5a, 0x92, 0xb7, 0x0a,
                                0xa7, 0x4d, 0x1b, 0x7e, 0xbc, 0x9c, 0x98, 0x2c, 0xcf, 0x2e, 0xc4,
                                0x96, 0x8c, 0xc0, 0xcd, 0x55, 0xf1, 0x2a, 0xf4, 0x66, 0x0c};
    const Host::Bytes rfcMessage = {0x72};
    const Host::Bytes rfcSignature = {0x92, 0xa0, 0x09, 0xa9, 0xf0, 0xd4, 0xca, 0xb8, 0x72, 0x0e, 0x82, 0x0b, 0x5f,
                                      0x64, 0x25, 0x40, 0xa2, 0xb2, 0x7b, 0x54, 0x16, 0x50, 0x3f, 0x8f, 0xb3, 0x76,
                                      0x22, 0x23, 0xeb, 0xdb, 0x69, 0xda, 0x08, 0x5a, 0xc1, 0xe4, 0x3e, 0x15, 0x99,
                                      0x6e, 0x45, 0x8f, 0x36, 0x13, 0xd0, 0xf1, 0x1d, 0x8c, 0x38, 0x7b, 0x2e, 0xae,
                                      0xb4, 0x30, 0x2a, 0xee, 0xb0, 0x0d, 0x29, 0x16, 0x12, 0xbb, 0x0c, 0x00};
    // A published vector ties the result to the standard; signing and verifying with our own pair
    // alone would also pass if both sides shared a mistake.
    EXPECT_TRUE(Host::Ed25519::Verify(rfcKey, rfcMessage, rfcSignature));

    const auto pair = Host::Ed25519::NewKeyPair();
    ASSERT_TRUE(pair);
    const auto signature = Host::Ed25519::Sign(pair->privateKey, "package bytes");
    ASSERT_TRUE(signature);
    EXPECT_TRUE(Host::Ed25519::Verify(pair->publicKey, "package bytes", *signature));
    Host::Bytes flipped = *signature;
    // Changes a single bit, the smallest possible damage to a signature.
    flipped[10] ^= 1;
    const auto other = Host::Ed25519::NewKeyPair();
    // From here on one input at a time is wrong: the message is a letter short, the signature
    // altered, the key someone else's, the key empty.
    EXPECT_FALSE(Host::Ed25519::Verify(pair->publicKey, "package byte", *signature));
    EXPECT_FALSE(Host::Ed25519::Verify(pair->publicKey, "package bytes", flipped));
    EXPECT_FALSE(Host::Ed25519::Verify(other->publicKey, "package bytes", *signature));
    EXPECT_FALSE(Host::Ed25519::Verify({}, "package bytes", *signature));
    // Dropping the first byte leaves 63 of the 64 bytes, so a signature of the wrong length must
    // give false as well.
    EXPECT_FALSE(
        Host::Ed25519::Verify(pair->publicKey, "package bytes", Host::ByteView(*signature).AsText().substr(1)));
    // A private key of the wrong length yields no signature.
    EXPECT_FALSE(Host::Ed25519::Sign("short", "package bytes"));
}

}  // namespace
