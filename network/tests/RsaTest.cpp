/*
 * Checks RSA key generation, the XML form of the keys, and encryption and decryption of bytes and
 * text. One key pair, generated before the first test of the suite, is shared by all of them, so a
 * test must leave it unchanged. The key reader reports bad input by exception, while Encrypt and
 * Decrypt return false, clear their output and write to the exception log. The checks on key form
 * return a bool for readable XML but throw when the text cannot be parsed.
 */
#include <gtest/gtest.h>

#include "host/base/Base64.h"
#include "host/base/Regex.h"
#include "host/testing/LogCapture.h"
#include "network/Crypto/CryptoExceptions.h"
#include "network/Crypto/Rsa.h"
#include "network/Crypto/RsaExtention.h"

namespace {

using namespace Crypto;

// One generated pair for the whole suite: making one is slow.
class RsaTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test and fills the two strings in place, through the
    // references the accessors return.
    static void SetUpTestSuite() { Rsa::Key(privateKey(), publicKey()); }
    static std::string& privateKey() {
        static std::string key;
        return key;
    }
    static std::string& publicKey() {
        static std::string key;
        return key;
    }

    // Returns the text of the first element with this name. The brackets are part of the search,
    // so D does not match DP, and the 2 added to the name's length skips them: 9 characters for
    // Modulus.
    static std::string Element(const std::string& xml, const std::string& name) {
        const auto start = xml.find("<" + name + ">") + name.size() + 2;
        return xml.substr(start, xml.find("</" + name + ">") - start);
    }
};

TEST_F(RsaTest, KeyTextsHaveTheExactForm) {
    const std::string b64 = "[A-Za-z0-9+/]+=*";
    EXPECT_TRUE(Host::Regex::IsMatch(publicKey(), "^<RSAKeyValue><Modulus>" + b64 + "</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>$"));
    std::string form = "^<RSAKeyValue><Modulus>" + b64 + "</Modulus><Exponent>AQAB</Exponent>";
    // The pattern is built in this order, so the private elements have to be written in the same
    // order, with D last.
    for (const char* name : {"P", "Q", "DP", "DQ", "InverseQ", "D"})
        form += std::string("<") + name + ">" + b64 + "</" + name + ">";
    EXPECT_TRUE(Host::Regex::IsMatch(privateKey(), form + "</RSAKeyValue>$"));
    EXPECT_EQ(Host::Base64::Decode(Element(privateKey(), "Modulus"))->size(), 256u);
    // D and InverseQ are numbers that may begin with zero bytes. Their sizes can be fixed at 256
    // and 128 only if those zeros are written too.
    EXPECT_EQ(Host::Base64::Decode(Element(privateKey(), "D"))->size(), 256u);
    EXPECT_EQ(Host::Base64::Decode(Element(privateKey(), "InverseQ"))->size(), 128u);

    // Read back and written again, both forms come out unchanged.
    RsaKey rsa;
    RsaExtention::fromXmlString(rsa, privateKey());
    EXPECT_EQ(RsaExtention::toXmlString(rsa, true), privateKey());
    EXPECT_EQ(RsaExtention::toXmlString(rsa, false), publicKey());
    RsaKey pub;
    RsaExtention::fromXmlString(pub, publicKey());
    EXPECT_EQ(RsaExtention::toXmlString(pub, false), publicKey());
    // A key read from public text has no private numbers to write, so asking for them throws.
    EXPECT_THROW(RsaExtention::toXmlString(pub, true), CryptographicException);
}

TEST_F(RsaTest, KeyTextReading) {
    RsaKey rsa;
    // Another root element.
    try {
        RsaExtention::fromXmlString(rsa, "<RSAPublicKey><Modulus>AQ==</Modulus></RSAPublicKey>");
        ADD_FAILURE();
    } catch (const CryptographicException& e) {
        EXPECT_STREQ(e.what(), "Invalid XML RSA key.");
    }
    // Three kinds of failure: text that is not complete XML, XML whose content is not Base64, and
    // a key with no modulus.
    EXPECT_THROW(RsaExtention::fromXmlString(rsa, "<RSAKeyValue><Modulus>"), XmlException);
    EXPECT_THROW(RsaExtention::fromXmlString(rsa, "<RSAKeyValue><Modulus>**</Modulus></RSAKeyValue>"), FormatException);
    EXPECT_THROW(RsaExtention::fromXmlString(rsa, "<RSAKeyValue><Exponent>AQAB</Exponent></RSAKeyValue>"),
                 CryptographicException);

    // A repeated element replaces the earlier one; elements of other names are left alone.
    const std::string modulus = Element(publicKey(), "Modulus");
    // The first Modulus is a short dummy. The output can equal the public key only if the second
    // one replaced it and Note was skipped.
    const std::string repeated = "<RSAKeyValue><Modulus>AQID</Modulus><Note>x</Note><Modulus>" + modulus +
                                 "</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>";
    RsaExtention::fromXmlString(rsa, repeated);
    EXPECT_EQ(RsaExtention::toXmlString(rsa, false), publicKey());
}

TEST_F(RsaTest, OaepRoundTrips) {
    const Host::Bytes secret = {0, 1, 2, 3, 250, 251, 252, 253, 254, 255, 16, 17, 18, 19, 20, 21};
    std::optional<Host::Bytes> cipher, plain;
    ASSERT_TRUE(Rsa::Encrypt(publicKey(), secret, cipher));
    // The cipher is as long as the modulus, however short the secret is.
    EXPECT_EQ(cipher->size(), 256u);
    ASSERT_TRUE(Rsa::Decrypt(privateKey(), *cipher, plain));
    EXPECT_EQ(plain, secret);
    // OAEP draws fresh randomness for every encryption.
    std::optional<Host::Bytes> again;
    ASSERT_TRUE(Rsa::Encrypt(publicKey(), secret, again));
    EXPECT_NE(again, cipher);

    const std::string text = "key exchange ✓ 世界";
    std::string base64, back;
    ASSERT_TRUE(Rsa::Encrypt(publicKey(), text, base64));
    ASSERT_TRUE(Rsa::Decrypt(privateKey(), base64, back));
    EXPECT_EQ(back, text);
    // The text travels as UTF-16LE.
    std::optional<Host::Bytes> raw;
    ASSERT_TRUE(Rsa::Decrypt(privateKey(), *Host::Base64::Decode(base64), raw));
    // The text has 17 characters, each one UTF-16 unit, hence 34 bytes. In UTF-8 the last three
    // symbols would take three bytes each and the size would differ.
    EXPECT_EQ(raw->size(), 2 * 17u);
    EXPECT_EQ((*raw)[0], 'k');
    EXPECT_EQ((*raw)[1], 0);
}

TEST_F(RsaTest, FailuresAnswerFalseAndLogNoKeyText) {
    Host::Testing::LogCapture log;
    // Both outputs start with content, so the checks show that a failure clears them and leaves no
    // stale result to be used.
    std::string text = "left over";
    std::optional<Host::Bytes> bytes = Host::Bytes{1};
    EXPECT_FALSE(Rsa::Encrypt("<NotAKey/>", "hello", text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(Rsa::Encrypt(publicKey(), Host::Bytes(300, 1), bytes));  // too long for the key
    EXPECT_EQ(bytes, std::nullopt);
    EXPECT_FALSE(Rsa::Decrypt(publicKey(), "AAAA", text));
    EXPECT_FALSE(Rsa::Decrypt(privateKey(), "not base64!", text));
    EXPECT_EQ(text, "");
    bytes = Host::Bytes{1};
    EXPECT_FALSE(Rsa::Decrypt(privateKey(), Host::Bytes(256, 7), bytes));
    EXPECT_EQ(bytes, std::nullopt);

    const auto lines = log.Messages(Host::LogType::Exception);
    // One entry for each of the five failing calls above.
    EXPECT_EQ(lines.size(), 5u);
    const std::string modulus = Element(privateKey(), "Modulus"), d = Element(privateKey(), "D");
    // Looks through the captured log for the first 24 characters of the modulus and of D, so that
    // even a shortened key would be found. Both keys share the modulus, which covers the public
    // text as well.
    for (const auto& line : log.Messages()) {
        EXPECT_EQ(line.find(modulus.substr(0, 24)), std::string::npos) << line;
        EXPECT_EQ(line.find(d.substr(0, 24)), std::string::npos) << line;
    }
}

TEST_F(RsaTest, KeyFormChecks) {
    struct Case {
        std::string key;
        bool isPub, isKey;
    };
    // The two answers are not opposites. An empty D rules out a public key, yet without the other
    // private elements it is no private key either, and both checks say false. A missing exponent
    // or another root element also fails both.
    const Case cases[] = {
        {publicKey(), true, false},
        {privateKey(), false, true},
        {"<RSAKeyValue><Modulus>AQ==</Modulus><Exponent>AQAB</Exponent><D></D></RSAKeyValue>", false, false},
        {"<RSAKeyValue><Modulus>AQ==</Modulus></RSAKeyValue>", false, false},
        {"<KeyValue><Modulus>AQ==</Modulus><Exponent>AQAB</Exponent></KeyValue>", false, false},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters, so a mismatch prints the start of the modulus at most and none of
        // the private elements.
        EXPECT_EQ(Rsa::CheckIsPub(c.key), c.isPub) << c.key.substr(0, 60);
        EXPECT_EQ(Rsa::CheckIsKey(c.key), c.isKey) << c.key.substr(0, 60);
    }
    // Text that cannot be parsed throws and is not reported as false, so callers have to expect
    // both outcomes.
    EXPECT_THROW(Rsa::CheckIsPub("not xml"), XmlException);
    EXPECT_THROW(Rsa::CheckIsKey("<RSAKeyValue><P>@@</P></RSAKeyValue>"), FormatException);
}

}  // namespace
