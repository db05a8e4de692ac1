/*
 * Pins down the packet codec at byte level: a frame is a four-byte length, a flags byte, a
 * four-byte checksum field and the payload. The helpers build bodies by hand so that decoding is
 * tested apart from encoding, and the last test joins the two. Encryption runs as a continuous
 * keystream, so several tests depend on whether an encryptor is fresh or has already been used.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "network/Crypto/Crc.h"
#include "network/Crypto/CryptoExceptions.h"
#include "network/Crypto/ZLib.h"
#include "network/Helper/NetHelper.h"
#include "network/Net/Common/CPack.h"
#include "network/Net/Common/NetException.h"

namespace {

using namespace Net::Common;

// Passed as both constructor arguments wherever an encryptor or decryptor is made, so the two
// sides start in the same state.
const Host::Bytes kKey = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                          0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
constexpr std::uint32_t kPlainDraw = 7, kEncryptDraw = 12;  // 7 % 10 leaves it plain, 12 % 10 encrypts

// Bytes wrap at 256: with seed 1, index 19 gives 248 and index 20 gives 261, stored as 5. Another
// seed gives other content of the same length.
Host::Bytes Pattern(std::size_t n, int seed = 1) {
    Host::Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(i * 13 + seed);
    return out;
}

// A body as a peer may send it: flags, checksum field (the right CRC when `crc` is none and the
// flag is set), payload.
Host::Bytes Body(std::uint8_t flags, const Host::Bytes& payload, std::optional<std::uint32_t> crc = std::nullopt) {
    Host::Bytes out{flags, 0, 0, 0, 0};
    // The checksum covers the payload as passed in, so for an encrypted body it is taken over the
    // encrypted bytes. Without flag 0x20 the field is 0 unless a test forces a value.
    std::uint32_t field = crc.value_or(
        (flags & 0x20) ? static_cast<std::uint32_t>(Crypto::Crc::Crc32(payload, 0, static_cast<int>(payload.size()))) : 0);
    std::memcpy(out.data() + 1, &field, 4);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

Host::Bytes Encrypted(const Host::Bytes& plain) {
    // Made anew on each call, so the result matches only the first encryption of a stream.
    Crypto::AesEncryptor encryptor(kKey, kKey);
    PooledMemoryStream out;
    encryptor.Encrypt(plain, 0, static_cast<int>(plain.size()), out);
    return out.ToArray();
}

// Returns the text of the failure, so a body that unexpectedly decodes shows up as a mismatch with
// the expected message.
std::string DecodeError(const Host::Bytes& body, int recvIndex) {
    Crypto::AesDecryptor decryptor(kKey, kKey);
    PooledMemoryStream out;
    try {
        CPack().Decode(body, out, 0, static_cast<int>(body.size()), &decryptor, recvIndex);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(CPackTest, EncodeWritesTheFrame) {
    Crypto::AesEncryptor encryptor(kKey, kKey);
    PooledMemoryStream out;
    out.Write(Host::Bytes{0xEE});  // the frame goes behind what the stream holds
    CPack(([] { return kPlainDraw; })).Encode({}, out, 0, 0, &encryptor, 2, 224);
    // After the untouched 0xEE, the length 5 counts the flags byte and the checksum field but not
    // itself, lowest byte first; then come index 2 as the flags and a zero checksum.
    EXPECT_EQ(out.ToArray(), (Host::Bytes{0xEE, 5, 0, 0, 0, 2, 0, 0, 0, 0}));

    out.SetLength(0);
    CPack(([] { return kEncryptDraw; })).Encode({}, out, 0, 0, &encryptor, 33, 224);
    // The index has five bits, so 33 wraps to 1, and with the encryption flag 0x40 the byte is
    // 0x41.
    EXPECT_EQ(out.ToArray(), (Host::Bytes{5, 0, 0, 0, 0x41, 0, 0, 0, 0}));

    // Ten bytes at offset 3 of a hundred, plain and encrypted.
    const Host::Bytes source = Pattern(100);
    const Host::Bytes ten(source.begin() + 3, source.begin() + 13);
    for (const std::uint32_t draw : {kPlainDraw, kEncryptDraw}) {
        SCOPED_TRACE(draw);
        // A new encryptor for each draw, because the comparison with Encrypted holds only from the
        // start of the keystream.
        Crypto::AesEncryptor fresh(kKey, kKey);
        out.SetLength(0);
        CPack([draw] { return draw; }).Encode(source, out, 3, 10, &fresh, 30, 224);
        const Host::Bytes frame = out.ToArray();
        ASSERT_EQ(frame.size(), 19u);
        // Ten payload bytes plus five make 15, and the length field itself brings the frame to 19.
        // Index 30 is 0x1E, or 0x5E with the encryption flag.
        EXPECT_EQ(Helper::NetHelper::ToInt32(frame, 0), 15);
        const bool encrypted = draw == kEncryptDraw;
        EXPECT_EQ(frame[4], encrypted ? 0x5E : 0x1E);
        EXPECT_EQ(Helper::NetHelper::ToUInt32(frame, 5), 0u);
        EXPECT_EQ(Host::Bytes(frame.begin() + 9, frame.end()), encrypted ? Encrypted(ten) : ten);
    }
    // Offset 95 plus 10 bytes runs past the 100 available. The missing encryptor must be refused
    // whatever number is drawn, since this codec draws its own.
    EXPECT_THROW(CPack().Encode(source, out, 95, 10, &encryptor, 0, 224), std::out_of_range);
    EXPECT_THROW(CPack().Encode(source, out, 0, 10, nullptr, 0, 224), Crypto::ArgumentNullException);
}

TEST(CPackTest, ThreePacketsInTenAreEncrypted) {
    Crypto::AesEncryptor encryptor(kKey, kKey);
    PooledMemoryStream out;
    CPack pack;
    int encrypted = 0;
    for (int i = 0; i < 10000; ++i) {
        out.SetLength(0);
        pack.Encode({}, out, 0, 0, &encryptor, 0, 224);
        encrypted += (out.GetBuffer()[4] & 0x40) != 0;
    }
    // About 3000 of 10000 are expected with a standard deviation near 46, so a margin of 300 makes
    // a chance failure very unlikely.
    EXPECT_GT(encrypted, 2700);
    EXPECT_LT(encrypted, 3300);
}

TEST(CPackTest, DecodeRejectsBadBodies) {
    const Host::Bytes payload = Pattern(40);
    const std::int32_t crc = Crypto::Crc::Crc32(payload, 0, 40);
    Host::Bytes overCap = {0xFF, 0xFF, 0xFF, 0xFF};
    Host::Bytes shortBlock = Crypto::ZLib::Zip(payload, 0, 40);
    // The block opens with its unpacked size, highest byte first, so raising the fourth byte turns
    // 40 into 41.
    shortBlock[3] += 1;  // announces one byte more than the block holds
    struct Case {
        const char* name;
        Host::Bytes body;
        int expected;
        std::string message;
    };
    // The messages are compared whole, including their odd spacing. Checksums print as signed
    // numbers, so 0xFFFFFFFF appears as -1, and a body without the checksum flag must carry 0 in
    // that field.
    const Case cases[] = {
        {"index", Body(0x03, payload), 2, "Recv error idx 3   lidx2"},
        {"wrong checksum", Body(0x20, payload, 1), 0, "Recv error crc32 1   ncrc32" + std::to_string(crc)},
        {"checksum printed signed", Body(0x20, payload, 0xFFFFFFFFu), 0, "Recv error crc32 -1   ncrc32" + std::to_string(crc)},
        {"a checksum without its flag", Body(0x00, payload, 5), 0, "Recv error crc32 5   ncrc320"},
        {"a compressed payload without its count", Body(0x80, {1, 2}), 0, "Recv Decode data null"},
        {"under five bytes", {0, 0, 0}, 0, "Recv error packet size 3, less than 5"},
        {"more than the frame limit", Body(0x80, overCap), 0,
         "LZ4: a block announcing 4294967295 bytes, more than the limit of 16777216"},
        {"a block short of its count", Body(0x80, shortBlock), 0, "LZ4: the block does not decode to its 41 bytes"},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeError(c.body, c.expected), c.message) << c.name;
}

TEST(CPackTest, DecodeReadsEveryFlagCombination) {
    const Host::Bytes payload = Pattern(300);
    const Host::Bytes zipped = Crypto::ZLib::Zip(payload, 0, 300);
    struct Case {
        const char* name;
        Host::Bytes body;
    };
    // Index 7 sits in the low bits of each flags byte, with 0x20 for checksum, 0x40 for encryption
    // and 0x80 for compression: 0xE7 is all three. Compression is applied before encryption, so
    // decoding has to decrypt first.
    const Case cases[] = {
        {"plain", Body(0x07, payload)},
        {"checksummed", Body(0x27, payload)},
        {"encrypted", Body(0x47, Encrypted(payload))},
        {"compressed", Body(0x87, zipped)},
        {"compressed and encrypted", Body(0xC7, Encrypted(zipped))},
        {"everything", Body(0xE7, Encrypted(zipped))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Crypto::AesDecryptor decryptor(kKey, kKey);
        PooledMemoryStream out;
        out.Write(Host::Bytes{9});
        // The body sits inside a larger buffer.
        Host::Bytes buffer(3, 0xAB);
        // Three foreign bytes before the body and one after it show that decoding keeps to the
        // given offset and count; the 9 already in the output shows that it appends.
        buffer.insert(buffer.end(), c.body.begin(), c.body.end());
        buffer.push_back(0xCD);
        CPack().Decode(buffer, out, 3, static_cast<int>(c.body.size()), &decryptor, 7);
        Host::Bytes expected{9};
        expected.insert(expected.end(), payload.begin(), payload.end());
        EXPECT_EQ(out.ToArray(), expected);
    }
}

TEST(CPackTest, FailuresLeaveKeystreamAndOutputAlone) {
    const Host::Bytes first = Pattern(20, 1), second = Pattern(20, 2);
    Crypto::AesEncryptor encryptor(kKey, kKey);
    PooledMemoryStream wire;
    // Both texts go through one encryptor, so secondCipher decrypts properly only after exactly
    // the 20 bytes of firstCipher have been consumed.
    encryptor.Encrypt(first, 0, 20, wire);
    const Host::Bytes firstCipher = wire.ToArray();
    wire.SetLength(0);
    encryptor.Encrypt(second, 0, 20, wire);
    const Host::Bytes secondCipher = wire.ToArray();

    Crypto::AesDecryptor decryptor(kKey, kKey);
    PooledMemoryStream out;
    out.Write(Host::Bytes{1, 2});
    CPack pack;
    const auto decode = [&](const Host::Bytes& body, int index) {
        pack.Decode(body, out, 0, static_cast<int>(body.size()), &decryptor, index);
    };
    // Here the index is 1 where 0 is expected; the next body has a checksum of 99 without the
    // checksum flag. Both are refused before decryption.
    EXPECT_THROW(decode(Body(0x41, firstCipher), 0), NetException);
    EXPECT_THROW(decode(Body(0x40, firstCipher, 99), 0), NetException);
    Host::Bytes badBlock = Body(0xC0, firstCipher);
    // Decryption yields 1, 14, 27, 40 as the first four bytes, which read as a size of 17701672,
    // above the limit of 16777216.
    EXPECT_THROW(decode(badBlock, 0), Crypto::CompressionException);
    EXPECT_EQ(out.ToArray(), (Host::Bytes{1, 2}));
    EXPECT_EQ(out.Position(), 2u);

    // The compressed failure used the keystream (it was decrypted first); start again in step.
    Crypto::AesDecryptor inStep(kKey, kKey);
    out.SetLength(0);
    // The 25 is five header bytes plus 20 of payload. This refusal must leave the keystream where
    // it was, or the same body could not decode with index 1 two calls later.
    EXPECT_THROW(pack.Decode(Body(0x41, firstCipher), out, 0, 25, &inStep, 0), NetException);
    pack.Decode(Body(0x00, second), out, 0, 25, &inStep, 0);  // plain: the keystream does not move
    pack.Decode(Body(0x41, firstCipher), out, 0, 25, &inStep, 1);
    pack.Decode(Body(0x42, secondCipher), out, 0, 25, &inStep, 2);
    Host::Bytes expected = second;
    expected.insert(expected.end(), first.begin(), first.end());
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(out.ToArray(), expected);
}

TEST(CPackTest, EncodedFramesDecodeInStepAtThePeer) {
    // One encryptor and one decryptor serve all 100 frames, and the codec's own draws mix plain
    // and encrypted ones. If either side moved its keystream for a plain frame, later encrypted
    // frames would come out wrong.
    Crypto::AesEncryptor encryptor(kKey, kKey);
    Crypto::AesDecryptor decryptor(kKey, kKey);
    CPack pack;
    PooledMemoryStream frame, out;
    for (int i = 0; i < 100; ++i) {
        // Sizes run from 0 to 297 bytes, so the empty payload is covered too.
        const Host::Bytes payload = Pattern(static_cast<std::size_t>(i * 3), i);
        frame.SetLength(0);
        pack.Encode(payload, frame, 0, static_cast<int>(payload.size()), &encryptor, i % 31, 224);
        out.SetLength(0);
        // Decoding takes the body alone, so the four length bytes are skipped and left out of the
        // count.
        pack.Decode(frame.Data(), out, 4, static_cast<int>(frame.Length()) - 4, &decryptor, i % 31);
        ASSERT_EQ(out.ToArray(), payload) << i;
    }
}

}  // namespace
