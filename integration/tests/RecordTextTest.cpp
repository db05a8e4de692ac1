// The records' text form: every scalar present, the maps as compact JSON, numbers in the current
// culture.
#include <gtest/gtest.h>

#include "host/base/Culture.h"
#include "integration/tests/RecordTestSupport.h"

namespace Qor {
namespace {

// Checks the text that ToString builds from a record: a run of "&name=value" parts in a fixed
// order for each type. Plain fields appear even at their defaults, while maps and the sample list
// appear only when they hold something. The tests compare whole texts for short records and search
// for a telling stretch in longer ones; the last one changes the current culture and has to put it
// back.
TEST(RecordTextTest, EveryScalarIsPresentInDeclarationOrderAndEmptyContainersAreLeftOut) {
    EXPECT_EQ(UserEvent().ToString(), "&TestFlag=0&Sid=0&GameCd=0&UserId=&CreatedAt=0&SessionId=&EventId=&EventName=");

    UserEvent heartbeat;
    heartbeat.SetSid(5);
    heartbeat.SetEventName("heartbeat");
    heartbeat.JsonAttrs().Add("EventParamter", "HeartbeatCoroutine");
    EXPECT_EQ(heartbeat.ToString(),
              "&TestFlag=0&Sid=5&GameCd=0&UserId=&CreatedAt=0&SessionId=&EventId=&EventName=heartbeat"
              "&JsonAttrs={\"EventParamter\":\"HeartbeatCoroutine\"}");

    ClientFps fps;
    fps.SetSinceStartup(12.5f);
    fps.SetFpsArrDuration(3.0f);
    const std::string head = "&TestFlag=0&Sid=0&GameCd=0&UserId=&CreatedAt=0&SessionId=&GameQuality=&Stage=";
    EXPECT_EQ(fps.ToString(), head + "&SinceStartup=12.5&FpsArrDuration=3");
    // The list appears under the name FPS, not FpsArr, and keeps its place between the two floats.
    fps.FpsArr() = {60, 59, 58};
    EXPECT_EQ(fps.ToString(), head + "&SinceStartup=12.5&FPS=60,59,58&FpsArrDuration=3");

    UserClick click;
    click.SetBusinessName("shop");
    click.JsonAttrs().Add("a", "b");
    EXPECT_NE(click.ToString().find("&ToPageId=&JsonAttrs={\"a\":\"b\"}&BusinessName=shop"), std::string::npos);

    InGameMail mail;
    const std::string mailText = mail.ToString();
    // Since even empty fields are printed, the missing name means that this type's text has no
    // such field at all.
    EXPECT_EQ(mailText.find("UserId"), std::string::npos);
    EXPECT_NE(mailText.find("&ActivityType=&Content=&Attachment="), std::string::npos);
    mail.RewardList().Add("gold", "10");
    EXPECT_NE(mail.ToString().find("&ActivityType=&RewardList={\"gold\":\"10\"}&Content="), std::string::npos);

    EXPECT_NE(ClientTCPConnect().ToString().find("&Port=0&ErrorMessage=&RemoteAddress=&TimeNameLookup=0&TimeConnect=0"
                                                 "&TimeAppconnect=0&TimeStarttransfer=0"),
              std::string::npos);
    // The spelling differs by type: TimeAppConnect here, TimeAppconnect in ClientTCPConnect.
    EXPECT_NE(ClientHttpRequest().ToString().find("&TimeAppConnect=0&TimeStartTransfer=0&TimeTotal=0"),
              std::string::npos);
}

TEST(RecordTextTest, ValuesAreNotEscapedButMapTextsAreJsonStrings) {
    UserFte fte;
    // Plain values go out as they are, even with '&', '=' or a space inside.
    fte.SetTaskId("a&b=c d\xC3\xA9");
    fte.JsonAttrs().Add("q\"b\\", "\b\t\n\f\r\x01\x7F~");
    // Map texts come out as pure ASCII: U+1F600 lies beyond four hex digits and becomes the pair
    // d83d de00. In the next entry the byte FF is not valid UTF-8 and becomes fffd.
    fte.JsonAttrs().Add("\xC3\xA9\xE2\x82\xAC", "\xF0\x9F\x98\x80");
    fte.JsonAttrs().Add("bad", "\xFF&#");
    const std::string text = fte.ToString();
    EXPECT_NE(text.find("&TaskId=a&b=c d\xC3\xA9&TaskType="), std::string::npos);
    EXPECT_NE(
        text.find(R"(&JsonAttrs={"q\"b\\":"\b\t\n\f\r\u0001\u007f~","\u00e9\u20ac":"\ud83d\ude00","bad":"\ufffd&#"})"),
        std::string::npos)
        << text;
}

TEST(RecordTextTest, NumbersFollowTheCurrentCulture) {
    const auto previous = Host::Culture::Current();
    Host::Culture comma;
    comma.Name = "de-DE";
    comma.DecimalSeparator = ",";
    // The group separator is set to show that it is not used: Sid stays 1234567.
    comma.GroupSeparator = ".";
    Host::Culture::SetCurrent(comma);
    ClientFps fps;
    fps.SetSinceStartup(1.5f);
    fps.SetSid(1234567);
    const std::string text = fps.ToString();
    // The current culture would outlast this test, so the previous one returns as soon as the text
    // is made.
    Host::Culture::SetCurrent(*previous);
    EXPECT_NE(text.find("&Sid=1234567&"), std::string::npos);
    EXPECT_NE(text.find("&SinceStartup=1,5&"), std::string::npos);
}

}  // namespace
}  // namespace Qor
