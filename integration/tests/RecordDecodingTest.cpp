// The records' decoding: round trips of every field of every type, what is skipped, and what
// fails.
#include <gtest/gtest.h>

#include <stdexcept>

#include "integration/Script/Analytics/Records/MessageRegistry.h"
#include "integration/Script/Analytics/Records/Msg_Framework_bi_kinesis_pb_client.h"
#include "integration/tests/RecordTestSupport.h"

namespace Qor {
namespace {

using Testing::Encoded;
using Testing::FillEveryField;
using Testing::Hex;
using Testing::ToHex;

// Decodes bytes into records through Proto::Reader and checks the result by reading fields, by
// encoding again or by the text form. The round trips start from records filled through their
// field tables, while the other inputs are mostly written by hand in hexadecimal to reach what the
// encoder does not produce: odd orders, foreign fields, broken lengths. Making a record by name
// needs the types registered first, so the tests that use the registry call an initializer before
// anything else.
template <typename T>
void ExpectRoundTrip() {
    T filled;
    FillEveryField(filled);
    const std::string bytes = Encoded(filled);
    // Read back into a record of the type made by the registry, as a stored record is.
    const auto read = Proto::MessageRegistry::Create(T::kTypeName);
    Proto::Reader reader(bytes);
    read->Decode(reader);
    // Comparing the bytes written again also compares the order of map entries, which a lookup by
    // key would miss; hexadecimal keeps a mismatch readable.
    EXPECT_EQ(ToHex(Encoded(*read)), ToHex(bytes)) << T::kTypeName;
    EXPECT_EQ(read->ToString(), filled.ToString()) << T::kTypeName;
}

TEST(RecordDecodingTest, EveryFieldOfEveryTypeSurvivesARoundTripWithItsMapOrder) {
    // Registers the types; without it the registry could not make the records by name when this
    // test runs alone.
    Msg_Framework_bi_kinesis_pb_client::Initlize();
    ExpectRoundTrip<UserClick>();
    ExpectRoundTrip<UserEvent>();
    ExpectRoundTrip<UserClientSetting>();
    ExpectRoundTrip<ClientApplicationLog>();
    ExpectRoundTrip<ClientNetworkInfo>();
    ExpectRoundTrip<ClientHttpRequest>();
    ExpectRoundTrip<ClientTCPConnect>();
    ExpectRoundTrip<ClientTCPDisconnect>();
    ExpectRoundTrip<ClientHeartbeatLatency>();
    ExpectRoundTrip<InGameMail>();
    ExpectRoundTrip<UserFte>();
    ExpectRoundTrip<ClientFps>();

    // Checks real values once, since a mistake shared by encoding and decoding could still give
    // equal bytes above.
    UserEvent filled;
    FillEveryField(filled);
    const std::string bytes = Encoded(filled);
    UserEvent read;
    Proto::Reader reader(bytes);
    read.Decode(reader);
    ASSERT_EQ(read.JsonAttrs().size(), 3u);
    auto it = read.JsonAttrs().begin();
    // The filler counts up before each field, starting from 1, so TestFlag gets 2, Sid 3 and
    // JsonAttrs, the ninth field, 10: hence the key z10, the -3 in Sid and the 2000 in TestFlag.
    EXPECT_EQ(it->first, "z10");  // added first, kept first
    EXPECT_EQ((++it)->first, "a");
    EXPECT_EQ(it->second, "");
    EXPECT_EQ((++it)->first, "");
    EXPECT_EQ(it->second, "no key");
    EXPECT_EQ(read.Sid(), -(std::int64_t{1} << 40) - 3);
    EXPECT_EQ(read.TestFlag(), 2000);
}

TEST(RecordDecodingTest, FieldsInAnyOrderAndTheLastOccurrenceWin) {
    UserClick read;
    // Field 11 comes first and 100 before 1. TestFlag is given as 1 then 7, and ControlId as "x"
    // then "y". The map entry's length 3 is padded to five bytes (83 80 80 80 00), and the entry
    // has a key but no value.
    const std::string bytes = Hex("5a 01 62 a2 06 83 80 80 80 00 0a 01 6b 08 01 08 07 42 01 78 42 01 79");
    Proto::Reader reader(bytes);
    read.Decode(reader);
    EXPECT_EQ(read.BusinessName(), "b");
    EXPECT_EQ(read.TestFlag(), 7);
    EXPECT_EQ(read.ControlId(), "y");
    EXPECT_TRUE(read.JsonAttrs().Contains("k"));
}

TEST(RecordDecodingTest, UnknownFieldsAndWrongWireTypesAreSkippedAndDropped) {
    UserEvent source;
    source.SetSid(5);
    source.SetEventName("heartbeat");
    source.JsonAttrs().Add("k", "v");
    const std::string clean = Encoded(source);
    // The wrongly typed fields follow the good ones on purpose: if one were taken as a value, it
    // would overwrite the Sid or EventName already read.
    const std::string noisy = Hex("c8 03 05") +                    // field 57, varint
                              clean + Hex("40 07") +               // EventName (8) as a varint
                              Hex("15 01 02 03 04") +              // Sid (2) as fixed32
                              Hex("09 01 02 03 04 05 06 07 08") +  // field 1 as fixed64
                              Hex("a3 06 08 01 a4 06") +           // field 100 as a group holding a varint
                              Hex("a2 06 05 1a 01 78 0a 00");      // an entry with an unknown field 3 and an empty key
    UserEvent read;
    Proto::Reader reader(noisy);
    read.Decode(reader);
    EXPECT_EQ(read.Sid(), 5);
    EXPECT_EQ(read.EventName(), "heartbeat");
    // The last entry counts although its key is empty and its value absent; both read as empty
    // text. The group with number 100 adds no entry.
    ASSERT_EQ(read.JsonAttrs().size(), 2u);
    EXPECT_EQ(read.JsonAttrs().At(""), "");
    UserEvent expected;
    expected.SetSid(5);
    expected.SetEventName("heartbeat");
    expected.JsonAttrs().Add("k", "v");
    expected.JsonAttrs().Add("", "");
    // Encoding again shows that the skipped fields are not kept for a later write.
    EXPECT_EQ(ToHex(Encoded(read)), ToHex(Encoded(expected)));

    // FpsArr only in packed form: unpacked samples are skipped.
    ClientFps fps;
    // Tag 50 is field 10 as a single varint (60, then 59); the packed list has tag 52.
    const std::string unpacked = Hex("50 3c 50 3b");
    Proto::Reader fpsReader(unpacked);
    fps.Decode(fpsReader);
    EXPECT_TRUE(fps.FpsArr().empty());
}

TEST(RecordDecodingTest, MalformedInputFails) {
    // A repeated map key fails, unlike a repeated plain field, where the last one wins. Limits
    // nest: in "a length past its entry" the five bytes are there, but the entry ends after two,
    // and in the packed list the varint's second byte lies outside the list's length of 1. Ten
    // bytes are the most a 64-bit varint may take.
    const struct {
        const char* what;
        const char* hex;
    } cases[] = {
        {"a JsonAttrs key twice", "a2 06 03 0a 01 6b a2 06 05 0a 01 6b 12 00"},
        {"ends inside a varint", "10 85"},
        {"ends inside a tag", "a2"},
        {"ends before a value", "10"},
        {"a length past the end", "42 05 61 62"},
        {"an entry length past the end", "a2 06 09 0a 01 6b"},
        {"a length past its entry", "a2 06 02 0a 05 61 62 63 64 65"},
        {"a varint of eleven bytes", "10 ff ff ff ff ff ff ff ff ff ff 01"},
        {"field number 0", "00 01"},
        {"wire type 6", "0e"},
        {"wire type 7", "0f"},
        {"a group end without its start", "0c"},
        {"a group that never ends", "0b 08 01"},
        {"ends inside a float", "4d 00 00"},
        {"ends inside the packed list", "52 01 ff 01"},
    };
    for (const auto& c : cases) {
        const std::string bytes = Hex(c.hex);
        // ClientFps has int32, int64, text, float, list and map fields.
        ClientFps record;
        Proto::Reader reader(bytes);
        EXPECT_THROW(record.Decode(reader), Proto::DecodeError) << c.what;
    }
    std::string deep;
    // 0b is the start tag of field 1 as a group, so each pass opens one level more inside the
    // last.
    for (int i = 0; i < 101; ++i) deep += Hex("0b");
    ClientFps record;
    Proto::Reader reader(deep);
    EXPECT_THROW(record.Decode(reader), Proto::DecodeError) << "groups nested 101 deep";
}

TEST(RecordDecodingTest, DecodingReplacesEverythingTheRecordHeld) {
    InGameMail record;
    FillEveryField(record);
    // 38 and 3a are both field 7, as a varint and as text, so only the second reaches MailId.
    // Everything the filler set has to be gone, because decoding starts from defaults and does not
    // merge.
    const std::string bytes = Hex("38 00 3a 01 6d");  // MailId "m" (and an int field 7 skipped)
    Proto::Reader reader(bytes);
    record.Decode(reader);
    InGameMail expected;
    expected.SetMailId("m");
    EXPECT_EQ(record.ToString(), expected.ToString());
    EXPECT_TRUE(record.RewardList().empty());
}

TEST(RecordDecodingTest, TheRegistryKnowsTheTypesByTheirSimpleNamesOnly) {
    // The types may already be registered by Initlize when the tests share a process, so
    // registering them again has to be accepted.
    Msg_Framework_bi_kinesis_pb_client::HotFix_Initlize();
    EXPECT_TRUE(Proto::MessageRegistry::Contains("ClientTCPConnect"));
    EXPECT_FALSE(Proto::MessageRegistry::Contains("Qor.ClientTCPConnect"));
    // An unknown name throws and gives no null pointer; Contains is the way to ask first.
    EXPECT_THROW(Proto::MessageRegistry::Create("NoSuchRecord"), std::out_of_range);
}

}  // namespace
}  // namespace Qor
