// The mail records: a mail read from its brief, the flag operations, the id helpers, the group and
// status lists, the send payload, and the cache's binary records with their AES layer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/Runtime/Chat/UserStructs/Payload.h"
#include "services/Runtime/Mail/MailCacheCodec.h"
#include "services/Runtime/Mail/MailData.h"
#include "services/Runtime/Mail/MailStruct.h"
#include "services/Runtime/Mail/Tool/MailTool.h"

namespace {

using nlohmann::json;
using Vyn::MailData;
namespace Codec = Vyn::MailCacheCodec;

// The first brief has no "base" member, yet Base is still filled in with zeros and an empty head,
// so callers can read MailId and BoxId without checking it.
TEST(MailRecordsTest, ABriefReadsEachValueAsTextThenNumber) {
    const auto empty = MailData::FromBrief(json{{"brief", "hi"}});
    ASSERT_TRUE(empty.Base);
    EXPECT_EQ(empty.MailId(), 0);
    EXPECT_EQ(empty.Base->Flags, 0);
    EXPECT_EQ(empty.BoxId(), 0);
    EXPECT_EQ(empty.Base->Head, MailData::MailBase::MailHead{});
    EXPECT_EQ(empty.Brief, "hi");
    EXPECT_FALSE(empty.Attachment);
    // A JSON array instead of an object gives a default mail rather than an exception.
    EXPECT_EQ(MailData::FromBrief(json::array()).Brief, "");

    // Here "head" is a text instead of an object. It is passed over and the sender stays empty,
    // while flags and id beside it are still read from their texts "5" and "12".
    const auto asText = MailData::FromBrief(json::parse(R"({"base":{"flags":"5","nmid":"12","head":"x"}})"));
    const auto asNumber = MailData::FromBrief(json::parse(R"({"base":{"flags":5,"nmid":12}})"));
    EXPECT_EQ(asText.Base->Flags, 5);
    EXPECT_EQ(asText.Base->Flags, asNumber.Base->Flags);
    EXPECT_EQ(asText.MailId(), 12);
    EXPECT_EQ(asText.Base->Head.From, "");

    // Each member is present once. The content id of nine billion does not fit 32 bits, so this
    // also fails if the value is narrowed on the way.
    const auto full = MailData::FromBrief(json::parse(
        R"({"brief":"b","has_attachment":"2","mail_content_id":9000000000,"body":"text","base":{"nmid":7,"flags":3,)"
        R"("type":1,"box_id":4,"group_id":"g","relation_id":"x","create_time":1.5,"expire_after":60,)"
        R"("head":{"from":"a","to":"b","subject":"s"}}})"));
    EXPECT_EQ(full.HasAttachment, 2);
    EXPECT_EQ(full.MailContentId, 9000000000);
    EXPECT_EQ(full.Body, "text");
    EXPECT_EQ(full.Base->BoxId, 4);
    EXPECT_EQ(full.Base->GroupId, "g");
    EXPECT_EQ(full.Base->RelationId, 0);  // not a number
    EXPECT_DOUBLE_EQ(full.Base->CreateTime, 1.5);
    // The whole-number time drops the fraction: 1.5 gives 1.
    EXPECT_EQ(full.Base->GetCreateTimeLong(), 1);
    EXPECT_EQ(full.Base->Head.Subject, "s");
}

TEST(MailRecordsTest, FlagOperationsKeepTheFourBits) {
    struct Case {
        std::int32_t flags;
        std::function<void(MailData::MailBase&)> change;
        std::int32_t expected;
    };
    // A change ends with the whole value cut to its low four bits, so stray higher bits vanish:
    // 0x13 with 0x1 set stays 0x13 and is cut to 0x3. Setting 0 is the exception and leaves 0x13
    // alone. The rows also fix the bits: 0x1 read, 0x2 star, 0x4 shared, 0x8 attachment taken.
    // Clearing read in 0x1F gives 0x1E, cut to 0xE.
    const Case cases[] = {
        {0x13, [](auto& b) { b.SetFlag(0); }, 0x13},      {0x13, [](auto& b) { b.SetFlag(1); }, 0x3},
        {0x2, [](auto& b) { b.SetFlag(0x19); }, 0xB},     {0x11, [](auto& b) { b.SetIsShared(true); }, 0x5},
        {0x1F, [](auto& b) { b.SetIsRead(false); }, 0xE}, {0x0, [](auto& b) { b.SetIsGetAttachment(true); }, 0x8},
        {0xF, [](auto& b) { b.SetIsStar(false); }, 0xD},
    };
    for (const auto& c : cases) {
        MailData::MailBase base;
        base.Flags = c.flags;
        c.change(base);
        EXPECT_EQ(base.Flags, c.expected) << "from " << c.flags;
    }
    MailData::MailBase base;
    // 0x9 is 0x8 plus 0x1, so read and attachment taken are on and star is off.
    base.Flags = 0x9;
    EXPECT_TRUE(base.IsRead());
    EXPECT_FALSE(base.IsStar());
    EXPECT_TRUE(base.IsGetAttachment());
}

TEST(MailRecordsTest, IdHelpersListsAndStatus) {
    using Vyn::Tool::MailTool;
    // Both occurrences of 2 go, not just the first. With nothing to remove, as in the next check,
    // duplicates are kept.
    EXPECT_EQ(MailTool::GetArrayNewValue({1, 2, 2, 3}, {2}), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(MailTool::GetArrayNewValue({1, 1, 3}, {}), (std::vector<std::int64_t>{1, 1, 3}));
    EXPECT_EQ(MailTool::Join({1, 2, 3, 4}, 1, 2), "2,3");
    EXPECT_EQ(MailTool::ParseInt32(" 7 "), 7);
    // A number too large for 32 bits becomes 0. It is neither clamped nor wrapped.
    EXPECT_EQ(MailTool::ParseInt32("99999999999"), 0);
    EXPECT_EQ(MailTool::ParseInt64("x"), 0);
    const json reply = json::parse(R"({"ids":[1,"2",3.0,"y",null]})");
    // Elements that are no number become 0 instead of being dropped, so five elements give five
    // ids.
    EXPECT_EQ(MailTool::IdList(&reply, "ids"), (std::vector<std::int64_t>{1, 2, 3, 0, 0}));

    // A null reply and a member of the wrong type both give an empty list, so callers need no
    // check of their own.
    EXPECT_TRUE(Vyn::MailGroupList::FromReply(nullptr).List.empty());
    const json noArray = json::parse(R"({"mail_group_list":"room"})");
    EXPECT_TRUE(Vyn::MailGroupList::FromReply(&noArray).List.empty());
    const json groups = json::parse(R"({"mail_group_list":["r1",null,3]})");
    // A null element keeps its place as an empty name, and the number 3 turns into text.
    EXPECT_EQ(Vyn::MailGroupList::FromReply(&groups).List, (std::vector<std::string>{"r1", "", "3"}));

    const auto status = Vyn::ReadMailStatusList(json::parse(R"([{"nmid":"4","flags":3},7])"));
    // The bare 7 is not an object but still yields an entry, with the id -1 that marks it as
    // unset.
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[0].nmid, 4);
    EXPECT_EQ(status[0].flags, 3);
    EXPECT_EQ(status[1].nmid, -1);
    EXPECT_EQ(status[1].flags, 0);
}

TEST(MailRecordsTest, NotificationEntriesAreUnsetUntilTheirMembersArrive) {
    const Vyn::LostMail lost;
    EXPECT_EQ(lost.GetMailId(), -1);
    EXPECT_EQ(lost.GetBoxId(), -1);
    const Vyn::MailStatusChangeNotification status;
    EXPECT_EQ(status.GetMailId(), -1);
    EXPECT_EQ(status.GetFlags(), 0);

    // Members absent or null keep the defaults; present ones are read.
    const auto payload = Vyn::Chat::Payload::FromJson(
        R"({"payloadTypeInEnum":5,"mailAnnouncePayloadValue":{"new_mails":[{"nmid":4},{"box_id":2,"nmid":null}],)"
        R"("lost_mails":[{"nmid":8,"box_id":3}],"status_change_mails":[{"flags":9},{"nmid":5,"flags":null}]}})");
    // Stops here if either level is missing, because the next line dereferences both.
    ASSERT_TRUE(payload && payload->mailAnnouncePayloadValue);
    const auto& value = *payload->mailAnnouncePayloadValue;
    // The cases hold references into the parsed payload, so the payload has to outlive them.
    struct Case {
        const Vyn::LostMail& mail;
        std::int64_t id, box;
    };
    // In the second new mail "nmid" is null and reads as -1, although its box 2 is taken. One
    // missing member does not void the other.
    const Case cases[] = {
        {value.new_mails->at(0), 4, -1}, {value.new_mails->at(1), -1, 2}, {value.lost_mails->at(0), 8, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.mail.GetMailId(), c.id);
        EXPECT_EQ(c.mail.GetBoxId(), c.box) << c.id;
    }
    ASSERT_EQ(value.status_change_mails->size(), 2u);
    EXPECT_EQ(value.status_change_mails->at(0).GetMailId(), -1);
    EXPECT_EQ(value.status_change_mails->at(0).GetFlags(), 9);
    EXPECT_EQ(value.status_change_mails->at(1).GetMailId(), 5);
    EXPECT_EQ(value.status_change_mails->at(1).GetFlags(), 0);
}

// The comparison is on text, so member order counts as well as values. Strings that were not set
// are written as null and numbers as 0.
TEST(MailRecordsTest, TheSendPayloadIsExactJson) {
    Vyn::MailStruct mail;
    Vyn::MailUserInfo to;
    to.userID = "u1";
    to.userType = 2;
    // The server id is set on purpose without a counterpart in the expected text: the payload has
    // no member for it.
    to.serverID = "s9";
    mail.receivrInfoList.push_back(to);
    mail.mailInfo.Base.Header.From = "me";
    mail.mailInfo.Base.BoxID = 3;
    mail.mailInfo.Title = "t";
    mail.mailInfo.Expire = 60;
    mail.senderInfo.gameID = "g1";
    EXPECT_EQ(mail.ToPayload(),
              R"({"receivers":[{"id":"u1","type":2,"gameid":null,"to":null,"biuserid":null,"notify_address":null}],)"
              R"("mail":{"base":{"head":{"from":"me","to":null,"subject":null},"mid":0,"flags":0,"type":0,"box_id":3,)"
              R"("group_id":null,"relation_id":0,"create_time":0},"brief":"t","body":null,"attr":null,"extdata":null,)"
              R"("expire":60,"nlp_message":null},"sender":{"id":null,"type":0,"gameid":"g1","to":null,"biuserid":null,)"
              R"("notify_address":null}})");
}

// A mail with awkward values for the binary record: a zero byte inside the sender, a non-ASCII
// subject, a negative box and a fractional time. A codec that stops at the zero byte would lose
// the "b".
MailData SampleMail() {
    auto mail = MailData::FromBrief(
        json::parse(R"({"brief":"b","has_attachment":2,"base":{"nmid":7,"flags":3,"box_id":-4,"create_time":1.25,)"
                    R"("head":{"from":"a\u0000b","subject":"ü"}}})"));
    // Set but empty, which differs from not set. The record has to keep the two apart.
    mail.Attachment = "";
    return mail;
}

TEST(MailRecordsTest, CacheRecordsReadBackAndRefuseOtherBytes) {
    const MailData mail = SampleMail();
    const auto readMail = Codec::DecodeMail(Codec::Encode(mail));
    ASSERT_EQ(readMail.status, Codec::DecodeStatus::Ok) << readMail.error;
    EXPECT_EQ(*readMail.value, mail);
    MailData bare;
    // A mail with nothing filled in has to survive the trip too.
    EXPECT_EQ(*Codec::DecodeMail(Codec::Encode(bare)).value, bare);

    const std::vector<std::int64_t> ids = {1, -2, INT64_MAX};
    EXPECT_EQ(*Codec::DecodeMailIdList(Codec::Encode(ids)).value, ids);
    // Covers a box with two mails, a box with none and a negative box id as key.
    const Vyn::BoxMailIdList boxes = {{0, {{5, 2.5, 1, 0}, {4, 1.0, 9, 2}}}, {-3, {}}};
    EXPECT_EQ(*Codec::DecodeBoxMailIdList(Codec::Encode(boxes)).value, boxes);

    // Another record type, and bytes of no record at all.
    EXPECT_EQ(Codec::DecodeMail(Codec::Encode(boxes)).status, Codec::DecodeStatus::WrongType);
    EXPECT_EQ(Codec::DecodeBoxMailIdList(Codec::Encode(ids)).status, Codec::DecodeStatus::WrongType);
    const std::string good = Codec::Encode(boxes);
    std::string unknownType = good;
    // Changes the first letter of the type name. A name that is no known record type counts as
    // malformed, while a known but different one is WrongType.
    unknownType[good.find("Vyn.BoxMailIdList")] = 'X';
    std::string longCount = good;
    // Offset 6 skips the five letters of "Boxes" and one byte after them. It depends on the
    // record's layout and has to move with it.
    longCount[good.find("Boxes") + 6] = '\x7f';  // the map's count, past the end
    // The last byte matters in both directions: a record one byte short and one with a byte left
    // over are both refused.
    const std::string cases[] = {"",          "VMC\x01", good.substr(0, good.size() - 1), good + "x",
                                 unknownType, longCount, std::string(good.size(), '\xff')};
    for (const auto& bytes : cases) {
        const auto decoded = Codec::DecodeBoxMailIdList(bytes);
        EXPECT_EQ(decoded.status, Codec::DecodeStatus::Malformed) << bytes.size();
        EXPECT_FALSE(decoded.value);
        EXPECT_FALSE(decoded.error.empty());
    }
}

TEST(MailRecordsTest, TheAesLayerIsCbcWithAZeroVector) {
    const std::string key = "0123456789abcdef";
    const std::string plain = Codec::Encode(SampleMail());
    const std::string cipher = Codec::Encrypt(key, plain);
    EXPECT_EQ(cipher.size() % 16, 0u);
    // Strictly larger, because the padding adds at least one byte even when the text already fills
    // its last block.
    EXPECT_GT(cipher.size(), plain.size());
    EXPECT_EQ(Codec::Decrypt(key, cipher), plain);
    // 16 bytes of padding alone: the known first block of AES-128-CBC over an empty text.
    EXPECT_EQ(Codec::Encrypt(key, "").size(), 16u);
    std::string error;
    // One byte less breaks the multiple of 16, so decryption fails and fills in the error text.
    EXPECT_FALSE(Codec::Decrypt(key, cipher.substr(1), &error));
    EXPECT_FALSE(error.empty());
    // Empty input is refused, since even an empty text encrypts to a full block. The error
    // argument may be left out.
    EXPECT_FALSE(Codec::Decrypt(key, ""));
}

}  // namespace
