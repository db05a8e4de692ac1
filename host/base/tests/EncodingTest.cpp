/*
 * Checks the encoding, hashing, compression and parsing helpers against published vectors, round
 * trips and malformed input. Success and failure are read from the returned value: a result that
 * can be tested for presence, plus an optional error string whose wording is matched only by a key
 * word. Size limits are probed right at their edge, so an off-by-one in a limit shows up here. The
 * tests share no state, and the one that needs files works in a directory named after its own
 * process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "host/base/Base64.h"
#include "host/base/Digest.h"
#include "host/base/Guid.h"
#include "host/base/Hash128.h"
#include "host/base/Gzip.h"
#include "host/base/Json.h"
#include "host/base/Regex.h"
#include "host/base/Xml.h"

namespace {

using namespace Host;

TEST(EncodingTest, Base64KnownVectorsAndStrictDecoding) {
    // RFC 4648 section 10.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    // The empty pair matters: decoding "" must give a present but empty result, not a failure.
    // ASSERT is used because the line after it dereferences the result.
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(plain), encoded);
        const auto back = Base64::Decode(encoded);
        ASSERT_TRUE(back) << encoded;
        EXPECT_EQ(ToText(*back), plain);
    }
    // The first three bytes split into the six-bit values 0, 15, 63 and 59, which are A, P, / and
    // 7. So the vector covers the last letter of the alphabet, and the lone 0x80 covers double
    // padding.
    const Bytes binary = {0x00, 0xFF, 0xFB, 0x80};
    EXPECT_EQ(Base64::Encode(binary), "AP/7gA==");
    EXPECT_EQ(Base64::Decode("AP/7\r\ngA==").value(), binary);  // wrapped lines

    // Missing, surplus or misplaced padding, data after padding, the URL-safe letters - and _, and
    // non-ASCII bytes must all fail. Line breaks are tolerated above, but that leniency does not
    // extend to these.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v=", "Zg==Zg==", "Zm-v", "Zm_v", "Zm9\xC3\xA9", "=Zm9"})
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
}

TEST(EncodingTest, DigestsMatchPublishedVectors) {
    struct Case {
        std::string input, md5, sha1, sha256;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0", "c12252ceda8be8994d5fa0290a47231c1d16aae3",
         "f7846f55cf23e14eebeab5b4e1550cad5b509e3348fbc4efa3a1413d393cb650"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Digest::Md5Hex(c.input), c.md5);
        EXPECT_EQ(Digest::Sha1Hex(c.input), c.sha1);
        EXPECT_EQ(Digest::Sha256Hex(c.input), c.sha256);
    }
    // Md5 returns the raw digest, so its size is 16 bytes and not the 32 digits that Md5Hex gives.
    EXPECT_EQ(Digest::Md5(std::string("abc")).size(), 16u);
    // RFC 4231 test case 2.
    EXPECT_EQ(Digest::HmacSha256Hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // The check value of the CRC-32 catalogue, and of empty input.
    EXPECT_EQ(Digest::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Digest::Crc32(""), 0u);
    // Each byte gives two lower-case digits, so the leading zero byte must stay as "00".
    EXPECT_EQ(Hex::Encode(Bytes{0x00, 0xAB, 0x7F}), "00ab7f");
}

TEST(EncodingTest, GzipRoundTripAndBadInput) {
    std::string text;
    // The loop makes 18,890 bytes of repetitive text, enough for the packed size to fall well
    // under a third despite the fixed gzip overhead.
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + "\n";
    const Bytes packed = Gzip::Compress(text);
    // A gzip member has at least a 10-byte header and an 8-byte trailer. Stopping here also keeps
    // the indexing below within bounds.
    ASSERT_GE(packed.size(), 18u);
    EXPECT_EQ(packed[0], 0x1F);
    EXPECT_EQ(packed[1], 0x8B);
    EXPECT_LT(packed.size(), text.size() / 3);
    // The limit equals the output size exactly, so it is inclusive; one byte less is refused
    // further down.
    EXPECT_EQ(ToText(Gzip::Decompress(packed, text.size()).value()), text);

    // Two members read as one stream.
    Bytes two = Gzip::Compress("ab");
    const Bytes second = Gzip::Compress("cd");
    two.insert(two.end(), second.begin(), second.end());
    EXPECT_EQ(ToText(Gzip::Decompress(two, 100).value()), "abcd");

    std::string error;
    EXPECT_FALSE(Gzip::Decompress(packed, text.size() - 1, &error));
    EXPECT_NE(error.find("exceeds"), std::string::npos) << error;
    // The cut falls inside the 8-byte trailer. All the compressed data is still there, so only a
    // reader that insists on the whole trailer notices.
    Bytes truncated(packed.begin(), packed.end() - 5);
    EXPECT_FALSE(Gzip::Decompress(truncated, text.size()));
    Bytes flipped = packed;
    // The trailer holds four CRC bytes and then four length bytes, so the sixth byte from the end
    // is the third CRC byte.
    flipped[flipped.size() - 6] ^= 0x01;  // checksum no longer matches
    EXPECT_FALSE(Gzip::Decompress(flipped, text.size()));
    Bytes trailing = packed;
    // A second complete member is accepted above, but a stray byte that starts no member must fail
    // the whole call.
    trailing.push_back('x');
    EXPECT_FALSE(Gzip::Decompress(trailing, text.size()));
    EXPECT_FALSE(Gzip::Decompress(std::string("not gzip at all"), 100));
    EXPECT_FALSE(Gzip::Decompress(Bytes{}, 100));
}

TEST(EncodingTest, AFileIsCompressedThroughAPrivateTemporaryOfItsOwn) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("brask-gzip-" + std::to_string(::getpid()));
    // Process ids are reused, so a directory left by an earlier run could have this name and would
    // upset the file count at the end.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string input = (dir / "day.log").string(), output = (dir / "day.log.gz").string();
    const std::string text = "line one\nline two\n";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before CompressFile reads it.
    std::ofstream(input) << text;
    // A link left under a temporary's name is never written through.
    const std::string outside = (dir / "outside").string();
    std::ofstream(outside) << "outside";
    fs::create_symlink(outside, output + ".tmp");
    std::string error;
    ASSERT_TRUE(Gzip::CompressFile(input, output, &error)) << error;
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read(outside), "outside");
    EXPECT_EQ(ToText(Gzip::Decompress(read(output), text.size()).value()), text);
    EXPECT_EQ(fs::status(output).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    // The four entries are day.log, day.log.gz, outside and the planted .tmp link, which is left
    // in place.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4) << "no temporary stays";
    fs::remove_all(dir);
}

TEST(EncodingTest, GuidsAreRandomVersionFour) {
    // The fixed 4 is the version digit, and [89ab] holds the variant, whose top two bits are 10.
    const Regex dForm("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const Guid g = Guid::NewGuid();
        const std::string d = g.ToString();
        EXPECT_TRUE(dForm.IsMatch(d)) << d;
        EXPECT_EQ(g.ToString('N'), Regex::Replace(d, "-", ""));
        seen.insert(d);
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_TRUE(Guid().IsEmpty());
    EXPECT_EQ(Guid().ToString('N'), std::string(32, '0'));
}

TEST(EncodingTest, JsonAndXmlParsingIsBoundedAndNeverThrows) {
    std::string error;
    // The "]" inside the string must not be taken as the end of the array.
    EXPECT_EQ(ParseJson(R"({"a":[1,2,{"b":"]"}]})").value()["a"][2]["b"], "]");
    EXPECT_FALSE(ParseJson("{\"a\":", &error));
    EXPECT_FALSE(error.empty());
    // The brackets balance, so only the nesting limit can reject this text, and the message has to
    // say so.
    EXPECT_FALSE(ParseJson(std::string(10000, '[') + std::string(10000, ']'), &error));
    EXPECT_NE(error.find("deeper"), std::string::npos);
    // The text is three bytes long against a limit of two; the other limits keep their defaults.
    EXPECT_FALSE(ParseJson("[1]", &error, {.maxBytes = 2}));

    const auto doc = ParseXml("<root><item id=\"7\" name=\"x\"/></root>");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->child("root").child("item").attribute("id").as_int(), 7);
    EXPECT_FALSE(ParseXml("<root><item></root>", &error));
    EXPECT_NE(error.find("offset"), std::string::npos);
    EXPECT_FALSE(ParseXml("<a/>", &error, 3));
}

TEST(EncodingTest, Hash128ParsesAndPrintsThirtyTwoHexDigits) {
    // Mixed case is accepted on input, but printing is lower case, so the text does not come back
    // unchanged while the hash does.
    const std::string text = "7cAB0123456789abcdef0123456789ef";
    const Host::Hash128 hash = Host::Hash128::Parse(text);
    EXPECT_TRUE(hash.IsValid());
    EXPECT_EQ(hash.ToString(), "7cab0123456789abcdef0123456789ef");
    EXPECT_EQ(Host::Hash128::Parse(hash.ToString()), hash);
    EXPECT_EQ(hash.Bytes()[0], 0x7c);
    EXPECT_EQ(Host::Hash128().ToString(), std::string(32, '0'));
    EXPECT_FALSE(Host::Hash128().IsValid());
    // Parse reports bad text by returning an invalid hash, so callers must test IsValid. The
    // entries are empty, too short, one digit too long, ending in a non-hex letter, and holding
    // path characters.
    for (const char* bad : {"", "7cab", "7cab0123456789abcdef0123456789efa", "7cab0123456789abcdef0123456789eg",
                            "../23456789abcdef0123456789abcdef"}) {
        EXPECT_FALSE(Host::Hash128::IsHashText(bad)) << bad;
        EXPECT_FALSE(Host::Hash128::Parse(bad).IsValid()) << bad;
    }
}

TEST(EncodingTest, HasherFedInChunksEqualsTheOneShotDigest) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    const std::string_view all = text;
    for (auto algorithm : {Digest::Hasher::Algorithm::Md5, Digest::Hasher::Algorithm::Sha1,
                           Digest::Hasher::Algorithm::Sha256}) {
        Digest::Hasher hasher(algorithm);
        hasher.Update(all.substr(0, 10));
        // An empty chunk between two real ones must leave the running state untouched.
        hasher.Update(all.substr(10, 0));
        hasher.Update(all.substr(10));
        const auto oneShot = algorithm == Digest::Hasher::Algorithm::Md5    ? Digest::Md5(all)
                             : algorithm == Digest::Hasher::Algorithm::Sha1 ? Digest::Sha1(all)
                                                                            : Digest::Sha256(all);
        EXPECT_EQ(hasher.Final(), oneShot);
        // Final starts the hasher again: the next digest is of nothing.
        const auto empty = algorithm == Digest::Hasher::Algorithm::Md5    ? Digest::Md5(ByteView())
                           : algorithm == Digest::Hasher::Algorithm::Sha1 ? Digest::Sha1(ByteView())
                                                                          : Digest::Sha256(ByteView());
        EXPECT_EQ(hasher.Final(), empty);
    }
    Digest::Hasher md5(Digest::Hasher::Algorithm::Md5);
    EXPECT_EQ(Hex::Encode(md5.Final()), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
