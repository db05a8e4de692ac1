// The records' encoding, byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "integration/Script/Analytics/Records/MessageRegistry.h"
#include "integration/Script/Analytics/Records/Msg_Framework_bi_kinesis_pb_client.h"
#include "integration/tests/RecordTestSupport.h"

namespace Qor {
namespace {

using Testing::Encoded;
using Testing::Hex;
using Testing::ToHex;

// Compares the bytes that records encode to with hexadecimal written out by hand, so a change of
// field number, field order or length form shows up here. One test makes a default record of every
// listed type through the registry, which has to be initialized first; the others set a few fields
// on a new record and encode it. Texts carry short lengths, while map entries and the packed list
// carry lengths padded to five bytes.
const char* const kTypes[] = {
    "UserClick",         "UserEvent",        "UserClientSetting",   "ClientApplicationLog",   "ClientNetworkInfo",
    "ClientHttpRequest", "ClientTCPConnect", "ClientTCPDisconnect", "ClientHeartbeatLatency", "InGameMail",
    "UserFte",           "ClientFps"};

TEST(RecordEncodingTest, ARecordOfDefaultsWritesNothingButTheEmptyFpsList) {
    Msg_Framework_bi_kinesis_pb_client::Initlize();
    for (const char* type : kTypes) {
        const auto record = Proto::MessageRegistry::Create(type);
        ASSERT_NE(record, nullptr) << type;
        EXPECT_EQ(record->TypeName(), type);
        // ClientFps writes its list even when empty: tag 52 (field 10), then length 0 as 80 80 80
        // 80 00. The string_view makes the comparison one of text, not of pointers.
        EXPECT_EQ(ToHex(Encoded(*record)), std::string_view(type) == "ClientFps" ? "52 80 80 80 80 00" : "") << type;
    }
}

TEST(RecordEncodingTest, EachKindOfValueIsWrittenByTheWireRules) {
    struct Case {
        const char* what;
        // Each case builds its own record, so no value carries over to the next.
        std::function<std::string()> encode;
        const char* hex;
    };
    const Case cases[] = {
        {"TestFlag 0",
         [] {
             // Setting a field to its default leaves no trace, so a reader cannot tell it from one
             // never set.
             UserEvent r;
             r.SetTestFlag(0);
             return Encoded(r);
         },
         ""},
        {"TestFlag 1",
         [] {
             UserEvent r;
             r.SetTestFlag(1);
             return Encoded(r);
         },
         "08 01"},
        {"Port 443",
         [] {
             ClientHttpRequest r;
             // 443 is 3 * 128 + 59: the low seven bits come first with the continuation bit (3b
             // becomes bb), then 03.
             r.SetPort(443);
             return Encoded(r);
         },
         "50 bb 03"},
        {"Port -1",
         [] {
             ClientHttpRequest r;
             // A negative int32 is widened to 64 bits before it is written, so -1 takes ten bytes,
             // not five.
             r.SetPort(-1);
             return Encoded(r);
         },
         "50 ff ff ff ff ff ff ff ff ff 01"},
        {"Sid -2 (int64, no zig-zag)",
         [] {
             UserEvent r;
             r.SetSid(-2);
             return Encoded(r);
         },
         "10 fe ff ff ff ff ff ff ff ff 01"},
        {"InGameMail CreatedAt",
         [] {
             InGameMail r;
             // CreatedAt is field 4 here (tag 20) but field 5 in UserFte (tag 28): a number
             // belongs to its type, not to the name.
             r.SetCreatedAt(1);
             return Encoded(r);
         },
         "20 01"},
        {"UserFte CreatedAt",
         [] {
             UserFte r;
             r.SetCreatedAt(1);
             return Encoded(r);
         },
         "28 01"},
        {"-0.0 is not written",
         [] {
             ClientFps r;
             // -0.0 compares equal to 0, so it counts as the default.
             r.SetSinceStartup(-0.0f);
             return Encoded(r);
         },
         "52 80 80 80 80 00"},
        {"NaN is written",
         [] {
             ClientFps r;
             // NaN compares unequal to 0, so it is written, low byte first.
             r.SetSinceStartup(std::numeric_limits<float>::quiet_NaN());
             return Encoded(r);
         },
         "4d 00 00 c0 7f 52 80 80 80 80 00"},
        {"1.5 after the list",
         [] {
             ClientFps r;
             // The empty list, field 10, still comes before this value, field 11; 1.5 is 3fc00000,
             // written from its low byte.
             r.SetFpsArrDuration(1.5f);
             return Encoded(r);
         },
         "52 80 80 80 80 00 5d 00 00 c0 3f"},
        {"FpsArr 60, 59",
         [] {
             ClientFps r;
             r.FpsArr() = {60, 59};
             return Encoded(r);
         },
         "52 82 80 80 80 00 3c 3b"},
        {"FpsArr -1",
         [] {
             ClientFps r;
             // One sample of -1 takes ten bytes, hence a length of 0a, which padding turns into 8a
             // 80 80 80 00.
             r.FpsArr() = {-1};
             return Encoded(r);
         },
         "52 8a 80 80 80 00 ff ff ff ff ff ff ff ff ff 01"},
        {"one-letter entry",
         [] {
             UserFte r;
             // The length 86 80 80 80 00 is 6: three bytes for the key with its tag and length,
             // three for the value.
             r.JsonAttrs().Add("k", "v");
             return Encoded(r);
         },
         "a2 06 86 80 80 80 00 0a 01 6b 12 01 76"},
        {"empty key",
         [] {
             UserFte r;
             // An empty key is left out of the entry, as an empty value is in the next case; the
             // entry itself stays, with length 3.
             r.JsonAttrs().Add("", "v");
             return Encoded(r);
         },
         "a2 06 83 80 80 80 00 12 01 76"},
        {"empty value",
         [] {
             UserFte r;
             r.JsonAttrs().Add("k", "");
             return Encoded(r);
         },
         "a2 06 83 80 80 80 00 0a 01 6b"},
        {"UserClick writes 100 before 11",
         [] {
             UserClick r;
             // The order is the type's own, not that of the numbers: JsonAttrs (100) goes out
             // before BusinessName (11), whatever was set first.
             r.SetBusinessName("b");
             r.JsonAttrs().Add("k", "");
             return Encoded(r);
         },
         "a2 06 83 80 80 80 00 0a 01 6b 5a 01 62"},
        {"InGameMail: RewardList before Content and Attachment, JsonAttrs last",
         [] {
             InGameMail r;
             // The setters run in another order than the bytes expected, so the call order cannot
             // be what decides. Each RewardList entry repeats the tag 92 01.
             r.JsonAttrs().Add("j", "");
             r.SetAttachment("t");
             r.SetContent("c");
             r.RewardList().Add("a", "");
             r.RewardList().Add("b", "");
             return Encoded(r);
         },
         "92 01 83 80 80 80 00 0a 01 61 92 01 83 80 80 80 00 0a 01 62 9a 01 01 63 a2 01 01 74 "
         "a2 06 83 80 80 80 00 0a 01 6a"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToHex(c.encode()), c.hex) << c.what;
}

TEST(RecordEncodingTest, TheHeartbeatUserEventIsWrittenAsGiven) {
    UserEvent r;
    r.SetSid(5);
    r.SetGameCd(1110);
    r.SetUserId("42");
    r.SetCreatedAt(1700000000123);
    r.SetSessionId("0123456789abcdef0123456789abcdef");
    r.SetEventName("heartbeat");
    r.JsonAttrs().Add("EventParamter", "HeartbeatCoroutine");
    // 1110 is 8 * 128 + 86, hence d6 08. The entry's length a3 stands for 35: 2 + 13 for the key
    // and 2 + 18 for the value, so the key's spelling matters to the bytes. TestFlag and EventId
    // are not set and do not appear.
    std::string expected = Hex("10 05 18 d6 08 22 02") + "42" + Hex("28") + Hex("fb d0 95 ff bc 31") + Hex("32 20") +
                           "0123456789abcdef0123456789abcdef" + Hex("42 09") + "heartbeat" +
                           Hex("a2 06 a3 80 80 80 00 0a 0d") + "EventParamter" + Hex("12 12") + "HeartbeatCoroutine";
    EXPECT_EQ(ToHex(Encoded(r)), ToHex(expected));
}

}  // namespace
}  // namespace Qor
