// The gateway client against the loopback gateway of a scripted account: the character requests
// with their fields and bearer tokens, the heartbeat's start and replies, its error report, and
// the extra information.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/loop/SystemTimer.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/VynGameTime.h"
#include "services/Runtime/Core/SDKGateway.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Core/VynSwitch.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/tests/RequestsFixture.h"

namespace {

using Host::Testing::Services::FieldValue;
using HttpReply = Host::Testing::Services::Reply;
using nlohmann::ordered_json;
using Vyn::SDKGateway;

// One callback's result as Keep stores it. The defaults double as the value Wait returns after a
// timeout, so a missing answer reads as an unsuccessful one.
struct Answer {
    bool success = false;
    std::string message;
    std::string content;
};

// Each test starts with the gateway holding one scripted account and the hub signed in to it. The
// tests change tokens, switches and replies from there, and read the outcome from recorded
// requests and log lines.
class GatewayClientTest : public Vyn::Testing::RequestsFixture {
protected:
    // The base set-up comes first because the later lines use what it provides, such as set_. A
    // failed ASSERT in SetUp makes gtest skip the test body.
    void SetUp() override {
        RequestsFixture::SetUp();
        // These two values come back joined as the client_id "q7m4:1.0" that the query test
        // expects.
        Vyn::SDKAppInfo::Use({"q7m4", "1.0"});
        ASSERT_TRUE(StartNames().first);
        Vyn::Utils::GlobalUtil::Slots()->sLogSecretKey.Set("test-signing-key");
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        // "account-token" has to match the jwt given to the hub below, otherwise the gateway
        // refuses the account's requests. "char-token" is the bearer expected later on the extra
        // information request.
        set_->SetGatewayAccount("account-token", {"a1", "phone:13812345678", {{"c1", "s1", "Ann", "3"}}, "char-token"});
        hub = Vyn::V3SDKManager::Instance();
        hub->AuthResultInfo().jwt = "account-token";
        hub->AuthResultInfo().account_id_str = "a1";
    }
    // The returned callback holds a reference to the caller's optional, so that variable must
    // outlive the request. A second answer would overwrite the first, and data that is not a
    // string leaves content empty.
    SDKGateway::GatewayCallback Keep(std::optional<Answer>& answer) {
        return [&answer](bool success, const std::string& message, const Host::Any& data) {
            const auto* text = Host::As<std::string>(data);
            answer = Answer{success, message, text ? *text : std::string()};
        };
    }
    // Pumps until the callback has filled the optional. On a timeout the EXPECT records a failure
    // but does not end the test; value_or then supplies a default Answer instead of reading an
    // empty optional.
    Answer Wait(std::optional<Answer>& answer) {
        EXPECT_TRUE(PumpUntil([&] { return answer.has_value(); }));
        return answer.value_or(Answer{});
    }
    Host::Testing::Services::ServiceServer& Gateway() { return Server("gateway2"); }
    // One heartbeat; the transport refuses a second request to the same address within 0.1 s.
    void Beat() {
        // 120 ms leaves a margin of 20 ms over the transport's limit. The loop pumps instead of
        // sleeping, so queued replies are still handled meanwhile.
        PumpUntil([&] { return std::chrono::steady_clock::now() > lastBeat + std::chrono::milliseconds(120); });
        lastBeat = std::chrono::steady_clock::now();
        SDKGateway::SendHeartBeatLog("DE");
    }
    // Starts at the clock's zero point, so the first Beat has normally nothing to wait for.
    std::chrono::steady_clock::time_point lastBeat;
    Vyn::V3SDKManager* hub = nullptr;
};

TEST_F(GatewayClientTest, CharacterListsNeedAnIdAndShowThePhoneNameMasked) {
    std::optional<Answer> none;
    // With no id and no name there is nothing to ask for. No pump runs before the assertion, so
    // the callback must be called inside CharacterList itself.
    SDKGateway::CharacterList("", Keep(none), "");
    ASSERT_TRUE(none);  // at once
    EXPECT_FALSE(none->success);
    EXPECT_EQ(none->message, SDKGateway::kBothIdsEmpty);
    // The refused call is logged too, with nothing after "accountId:" and "p:".
    EXPECT_TRUE(logs().Contains("SaveBatchLog, do nothing, action=sdk_character_list, msg=accountId:, ext=p:,ep:"));

    std::optional<Answer> listed;
    // The name is the last argument and the account id the first; here only the name is given.
    SDKGateway::CharacterList("", Keep(listed), "phone:13812345678");
    const Answer got = Wait(listed);
    EXPECT_TRUE(got.success);
    EXPECT_EQ(ordered_json::parse(got.content)["characters"][0]["character_id"], "c1");
    // The name keeps its first two and last two characters around three stars: "phone:13812345678"
    // becomes "ph***78".
    EXPECT_TRUE(logs().Contains("action=sdk_character_list, msg=accountId:, ext=p:ph***78,ep:"));
    // Looks for the bare number in the whole log, so a line that prints it without the "phone:"
    // prefix fails as well.
    EXPECT_FALSE(logs().Contains("13812345678"));
    const auto requests = Gateway().Requests("/characters");
    ASSERT_EQ(requests.size(), 1u);  // the first sent nothing
    EXPECT_EQ(requests[0].Header("Authorization"), "Bearer account-token");
    EXPECT_EQ(FieldValue(requests[0].form, "account_name"), "phone:13812345678");
    // FieldValue gives an empty optional for an absent field: the empty account id is left out of
    // the form and not sent as an empty value.
    EXPECT_FALSE(FieldValue(requests[0].form, "account_id"));

    // Another account's token is refused by the gateway.
    hub->AuthResultInfo().jwt = "stranger";
    std::optional<Answer> refused;
    // The token is taken from the hub when the request is made, so changing jwt is enough to alter
    // the next call. The id itself is the right one, which leaves the token as the reason for the
    // refusal.
    SDKGateway::CharacterList("a1", Keep(refused), "");
    EXPECT_FALSE(Wait(refused).success);
}

TEST_F(GatewayClientTest, SwitchAndQueryRequestsCarryTheirFields) {
    std::optional<Answer> switched;
    // Both ids are given on purpose: "c1" goes out as current_character_id, while "s9" must not
    // appear, as the check for server_id below shows.
    SDKGateway::SwitchCharacter("s9", "c1", Keep(switched));
    EXPECT_TRUE(Wait(switched).success);
    // at(0) throws when no request was recorded, which gtest reports as a failure of this test
    // instead of reading past the end.
    const auto authorize = Gateway().Requests("/authorize/character").at(0);
    EXPECT_EQ(FieldValue(authorize.form, "current_character_id"), "c1");
    EXPECT_EQ(FieldValue(authorize.form, "scope"), "auth,pay,message");
    EXPECT_EQ(FieldValue(authorize.form, "need_character_ids"), "false");
    EXPECT_FALSE(FieldValue(authorize.form, "server_id"));

    std::optional<Answer> queried;
    {
        // The map is destroyed at the end of this block, before Wait pumps for the reply, so the
        // call must have taken what it needs by the time it returns.
        Vyn::SDKCore::ParamMap info;
        info["server_id"] = std::string("s2");
        // A caller must not be able to choose the client id. This value has to give way to the
        // SDK's own "q7m4:1.0".
        info["client_id"] = std::string("forged");
        // Sent without encoding, this value would split at "&" into lang=a and a further parameter
        // b=c, and the list of names below would grow.
        info["lang"] = std::string("a&b=c");
        SDKGateway::CharacterQueryOrCreate(Keep(queried), info);
    }
    EXPECT_TRUE(Wait(queried).success);
    const auto query = Gateway().Requests("/characters/query/or/create").at(0);
    std::vector<std::string> names;
    for (const auto& [name, value] : query.query) names.push_back(name);
    // The caller's parameters come first, in the order they were set, and the SDK's own two
    // follow. client_id occurs once, so the forged entry was replaced and not sent next to the
    // real one.
    EXPECT_EQ(names, (std::vector<std::string>{"server_id", "lang", "client_id", "vynReqId"}));
    EXPECT_EQ(query.Query("client_id"), "q7m4:1.0");
    EXPECT_EQ(query.Query("lang"), "a&b=c");  // one value, encoded

    std::optional<Answer> neither;
    // As with the character list, two empty ids are answered inside the call, hence no Wait here.
    SDKGateway::SwitchCharacter("", "", Keep(neither));
    ASSERT_TRUE(neither);
    EXPECT_EQ(neither->message, SDKGateway::kSwitchIdsEmpty);
}

TEST_F(GatewayClientTest, TheFirstAuthorizeAnswerStartsTheHeartbeatOnceAndUploadsTheExtraInformation) {
    hub->AuthResultInfo().jwt = "";
    std::optional<Answer> refused;
    SDKGateway::CharacterAuthorize(std::string("c1"), std::nullopt, Keep(refused), true);
    ASSERT_TRUE(refused);  // no account token: refused at once, and still the heartbeat starts
    EXPECT_FALSE(refused->success);
    // Starting the timer does not depend on success: the refused call above has already registered
    // it.
    auto timers = Vyn::Utils::TimerManager::Instance();
    EXPECT_TRUE(timers->HasTimer("TimerId_Character_HeartBeat"));

    hub->AuthResultInfo().jwt = "account-token";
    // Without an init parameter for the current channel the extra information is empty, so one is
    // stored before the login that uploads it. "udid-9" is looked for again as open_udid at the
    // end.
    Vyn::SDKAuth::SetSDKAuthInitialedParameter(Vyn::Login::Platform::Anonymous,
                                               std::make_shared<Vyn::SDKAuthInitparameter>(
                                                   Vyn::SDKAuthInitparameter{"udid-9"}));
    std::optional<Answer> authorized;
    // Kept in a named variable because the lambda below captures it by reference; it has to live
    // until Wait has returned.
    auto keep = Keep(authorized);
    // The login facade reads the character reply in its callback, before the extra information goes.
    SDKGateway::CharacterAuthorize(
        std::string("c1"), std::string("auth"),
        [&](bool success, const std::string& message, const Host::Any& data) {
            if (const auto* text = Host::As<std::string>(data)) hub->GateWayResultInfo().SetGateway2Info(*text);
            keep(success, message, data);
        },
        true, std::string("d-1"));
    const Answer got = Wait(authorized);
    ASSERT_TRUE(got.success);
    EXPECT_EQ(ordered_json::parse(got.content)["character_ids"], ordered_json::array({"c1"}));
    // Index 0 is the second call's request, since the one without an account token was refused
    // before anything was sent.
    EXPECT_EQ(FieldValue(Gateway().Requests("/authorize/character").at(0).form, "device_id"), "d-1");
    // Two authorize calls have been answered by now, but the timer is registered once: the second
    // finds it running.
    EXPECT_EQ(logs().Count("TimerManager RegisterTimer timer id=TimerId_Character_HeartBeat"), 1);

    // The answer's character token carries the extra information.
    ASSERT_TRUE(PumpUntil([&] { return logs().Contains("Finish upload character log extra info.True"); }));
    // The upload goes on after the authorize callback, so its request is read only after its
    // finishing line is in the log.
    const auto extra = Gateway().Requests("/authorize/character/extrainfo").at(0);
    // The bearer has changed from the account's token to the character's.
    EXPECT_EQ(extra.Header("Authorization"), "Bearer char-token");
    // The extra information is JSON text inside a form field. If the field were missing, "{}" lets
    // the parse succeed and the comparison fail, instead of an exception.
    EXPECT_EQ(ordered_json::parse(FieldValue(extra.form, "extra_info").value_or("{}"))["open_udid"], "udid-9");
}

TEST_F(GatewayClientTest, TheExtraInformationHasItsMembersInOrderOrIsEmpty) {
    EXPECT_EQ(SDKGateway::ExtraInfo(), "");  // no init parameter for the current channel
    Vyn::SDKAuth::SetSDKAuthInitialedParameter(
        Vyn::Login::Platform::Email, std::make_shared<Vyn::SDKAuthInitparameter>(Vyn::SDKAuthInitparameter{"udid-9"}));
    const std::string extra = SDKGateway::ExtraInfo();
    ASSERT_FALSE(extra.empty());
    // ordered_json keeps members as they stand in the text. The plain json type sorts its keys and
    // would hide a wrong order.
    const auto info = ordered_json::parse(extra);
    std::vector<std::string> names;
    for (const auto& [name, value] : info.items()) {
        names.push_back(name);
        // Numbers travel as text too, such as the altitude "9999" below.
        EXPECT_TRUE(value.is_string()) << name;
    }
    // The whole list is compared, so a member that is added, dropped, renamed or moved fails here.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "pf_open_udid", "open_udid", "platform", "bundle_id", "app_version", "os_version",
                         "device_name", "locale_country", "locale_language", "device_state", "vpn_status",
                         "google_aid", "android_id", "device_id", "mac_address", "latitude", "longitude",
                         "altitude", "network_type", "third_part_device_id", "firebase_instance_id", "oaid"}));
    EXPECT_EQ(info["open_udid"], "udid-9");
    // A member with no value stays in the object as an empty string.
    EXPECT_EQ(info["device_state"], "");
    EXPECT_EQ(info["altitude"], "9999");
}

TEST_F(GatewayClientTest, HeartbeatRepliesSetTheClockAndAFailureIsReportedOncePerProcess) {
    // No authorize call runs in this test, so the character token is put in its slot by hand.
    Vyn::Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set("char-token");
    // Unix seconds well ahead of a present-day clock, so Time() reaches the value through the
    // reply and not by itself. The first reply sends it as quoted digits, the second one sends a
    // plain number.
    const std::int64_t server = 1'900'000'000;
    Gateway().Answer("/character/heartbeat",
                     HttpReply{200, R"({"success":true,"server_time_now_unix":")" + std::to_string(server) + "\"}"});
    Beat();
    ASSERT_TRUE(PumpUntil([&] { return Vyn::VynGameTime::Time() >= server; }));
    // The clock runs on from the server's value, so the check allows a minute for the time the
    // test takes.
    EXPECT_LT(Vyn::VynGameTime::Time(), server + 60);
    EXPECT_EQ(FieldValue(Gateway().Requests("/character/heartbeat").at(0).form, "locale_country"), "DE");

    // A "success" of another kind changes nothing but a line.
    Gateway().Answer("/character/heartbeat", HttpReply{200, R"({"success":"yes","server_time_now_unix":2000000000})"});
    // This reply offers a later time, 2000000000. Had it been accepted, the clock would have
    // passed the bound checked below.
    Beat();
    ASSERT_TRUE(PumpUntil([&] { return logs().Contains("SendHeartBeatLog exception: "); }));
    EXPECT_LT(Vyn::VynGameTime::Time(), 2'000'000'000);

    // Failures are reported once, with key logs off, while the switch is on.
    Vyn::Utils::UploadLogUtil::Instance()->IsEnableLog = false;
    // This reply stays in force for the two beats of the loop below as well.
    Gateway().Answer("/character/heartbeat", HttpReply{200, R"({"success":false})"});
    Beat();
    // Two earlier beats and this one make three. The reporting switch is turned on only after this
    // request has arrived.
    ASSERT_TRUE(PumpUntil([&] { return Gateway().Requests("/character/heartbeat").size() == 3; }));
    Vyn::VynSwitch::UpdateSwitchFromServer({{"enable_upload_character_heartbeat_error", "true"}});
    for (int i = 0; i < 2; ++i) {
        Beat();
        // Waits for request 4 in the first round and request 5 in the second, so each beat has
        // reached the gateway before the next.
        ASSERT_TRUE(PumpUntil([&] { return Gateway().Requests("/character/heartbeat").size() == 4u + i; }));
    }
    ASSERT_TRUE(PumpUntil([&] { return logs().Contains("doing character heartbeat error log"); }));
    // The one line comes from the "yes" reply. A plain "success":false is a failure but not an
    // exception, so the later beats add none.
    EXPECT_EQ(logs().Count("SendHeartBeatLog exception"), 1);
    ASSERT_TRUE(PumpUntil([&] { return !Server("collector").Requests("/sdklog/upload").empty(); }));
    const auto reports = Server("collector").Requests("/sdklog/upload");
    // Two beats failed with the switch on, yet one report arrives.
    ASSERT_EQ(reports.size(), 1u);
    const auto body = ordered_json::parse(reports[0].body);
    EXPECT_EQ(body["action"], "CharacterHeartBeatError");
    EXPECT_EQ(logs().Count("doing character heartbeat error log"), 1);
}

TEST_F(GatewayClientTest, ABatchIsOneCompactArrayOfItsRecordsInOrder) {
    const SDKGateway::LogRecord first = {{"action", "a"}, {"msg", "x y"}};
    const SDKGateway::LogRecord second = {{"action", "b"}, {"extension", "p:,ep:"}};
    std::optional<Answer> answer;
    SDKGateway::UploadBatchLog({first, second}, Keep(answer));
    EXPECT_TRUE(Wait(answer).success);
    // The body is compared as text, so a space between the records or a changed order fails.
    EXPECT_EQ(Server("collector").Requests("/sdklog/batchupload").at(0).body,
              "[" + SDKGateway::RecordJson(first) + "," + SDKGateway::RecordJson(second) + "]");
    // The expectation above is built with RecordJson itself; this literal pins down what that
    // function writes.
    EXPECT_EQ(SDKGateway::RecordJson(first), R"({"action":"a","msg":"x y"})");
}

}  // namespace
