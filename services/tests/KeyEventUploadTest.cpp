// The key events against the loopback collector, which checks every signature: batches of five
// with one in flight and a pass every 20 s of game time, failed batches kept, single records with
// and without the switch, the records' members in order, and the signature itself.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/testing/services/Wire.h"
#include "platform/android/AndroidThread.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Core/VynSwitch.h"
#include "services/Runtime/Utils/CollectorServerUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/NetStats/UploadHelper.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/Runtime/Utils/VynThreadMgr.h"
#include "services/tests/RequestsFixture.h"

namespace {

using nlohmann::ordered_json;
using Vyn::Utils::CollectorServerUtil;
using Vyn::Utils::UploadLogUtil;
// SetUp puts this key in the slot the signer reads, and the signature test appends the same text
// to its expected input. It has to equal the key the collector checks with, or the batches
// expected to be answered with 200 are refused.
constexpr const char* kKey = "test-signing-key";

// The names come back in the order they stand in the body, because ordered_json keeps insertion
// order. With plain nlohmann::json the members would be sorted by name and the order checks below
// would say nothing about what was sent.
std::vector<std::string> Keys(const ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

class KeyEventUploadTest : public Vyn::Testing::RequestsFixture {
protected:
    // The base fixture comes first, since the collector and the start depend on it. An ASSERT that
    // fails in here makes gtest skip the test body, so the tests use `uploads` without a null
    // check.
    void SetUp() override {
        RequestsFixture::SetUp();
        UseAppInfo();
        ASSERT_TRUE(StartNames().first);
        Vyn::Utils::GlobalUtil::Slots()->sLogSecretKey.Set(kKey);
        Vyn::V3SDKManager::Instance()->RegisterUpdate();  // the delayed passes run on its routines
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        uploads = UploadLogUtil::Instance();
        ASSERT_TRUE(uploads);
        // Both switches are set explicitly, single records off and batches on, so each test starts
        // from the same state and turns on only what it needs.
        uploads->IsEnableLog = false;
        uploads->IsEnableBatchLog = true;
    }
    // Pumps without letting game time pass, until `done`; false after 30 s.
    bool Settle(const std::function<bool()>& done) {
        // Each step first lets the Android thread run dry, then runs one update of the thread
        // manager, and only then asks `done`, so the condition sees the results of work finished
        // in that step. As game time stands still, the 20 s pass can't start a batch during a
        // wait, and the StepSeconds calls in a test add up exactly.
        return StepUntil([&] {
            Platform::Android::AndroidThread::WaitUntilIdle();
            Vyn::VynThreadMgr::FixedUpdate();
            return done();
        });
    }
    std::vector<Host::Testing::Services::RecordedRequest> Batches() {
        return Server("collector").Requests("/sdklog/batchupload");
    }
    // True before a batch has begun as well as after it has ended. Waits for a particular batch
    // therefore pair it with a request count or a queue size.
    bool Idle() { return !uploads->IsBatchLogUploading(); }
    std::shared_ptr<UploadLogUtil> uploads;
};

TEST_F(KeyEventUploadTest, TheFifthRecordSendsFiveAndALaterOneGoesWithTheNextPass) {
    auto& collector = Server("collector");
    // Holding the reply keeps the first batch in flight while a sixth record is queued. Without it
    // the batch could end before a5 is saved.
    collector.HoldNext("/sdklog/batchupload", 1);
    // Three plain records and the key event below make four, one short of the five that start a
    // batch.
    for (int i = 0; i < 3; ++i) uploads->SaveBatchLog("a" + std::to_string(i), "m", "e");
    uploads->UploadKeyLogs(UploadLogUtil::CpInitAndLoginCallback, "login", "android");
    ASSERT_TRUE(Settle([&] { return uploads->QueuedRecords().size() == 4; }));
    EXPECT_TRUE(Batches().empty());
    uploads->SaveBatchLog("a4", "m", "e");
    ASSERT_TRUE(Settle([&] { return collector.HeldCount() == 1; }));
    // The sixth record meets a batch in flight and starts nothing. The expected logCount of 6 also
    // shows that the five records being sent still count as queued: they leave the queue on
    // success, not when the request goes out.
    uploads->SaveBatchLog("a5", "m", "e");
    EXPECT_TRUE(
        logs().Contains("UploadBatchLogs do nothing, isEnableBatchLog:True,_isBatchLogUploading:True,logCount:6"));
    collector.Release();
    // Six queued less the five accepted leaves one, a5. Its arrival did not start a batch and
    // neither does the end of the first one.
    ASSERT_TRUE(Settle([&] { return Idle() && uploads->QueuedRecords().size() == 1; }));

    const auto first = Batches().at(0);
    EXPECT_EQ(first.status, 200);  // the collector found the signature good
    EXPECT_EQ(first.Query("client_id").value_or(""), "g1:1.0");
    EXPECT_TRUE(first.Query("vynReqId"));
    EXPECT_EQ(first.Header("Content-Type").value_or(""), "application/json");
    // The body is compact JSON. The search covers the values too, so a record with a blank in any
    // value would fail here.
    EXPECT_EQ(first.body.find(' '), std::string::npos);
    const auto records = ordered_json::parse(first.body);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(Keys(records[0]),
              (std::vector<std::string>{"trace_id", "action", "extension", "timestamp", "client_id", "device_id",
                                        "account_id", "character_id", "bundle_id", "sdk_version", "message"}));
    EXPECT_EQ(records[0]["trace_id"], UploadLogUtil::TraceId());
    EXPECT_EQ(UploadLogUtil::TraceId().size(), 32u);
    EXPECT_EQ(records[0]["client_id"], "g1:1.0");
    // The key event was queued fourth, after a0 to a2, so it sits at index 3. Its extension joins
    // the platform with an empty second part, and it alone in the batch carries device_info, as
    // the last member.
    EXPECT_EQ(records[3]["action"], "cp_init_and_login_callback");
    EXPECT_EQ(records[3]["extension"], "p:android,ep:");
    EXPECT_EQ(Keys(records[3]).back(), "device_info");
    for (int i : {0, 1, 2, 4}) EXPECT_FALSE(records[i].contains("device_info")) << i;

    // 19 s is short of the 20 s pass, and the 1.5 s below brings the total to 20.5 s. Waiting for
    // Idle before counting lets a batch that started too early finish and show up in the count.
    StepSeconds(19.0f);
    ASSERT_TRUE(Settle([&] { return Idle(); }));
    EXPECT_EQ(Batches().size(), 1u);
    StepSeconds(1.5f);
    ASSERT_TRUE(Settle([&] { return Batches().size() == 2 && Idle() && uploads->QueuedRecords().empty(); }));
    const auto second = ordered_json::parse(Batches().at(1).body);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]["action"], "a5");
}

TEST_F(KeyEventUploadTest, AFailedBatchStaysQueuedAndTheSameRecordsGoAgain) {
    // The three ways to be refused: a 500 although the body says success, a 200 that says false,
    // and a 200 without the success member. A batch counts as delivered only when the status and
    // the member both say so.
    struct Case {
        Host::Testing::Services::Reply reply;
    } cases[] = {{{500, R"({"success":true})"}}, {{200, R"({"success":false})"}}, {{200, R"({"other":1})"}}};
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.body);
        Server("collector").Answer("/sdklog/batchupload", c.reply);
        // The first round fills the queue, and its fifth record starts the batch. Later rounds
        // find the same five still queued, so they save nothing and let the periodic pass send
        // them again.
        if (uploads->QueuedRecords().empty())
            for (int i = 0; i < 5; ++i) uploads->SaveBatchLog("f" + std::to_string(i), "m", "e");
        else
            StepSeconds(20.5f);
        ASSERT_TRUE(Settle([&] { return Batches().size() == sent + 1 && Idle(); }));
        ++sent;
        EXPECT_EQ(uploads->QueuedRecords().size(), 5u);
    }
    // With the scripted replies gone the collector gives its normal answer, so this pass is the
    // one that empties the queue.
    Server("collector").ClearScripts();
    StepSeconds(20.5f);
    ASSERT_TRUE(Settle([&] { return Batches().size() == sent + 1 && Idle() && uploads->QueuedRecords().empty(); }));
    const auto all = Batches();
    // All four bodies, three refused and one accepted, have to match byte for byte. The resends
    // are spread over 61.5 s of game time and each record holds a timestamp, so the time must be
    // fixed when the record is saved and not when it is sent.
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_EQ(all[i].body, all[0].body);
}

TEST_F(KeyEventUploadTest, SingleRecordsFollowTheSwitchUnlessTheyIgnoreIt) {
    auto& collector = Server("collector");
    // IsEnableLog is still off from SetUp, so this call has to send nothing. Making it before the
    // one that ignores the switch gives a wrongly sent record the chance to arrive before the
    // requests are counted.
    uploads->UploadCallback("act", "1", "msg", "android");
    uploads->UploadCallbackIgnoreEnableLogSwitch("CharacterHeartBeatError", "2", "heartbeat", "android");
    ASSERT_TRUE(Settle([&] { return logs().Contains("Finish upload log to server success:True"); }));
    auto sent = collector.Requests("/sdklog/upload");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].status, 200);
    EXPECT_TRUE(logs().Contains("[sdkvyn]: UploadCallbackIgnoreEnableLogSwitch"));
    const auto body = ordered_json::parse(sent[0].body);
    EXPECT_EQ(Keys(body), (std::vector<std::string>{"action", "code", "msg", "platform", "common_param"}));
    EXPECT_EQ(body["action"], "CharacterHeartBeatError");
    // common_param is a string that itself holds JSON, not a nested object, so it takes a second
    // parse.
    const auto common = ordered_json::parse(body["common_param"].get<std::string>());
    EXPECT_EQ(Keys(common), (std::vector<std::string>{"client_id", "device_id", "log_type", "account_id",
                                                      "character_id", "bundle_id", "sdk_version", "device_info"}));
    // The variant that ignores the switch reports the log type of the ordinary call.
    EXPECT_EQ(common["log_type"], "UploadCallback");
    EXPECT_EQ(common["sdk_version"], Vyn::V3SDKManager::Version);

    uploads->IsEnableLog = true;
    uploads->UploadApiInvoke("chat_api_login", "msg", "0", "android", "ext");
    ASSERT_TRUE(Settle([&] { return collector.Requests("/sdklog/upload").size() == 2; }));
    EXPECT_TRUE(logs().Contains(
        "Upload log to server. action:chat_api_login, code:0, msg:msg logType=UploadApiInvoke, platform:android"));
    const auto invoked = ordered_json::parse(
        ordered_json::parse(collector.Requests("/sdklog/upload").at(1).body)["common_param"].get<std::string>());
    EXPECT_EQ(invoked["log_type"], "UploadApiInvoke");
    // The extension is an extra last member. The callback record above, sent without one, has no
    // such member at all rather than an empty one.
    EXPECT_EQ(Keys(invoked).back(), "extension_param");
    EXPECT_EQ(invoked["extension_param"], "ext");

    // Translation failures go only while their switch is on, without a log type or extension.
    uploads->UploadTranslationError("7", "no text");
    // The server's switches arrive as text, so "true" is a string here. The identical call just
    // above ran before this update and must leave neither a request nor a log line, which the
    // count of one at the end confirms.
    Vyn::VynSwitch::UpdateSwitchFromServer({{Vyn::VynSwitch::Key_TranslationErrror, "true"}});
    uploads->UploadTranslationError("7", "no text");
    ASSERT_TRUE(Settle([&] { return collector.Requests("/sdklog/upload").size() == 3; }));
    const auto translation = ordered_json::parse(collector.Requests("/sdklog/upload").at(2).body);
    EXPECT_EQ(translation["action"], "translation_error");
    // UploadTranslationError takes no platform argument, and the record then says "default".
    EXPECT_EQ(translation["platform"], "default");
    EXPECT_EQ(Keys(ordered_json::parse(translation["common_param"].get<std::string>())),
              (std::vector<std::string>{"client_id", "device_id", "account_id", "character_id", "bundle_id",
                                        "sdk_version", "device_info"}));
    EXPECT_EQ(logs().Count("UploadTranslationError to server. code:7, msg:no text"), 1);
}

TEST_F(KeyEventUploadTest, AnEmptyBatchIsAnsweredAsAFailureWithoutARequest) {
    // Empty until the callback runs, which tells "not answered" apart from "answered false".
    // Nothing is pumped between the call and the check, so the answer has to come before
    // UploadBatchLog returns.
    std::optional<bool> answered;
    Vyn::SDKGateway::UploadBatchLog({},
                                    [&](bool success, const std::string&, const Host::Any&) { answered = success; });
    ASSERT_TRUE(answered);
    EXPECT_FALSE(*answered);
    EXPECT_TRUE(logs().Contains("UploadBatchLog error. e="));
}

// The packaged settings' key is a placeholder: the start names the setting in one error line, and
// nothing it would sign is sent, neither key events nor statistics files.
TEST_F(KeyEventUploadTest, TheShippedPlaceholderKeyIsReportedAndSignsNothingThatIsSent) {
    const std::string placeholder = Vyn::Utils::VynSettings::Current()->logSecretKey;
    ASSERT_TRUE(Vyn::Utils::VynSettings::IsPlaceholder(placeholder));
    // Replaces the test key that SetUp put in the slot, so every signer below meets the
    // placeholder.
    Vyn::Utils::GlobalUtil::Slots()->sLogSecretKey.Set(placeholder);
    Vyn::Utils::VynSettings::ReportPlaceholders();
    // The second report must add no line: the count below expects exactly one.
    Vyn::Utils::VynSettings::ReportPlaceholders();
    EXPECT_EQ(logs().Count("[VynSettings] the setting \"logSecretKey\" holds the shipped placeholder: what needs it "
                           "is not sent until the deployment gives it",
                           Host::LogType::Error),
              1);
    EXPECT_FALSE(logs().Contains(placeholder));

    // Three routes that need a signature are tried together: a single record that ignores the
    // switch, a full batch of five, and a statistics file.
    uploads->UploadCallbackIgnoreEnableLogSwitch("CharacterHeartBeatError", "2", "heartbeat", "android");
    for (int i = 0; i < 5; ++i) uploads->SaveBatchLog("p" + std::to_string(i), "m", "e");
    std::optional<bool> uploaded;
    Vyn::Utils::NetStats::UploadHelper::UploadFile(TempDir() + "/stats", [&](bool success) { uploaded = success; });
    // Waits until all three routes have given up. Checking the collector earlier could pass just
    // because a request had not gone out yet.
    ASSERT_TRUE(Settle([&] {
        return Idle() && uploaded &&
               logs().Contains(
                   "UploadLogInfo error. e=the collector's signing key is the shipped "
                   "placeholder (setting logSecretKey)");
    }));
    EXPECT_FALSE(*uploaded);
    EXPECT_TRUE(logs().Contains("uploadFile not sent: the signing key is the shipped placeholder"));
    // A batch that can't be signed is treated like a refused one: its five records stay queued.
    EXPECT_EQ(uploads->QueuedRecords().size(), 5u);
    EXPECT_TRUE(Server("collector").Requests().empty());
}

TEST_F(KeyEventUploadTest, TheSignatureCoversTheOrderedValuesAndTheBodyAndNeverShowsTheKey) {
    using Host::Testing::Services::Md5Hex;
    // signedText holds the values in order of their names, then the body. In the second case a
    // comes before b though the URL has it last, its two values join with a comma, x+y%21 decodes
    // to "x y!" and the fragment is dropped, giving "1,x y!2". In the third the form's a=9
    // replaces the URL's a=1, so 9, 2, 3 and the body give "923{}".
    struct Case {
        std::string url;
        std::optional<CollectorServerUtil::Form> form;
        std::string body;
        std::string signedText;  // without the key
    } cases[] = {
        {"https://h/p?client_id=a:1", std::nullopt, "B", "a:1B"},
        {"https://h/p?b=2&a=1&a=x+y%21#f", std::nullopt, "", "1,x y!2"},
        {"https://h/p?a=1&b=2", CollectorServerUtil::Form{{"a", "9"}, {"c", "3"}}, "{}", "923{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(CollectorServerUtil::GenerateReqSign(c.url, c.form, c.body), Md5Hex(c.signedText + kKey));
    }
    // A blank URL yields an empty signature instead of a hash of the body.
    EXPECT_EQ(CollectorServerUtil::GenerateReqSign(" ", std::nullopt, "B"), "");
    EXPECT_TRUE(logs().Contains("CollectorServerUtil:GenerateReqSign paramsStr=a:1,bodyStr=B,sign="));
    // The log line above shows the parameters and the body that were signed, so this makes sure
    // the key appended to them is left out of it.
    EXPECT_FALSE(logs().Contains(kKey));
}

}  // namespace
