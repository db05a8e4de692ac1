// The mail client against the loopback mail service with a logged-in character: the start
// synchronisation, polling, the chat's mail events, the operations and their refusals, the
// endpoints' success rules, and a new mail pushed through the loopback chat proxy.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/base/Clock.h"
#include "host/loop/SystemTimer.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/VynChat.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Chat/ChatClient.h"
#include "services/Runtime/Chat/GlobalValues.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Mail/MailCacheManager.h"
#include "services/Runtime/Mail/SDKMail.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/Runtime/Utils/VynThreadMgr.h"
#include "services/tests/ChatRecordingHandler.h"
#include "services/tests/RequestsFixture.h"

namespace {

using Host::Testing::Services::LoopbackMail;
using nlohmann::json;
using HttpReply = Host::Testing::Services::Reply;
using Vyn::MailCacheManager;
using Vyn::MailData;
using Vyn::SDKMail;
using Vyn::V3SDKManager;

// The login hands this token to the client, and the loopback service files the mailbox under it.
// Put and MailboxOf use the same value, so they reach the mailbox the client sees.
constexpr const char* kToken = "char-token";

// Logs a character in before each test and records what the mail client reports through its
// callbacks. The timer is ticked by hand, so a test decides when a poll or a waiting deal gets its
// turn. Put fills the service's mailbox and Cache fills the client's own store; the difference
// between the two is what a start synchronisation has to settle.
class MailSyncTest : public Vyn::Testing::RequestsFixture {
protected:
    // The order matters: settings and app info come first, then the account on the gateway, then
    // the character login that needs it. The mail client itself is not started here, so a test can
    // fill the mailbox and the cache before calling Start.
    void SetUp() override {
        RequestsFixture::SetUp();
        Vyn::SDKAppInfo::Use({"g1", "1.0"});
        // Takes a copy of the current settings, changes one value and puts the whole back, so the
        // other settings stay as the base fixture made them.
        auto settings = *Vyn::Utils::VynSettings::Current();
        settings.MailCacheAESKey = "0123456789abcdef";
        Vyn::Utils::VynSettings::Use(settings);
        ASSERT_TRUE(StartNames().first);
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        // The account token here and the jwt set on the next line have to match, or the gateway
        // would not know the account when the character logs in.
        set_->SetGatewayAccount("account-token", {"a1", "bob", {{"c1", "s1", "Ann", "3"}}, kToken});
        V3SDKManager::Instance()->AuthResultInfo().jwt = "account-token";
        // Stays empty until the callback runs, which is how the wait below tells an answer from
        // none.
        std::optional<Vyn::SDKAuth::AuthV3CallbackCode> entered;
        Vyn::SDKCharacterInfo info;
        info.CharacterId = "c1";
        Vyn::SDKAuth::SetCharacterInfo(
            info, [&](Vyn::SDKAuth::AuthV3CallbackCode code, const std::string&, const Host::Any&) { entered = code; });
        ASSERT_TRUE(PumpUntil([&] { return entered.has_value(); }));
        // Mail requests are refused without this token. Some tests clear it to force exactly that
        // failure.
        ASSERT_EQ(Vyn::Utils::GlobalUtil::Slots()->sCharacterJwtToken.Get(), kToken);
        // From here a tick happens when a test calls Tick, so the number of polls does not depend
        // on how long the test runs.
        Host::SystemTimer::SetTickedByHand(true);
        Vyn::Chat::GlobalValues::SetExternalChatHandler(std::make_shared<Vyn::Testing::RecordingHandler>(chatCalls));
    }
    // Undoes what outlives the fixture object. The mail client's callbacks capture this fixture
    // and the chat handler writes to chatCalls, so both are detached before the members are
    // destroyed.
    void TearDown() override {
        SDKMail::Deinit();
        Vyn::Chat::GlobalValues::SetExternalChatHandler(nullptr);
        Host::SystemTimer::SetTickedByHand(false);
        RequestsFixture::TearDown();
    }

    Host::Testing::Services::ServiceServer& Mail() { return Server("mailserver"); }
    // Adds a mail to the service's mailbox without telling the client.
    void Put(std::int64_t id, std::int32_t box = 0, double created = 0, std::int32_t flags = 0) {
        LoopbackMail mail;
        mail.nmid = id;
        mail.boxId = box;
        // Without a time the id serves as one, so a higher id is also a newer mail: Put(5) is
        // created at 5.0.
        mail.createTime = created != 0 ? created : static_cast<double>(id);
        mail.flags = flags;
        mail.brief = "brief " + std::to_string(id);
        // The content id differs from the mail id, 1007 for mail 7, so mixing up the two shows in
        // a test.
        mail.contentId = 1000 + id;
        mail.body = "body " + std::to_string(id);
        set_->PutMail(kToken, mail);
    }
    // Puts a mail straight into the client's cache, as if an earlier run had stored it. The
    // service does not learn of it.
    static void Cache(std::int64_t id, std::int32_t box = 0) {
        MailData mail;
        // The base part is optional and has to exist before its members are assigned.
        mail.Base.emplace();
        mail.Base->MailId = id;
        mail.Base->BoxId = box;
        mail.Base->CreateTime = static_cast<double>(id);
        mail.MailContentId = 1000 + id;
        MailCacheManager::SaveMail(mail);
        // The id list is stored by a call of its own, apart from the mail.
        MailCacheManager::SaveBoxMailIDList();
    }
    // "METHOD path?query" of every mail request so far (without the client and request ids).
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (const auto& r : Mail().Requests()) {
            std::string line = r.method + " " + r.path;
            std::string fields;
            // GET and DELETE carry their fields in the query, the other methods in the form. Both
            // are printed after a question mark, so a marked mail reads "PUT
            // /mail/read/mark?nmid_list=0" although the field was in the body.
            for (const auto& [k, v] : r.method == "GET" || r.method == "DELETE" ? r.query : r.form)
                if (k != "client_id" && k != "vynReqId") fields += (fields.empty() ? "" : "&") + k + "=" + v;
            out.push_back(fields.empty() ? line : line + "?" + fields);
        }
        return out;
    }
    // Counts by the beginning of the line, so the prefix decides how much is included. "DELETE
    // /mail?" with its question mark leaves out a delete sent to /mail/box.
    int CountSent(const std::string& prefix) {
        const auto sent = Sent();
        return static_cast<int>(
            std::count_if(sent.begin(), sent.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    }
    // Starts the mail client with recording callbacks; waits for the synchronisation to complete.
    void Start(bool waitForSync = true) {
        // The callbacks append to the fixture's members and do not replace earlier entries, so a
        // test that starts the client twice has to allow for what the first start recorded.
        SDKMail::Init(
            [this](bool success, const std::string&, const std::optional<json>&) { infoAnswers.push_back(success); },
            nullptr,
            [this](bool success, const std::string&, const std::optional<std::vector<MailData>>& mails) {
                std::vector<std::int64_t> ids;
                // A missing list is recorded as an empty one, so the call itself still shows in
                // newMails.
                for (const auto& m : mails.value_or(std::vector<MailData>{})) ids.push_back(m.MailId());
                newMails.push_back(ids);
                EXPECT_TRUE(success);
            },
            [this] { ++synced; },
            [this](bool, std::int32_t code, const std::string&, std::vector<std::int64_t> ids) {
                EXPECT_EQ(code, 2000);
                deleted.push_back(ids);
                // Keeps the requests sent up to the moment the deletion is reported. This lets a
                // test prove that the report came before later requests.
                requestsAtDelete = Sent();
            });
        if (waitForSync) {
            // The counter is not reset here. A test that starts the client again sets synced to 0
            // first, or this wait would end at once. A failed ASSERT leaves Start but not the test
            // that called it.
            ASSERT_TRUE(PumpUntil([&] { return synced >= 1; }));
        }
    }
    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            Host::SystemTimer::TickByHand();
            // Several rounds follow each tick, because work begun by the tick may hand on further
            // work that needs another round.
            for (int p = 0; p < 3; ++p) Pump();
        }
    }
    // One round of the test's main loop: the fixture's step, then a wait for the Android thread to
    // run dry, then the thread manager's update, which can pick up what the first two queued for
    // it.
    void Pump() {
        Step();
        Platform::Android::AndroidThread::WaitUntilIdle();
        Vyn::VynThreadMgr::FixedUpdate();
    }
    // A held request has reached the service but has no answer yet. Waiting for it makes sure the
    // client is in the middle of the operation.
    bool Held(int count) {
        return PumpUntil([&] { return Mail().HeldCount() == count; });
    }
    // Pumps until `n` mail requests arrived and were answered.
    bool Settle(std::size_t n) {
        // The count runs from the beginning of the test, so n includes the requests of the start.
        // A status of 0 marks a request not answered yet.
        return PumpUntil([&] {
            const auto requests = Mail().Requests();
            return requests.size() >= n &&
                   std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r.status != 0; });
        });
    }
    // Fires the event directly with the payload the chat would deliver, so no chat connection is
    // needed. The announce text has to be valid JSON, since the parsed payload is dereferenced
    // unchecked.
    static void FireMail(V3SDKManager::V3EventType type, const std::string& announce) {
        const auto payload =
            Vyn::Chat::Payload::FromJson(R"({"payloadTypeInEnum":5,"mailAnnouncePayloadValue":)" + announce + "}");
        V3SDKManager::Instance()->FireEvent(type, {Host::Any(*payload)});
    }
    // The answer of one operation through the facade's callback shape.
    struct Answer {
        bool success = false;
        std::string message;
        std::optional<json> data;
    };
    // The callback writes through a reference, so the optional has to live until the answer is in.
    // Tests reset it before reusing it, because a leftover value would end the next wait at once.
    SDKMail::SDKMailCallBack Record(std::optional<Answer>& into) {
        return [&into](bool success, const std::string& message, const std::optional<json>& data) {
            into = Answer{success, message, data};
        };
    }

    std::vector<bool> infoAnswers;
    // One inner list per callback, so the outer size shows how often the app was told and the
    // inner one which mails it got together.
    std::vector<std::vector<std::int64_t>> newMails;
    std::vector<std::vector<std::int64_t>> deleted;
    // Overwritten by each deletion, so it describes the latest one.
    std::vector<std::string> requestsAtDelete;
    std::vector<std::string> chatCalls;
    // Counts completions. Later status changes raise it as well, not just the start
    // synchronisation.
    int synced = 0;
};

// The service holds 2, 3 and 4 and the cache 1, 2 and 3. So 1 is lost, 2 and 3 need their status,
// and 4 needs its brief.
TEST_F(MailSyncTest, TheStartSyncDeletesLostMailsSyncsStatusAndFetchesMissingBriefs) {
    for (std::int64_t id : {2, 3, 4}) Put(id);
    for (std::int64_t id : {1, 2, 3}) Cache(id);
    Start();
    ASSERT_EQ(deleted, (std::vector<std::vector<std::int64_t>>{{1}}));
    // Just the id list and the info may have gone out when the deletion is reported, so the lost
    // mail is dealt with before status and briefs are requested.
    for (const auto& line : requestsAtDelete) EXPECT_TRUE(line == "GET /mail/nmid" || line == "GET /info") << line;
    const auto sent = Sent();
    // The ids in the request run from the newest to the oldest.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "GET /mail/status?nmids=3,2"), sent.end()) << sent.size();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "GET /mail/brief?nmids=4"), sent.end());
    EXPECT_EQ(MailCacheManager::LoadAllBoxMailIDList(), (std::vector<std::int64_t>{4, 3, 2}));
    // Briefs fetched by the start synchronisation are not announced as new mails.
    EXPECT_TRUE(newMails.empty());
    ASSERT_TRUE(PumpUntil([&] { return infoAnswers.size() == 1; }));
    EXPECT_TRUE(infoAnswers[0]);
    // Cache files are written in the background, so the file can be looked for only after this
    // wait.
    ASSERT_TRUE(MailCacheManager::WaitForWrites());
    const std::string path = MailCacheManager::GetCachingDataPath("mail_id_list", true);
    EXPECT_TRUE(std::filesystem::exists(path));
    Pump();
    // One more round after everything is in shows that the completion does not fire a second time.
    EXPECT_EQ(synced, 1);

    // Box summaries and pages are served once the briefs are in; the content is fetched once.
    std::optional<std::vector<Vyn::BoxInfo>> boxes;
    SDKMail::GetBoxInfo(
        [&](bool, std::int32_t, const std::string&, std::optional<std::vector<Vyn::BoxInfo>> b) { boxes = b; });
    // No pumping comes before this check: the boxes are answered from the cache before GetBoxInfo
    // returns.
    ASSERT_TRUE(boxes);
    EXPECT_EQ(*boxes, (std::vector<Vyn::BoxInfo>{{0, 3, 3}}));
    std::optional<std::vector<MailData>> page;
    SDKMail::GetMailListNew(4, 5, 0,
                            [&](bool, const std::string&, const std::optional<std::vector<MailData>>& p) { page = p; });
    ASSERT_TRUE(page);
    // The page begins after mail 4 and leaves it out. Just 3 and 2 remain, fewer than the 5 asked
    // for.
    ASSERT_EQ(page->size(), 2u);
    EXPECT_EQ((*page)[0].MailId(), 3);
    EXPECT_EQ((*page)[1].MailId(), 2);
}

// With the same single mail on both sides there is nothing to delete or fetch, but the status is
// still asked once.
TEST_F(MailSyncTest, EqualListsAndNoTokenStillCompleteTheSync) {
    Put(1);
    Cache(1);
    Start();
    EXPECT_TRUE(deleted.empty());
    EXPECT_EQ(CountSent("GET /mail/brief"), 0);
    EXPECT_EQ(CountSent("GET /mail/status"), 1);
    SDKMail::Deinit();

    // Without a character token: three tries, both flags set, the completion still fires.
    Vyn::Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set("");
    const std::size_t before = Mail().Requests().size();
    // Start waits for at least one completion, and the first run already left one.
    synced = 0;
    logs().Clear();
    Start();
    // Three tries are logged while the request count stays the same: without a token a request is
    // refused before it reaches the service.
    EXPECT_EQ(logs().Count("Failed get mail id list"), 3);
    EXPECT_EQ(Mail().Requests().size(), before);
    auto* mail = Vyn::SDKMailImplement::Instance();
    // Both flags end up true although nothing was fetched, so a failed start still counts as
    // finished.
    EXPECT_TRUE(mail->_isGetBriefComplete);
    EXPECT_TRUE(mail->_isSyncMailStatusComplete);
}

// The first poll finds an empty mailbox, the second brings one copied and one new mail, and the
// third shows which id the client now considers its latest.
TEST_F(MailSyncTest, PollsDealWithCopiedThenNewIdsAndTakeThePullLimit) {
    Start();
    Tick(30);
    // Three requests: the id list and the info from the start, then the poll that thirty ticks
    // bring about.
    ASSERT_TRUE(Settle(3));
    // With nothing cached the poll carries no latest id. After mail 6 arrives it does, as checked
    // further down.
    EXPECT_EQ(Sent().back(), "GET /mail/polling");
    Put(5);
    Put(6);
    Mail().Answer("/mail/polling",
                  HttpReply{200, R"({"copied_nmids":[5],"new_nmids":[6],"lost_nmids":[],"mail_brief_pull_limit":20})"});
    Tick(30);
    ASSERT_TRUE(PumpUntil([&] { return newMails.size() == 1; }));
    // Both ids arrive in one callback, the copied one ahead of the new one.
    EXPECT_EQ(newMails[0], (std::vector<std::int64_t>{5, 6}));
    // The limit from the poll reply replaces the batch size, and the deletes below use it as well
    // as the briefs.
    EXPECT_EQ(Vyn::SDKMailImplement::Instance()->BatchSize(), 20);
    // Goes back to the service's own answers, or the next poll would report 5 and 6 again.
    Mail().ClearScripts();
    Tick(30);
    ASSERT_TRUE(PumpUntil([&] { return CountSent("GET /mail/polling?latest_nmid=6") == 1; }));

    // 250 ids go out 20 at a time, the replies' ids merged.
    for (std::int64_t id = 1; id <= 250; ++id) Put(100 + id);
    std::vector<std::int64_t> ids;
    // The same ids as put above, 101 to 350, which keeps them clear of the cached 5 and 6.
    for (std::int64_t id = 1; id <= 250; ++id) ids.push_back(100 + id);
    std::optional<Answer> answer;
    SDKMail::DeleteMails("", ids, nullptr, Record(answer));
    ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->success);
    // 250 ids at 20 each make twelve full requests and one of 10.
    EXPECT_EQ(CountSent("DELETE /mail?"), 13);
    // The caller gets one answer for all thirteen requests, with their ids in a single list.
    EXPECT_EQ(answer->data->at("id_list").size(), 250u);
}

// Holding a reply at the service freezes the client at a known point, so the test can fire events
// into the middle of a running operation and see what waits.
TEST_F(MailSyncTest, NotificationsWaitForTheStartSyncAndDealsRunOneAfterAnother) {
    Put(4);
    Mail().HoldNext("/mail/brief", 1);
    // Waiting for the synchronisation here would fail, since its brief request is held.
    Start(false);
    ASSERT_TRUE(Held(1));
    // During the start sync: 4 (which the sync caches) and 7.
    Put(7);
    FireMail(V3SDKManager::V3EventType::RefreshMail,
             R"({"message_type":"NewMailToUser","new_mails":[{"nmid":4},{"nmid":7}]})");
    // Gives the client a chance to act on the event while the sync is still running. Without it
    // the check for waiting would prove little.
    Pump();
    Mail().Release();
    ASSERT_TRUE(PumpUntil([&] { return synced == 1; }));
    // The sync is complete but the notification has not been dealt with: it takes the next tick to
    // do so.
    EXPECT_TRUE(newMails.empty());
    Tick(1);
    ASSERT_TRUE(PumpUntil([&] { return newMails.size() == 1; }));
    // Mail 4 was named in the notification too, but the sync has cached it by now, so 7 alone is
    // new.
    EXPECT_EQ(newMails[0], (std::vector<std::int64_t>{7}));

    // A second deal waits for the first fetch.
    Put(8);
    Put(9);
    Mail().HoldNext("/mail/brief", 1);
    FireMail(V3SDKManager::V3EventType::RefreshMail, R"({"new_mails":[{"nmid":8}]})");
    ASSERT_TRUE(Held(1));
    FireMail(V3SDKManager::V3EventType::RefreshMail, R"({"new_mails":[{"nmid":9}],"lost_mails":[{"nmid":7}]})");
    Pump();
    // The same notification named a lost mail and a new one. The loss is reported at once, while
    // the new mail waits for the running fetch.
    EXPECT_EQ(deleted, (std::vector<std::vector<std::int64_t>>{{7}}));
    Tick(2);
    // Even with ticks passing, no request for 9 goes out while the one for 8 is held.
    EXPECT_EQ(CountSent("GET /mail/brief?nmids=9"), 0);
    Mail().Release();
    ASSERT_TRUE(PumpUntil([&] { return newMails.size() == 2; }));
    // After the first fetch ends it takes another tick to start the waiting one.
    Tick(1);
    ASSERT_TRUE(PumpUntil([&] { return newMails.size() == 3; }));
    EXPECT_EQ(newMails[1], (std::vector<std::int64_t>{8}));
    // The two notifications stay separate callbacks in their order and are not merged into one.
    EXPECT_EQ(newMails[2], (std::vector<std::int64_t>{9}));

    // Each status change fires the completion again.
    FireMail(V3SDKManager::V3EventType::MailStatusChange, R"({"status_change_mails":[{"nmid":8,"flags":9}]})");
    ASSERT_TRUE(PumpUntil([&] { return synced == 2; }));
    // The flags from the notification, 9, replace the 0 the mail had in the cache.
    EXPECT_EQ(MailCacheManager::HeldMail(8)->Base->Flags, 9);
}

// Goes through the events other parts of the SDK fire at the mail client: a chat login, a new
// group mail in several argument shapes, a group joined, and a character login.
TEST_F(MailSyncTest, ChatLoginsGroupsCopiesAndCharacterLogins) {
    V3SDKManager::Instance()->ServiceStatus().ChatServiceOpened = false;
    set_->SetMailGroups(kToken, {"room1", "room2"});
    Start();
    V3SDKManager::Instance()->FireEvent(std::string("ChatHandlerOnLogin"),
                                        {Host::Any(false), Host::Any(std::string())});
    // A chat login makes the client fetch its mail groups and enter a chat room for each one.
    ASSERT_TRUE(PumpUntil([&] { return chatCalls.size() == 2; }));
    // Only the beginning is compared, because the recorded call has further arguments after the
    // room name.
    EXPECT_EQ(chatCalls[0].rfind("OnEnterMucRoom room1", 0), 0u) << chatCalls[0];
    EXPECT_EQ(chatCalls[1].rfind("OnEnterMucRoom room2", 0), 0u);
    EXPECT_EQ(CountSent("GET /mail/group/list"), 1);
    // The first poll goes out after the rooms are entered, on its own request.
    ASSERT_TRUE(PumpUntil([&] { return CountSent("GET /mail/polling") >= 1; }));
    // No Tick has been called in this test, so this poll comes from the chat login and not from
    // the timer.
    EXPECT_EQ(CountSent("GET /mail/polling"), 1);

    V3SDKManager::Instance()->FireEvent(V3SDKManager::V3EventType::NewMailToGroup,
                                        {Host::Any(std::int64_t{55}), Host::Any(std::int64_t{2})});
    // A text where a group id is expected must not break the handling of the events around it.
    V3SDKManager::Instance()->FireEvent(V3SDKManager::V3EventType::NewMailToGroup, {Host::Any(std::string("x"))});
    // The shape the chat's notification fires: one array of the group id and type.
    V3SDKManager::Instance()->FireEvent(V3SDKManager::V3EventType::NewMailToGroup,
                                        {Host::Any(std::vector<std::int64_t>{56, 3})});
    // Three copies are expected, one of them with neither a group type nor a group id.
    ASSERT_TRUE(PumpUntil([&] { return set_->MailboxOf(kToken)->copies.size() == 3; }));
    // The two copies are separate requests in flight together: the service may take either first.
    auto copies = set_->MailboxOf(kToken)->copies;
    std::sort(copies.begin(), copies.end());
    // The event passes the id before the type, 55 then 2, but the service's record shows the type
    // first. The entry without a group sorts last because the bar character comes after the
    // digits.
    EXPECT_EQ(copies, (std::vector<std::string>{"g1|2|55|0", "g1|3|56|0", "g1|||0"}));

    FireMail(V3SDKManager::V3EventType::GroupMemberAdd, R"({"present_mail_group_jid":"room3"})");
    ASSERT_TRUE(PumpUntil([&] { return chatCalls.size() == 3; }));
    // Joining a group enters its room and also adds it to the list held since the chat login.
    EXPECT_EQ(Vyn::SDKMailImplement::Instance()->_groupList->List.back(), "room3");

    logs().Clear();
    // This is the character already logged in, so the box index has no reason to be rebuilt. The
    // log line is the sign the test looks for.
    V3SDKManager::Instance()->FireEvent(V3SDKManager::V3EventType::OnCharacterLogin, {Host::Any(std::string("c1"))});
    Pump();
    EXPECT_FALSE(logs().Contains("mail sdk update mail box index"));
    V3SDKManager::Instance()->FireEvent(V3SDKManager::V3EventType::OnCharacterLogin, {Host::Any(std::string("c2"))});
    Pump();
    EXPECT_TRUE(logs().Contains("mail sdk update mail box index while character login success"));
    // The new id is remembered, which is what the next character login is compared with.
    EXPECT_EQ(Vyn::SDKMailImplement::Instance()->_characterId, "c2");
}

// Each operation is checked on up to three sides: the request as sent, the answer to the caller,
// and the cache or mailbox afterwards.
TEST_F(MailSyncTest, DeletesReadsAndMovesChangeTheServiceAndTheCache) {
    for (std::int64_t id : {1, 2, 3}) Put(id);
    Start();
    std::optional<Answer> answer;
    SDKMail::DeleteMail("", "1,x,3", Record(answer));
    ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->success);
    // The "x" in the list is dropped rather than sent as 0, and the valid ids on either side of it
    // still go out.
    EXPECT_EQ(Sent().back(), "DELETE /mail?del_relation=true&gid_list=&nmid_list=1,3");
    EXPECT_EQ(answer->data->at("id_list"), json::parse("[1,3]"));
    EXPECT_EQ(MailCacheManager::LoadAllBoxMailIDList(), (std::vector<std::int64_t>{2}));
    answer.reset();
    SDKMail::DeleteMail("", "", Record(answer));
    // There is no wait here: with no ids the refusal comes before the call returns.
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->message, "Mail ids empty.mailsCount = 0");

    // 250 ids go out as 100, 100 and 50; the replies' id lists are merged.
    std::vector<std::int64_t> many;
    for (std::int64_t id = 1001; id <= 1250; ++id) {
        Put(id);
        many.push_back(id);
    }
    answer.reset();
    SDKMail::DeleteMails("", many, nullptr, Record(answer));
    ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
    std::vector<std::size_t> sizes;
    for (const auto& r : Mail().Requests())
        if (r.method == "DELETE" && r.path == "/mail") {
            // The number of commas plus one is the number of ids in the request.
            const auto list = Host::Testing::Services::FieldValue(r.query, "nmid_list").value_or("");
            sizes.push_back(static_cast<std::size_t>(std::count(list.begin(), list.end(), ',')) + 1);
        }
    // The leading 2 is the earlier delete of mails 1 and 3. The rest are the batches of this one,
    // in order.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 100, 100, 50}));
    EXPECT_EQ(answer->data->at("id_list").size(), 250u);
    // Mail 2 is the only one left on the service, and the steps below work on it.
    EXPECT_TRUE(set_->MailboxOf(kToken)->mails.size() == 1);

    answer.reset();
    SDKMail::ReadMails(std::optional<std::string>(""), Record(answer));
    ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
    // An empty text is not refused here as it is by the delete: it goes out as the single id 0.
    EXPECT_EQ(Sent().back(), "PUT /mail/read/mark?nmid_list=0");

    // Read false marks the cached mail unread, as the service was told.
    MailCacheManager::UpdateIsRead({2}, true);
    answer.reset();
    SDKMail::ReadMail("2", Record(answer), false);
    ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
    // The cached mail was made read just before the call, so unread can only be the call's doing.
    EXPECT_FALSE(MailCacheManager::HeldMail(2)->Base->IsRead());

    // A caller's parameter the operation sets is refused and nothing goes out.
    const std::size_t before = Mail().Requests().size();
    auto param = std::make_shared<SDKMail::Param>();
    (*param)["nmid"] = std::string("9");
    answer.reset();
    SDKMail::ReadMail("2", Record(answer), true, param);
    ASSERT_TRUE(answer);
    // The message names the key at fault. Silently overwriting the caller's value is not an option
    // here.
    EXPECT_EQ(answer->message, "args invalid: nmid");
    EXPECT_FALSE(answer->data);
    (*param)["nmid_list"] = std::string("9");
    answer.reset();
    SDKMail::DeleteMails("", std::vector<std::int64_t>{2}, param, Record(answer));
    ASSERT_TRUE(answer);
    // The parameters still contain "nmid" from the step before, but the refusal names "nmid_list":
    // a delete objects to the key it sets itself.
    EXPECT_EQ(answer->message, "args invalid: nmid_list");
    EXPECT_FALSE(answer->data);

    answer.reset();
    SDKMail::MoveMail(" -1 ", "4", Record(answer));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->success);
    // Counted from before the first refusal, so none of the three refused calls has sent anything.
    EXPECT_EQ(Mail().Requests().size(), before);

    Mail().Answer("/mail/move", HttpReply{200, "{}"});
    // Taken before the move, so that together with a second reading after it the expiry can be
    // checked against a range instead of an exact time.
    const std::int64_t start = Host::Clock::UtcUnixMilliseconds();
    answer.reset();
    SDKMail::MoveMail("2", "4", Record(answer), nullptr, 3600);
    ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->success);
    const MailData* moved = MailCacheManager::HeldMail(2);
    ASSERT_TRUE(moved);
    // The scripted reply is an empty object, so the new box in the cache comes from the client's
    // own update and not from the reply.
    EXPECT_EQ(moved->BoxId(), 4);
    // The argument is in seconds and the cached expiry in Unix milliseconds: 3600 becomes 3600000
    // on top of the current time.
    EXPECT_GE(moved->Base->ExpireAfter, start + 3600000);
    EXPECT_LE(moved->Base->ExpireAfter, Host::Clock::UtcUnixMilliseconds() + 3600000);
}

TEST_F(MailSyncTest, ContentSharesRefusalsAndTheServiceSwitch) {
    Put(1);
    std::optional<std::vector<Vyn::BoxInfo>> boxes;
    std::string refusal;
    // The client has not been started yet, so this runs into the check for a missing Init. The
    // callback is still called, and before GetBoxInfo returns.
    SDKMail::GetBoxInfo([&](bool success, std::int32_t code, const std::string& message, auto b) {
        EXPECT_FALSE(success);
        EXPECT_EQ(code, -1);
        refusal = message;
        boxes = b;
    });
    EXPECT_EQ(refusal, "`SDKMail.GetBoxInfo` call method while must init first");
    Start();

    Mail().HoldNext("/mail/content", 1);
    std::vector<std::pair<bool, std::string>> contents;
    const auto content = [&](bool success, const std::string& message, const std::optional<MailData>& mail) {
        // The mail is read on success alone, as a refusal may come without one.
        contents.emplace_back(success, success ? mail->Body : message);
    };
    SDKMail::GetMailContent(1, content);
    ASSERT_TRUE(Held(1));
    // The first request for this mail is still held, so the second is refused at once instead of
    // being queued or sent again.
    SDKMail::GetMailContent(1, content);
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents[0].second, "Get mail content is failed.last http request not finish.");
    Mail().Release();
    // The first caller gets its content only now, which is why it comes second in the list.
    ASSERT_TRUE(PumpUntil([&] { return contents.size() == 2; }));
    EXPECT_EQ(contents[1], std::make_pair(true, std::string("body 1")));
    SDKMail::GetMailContent(1, content);
    // The third call is served from the cache: no wait is needed, and the count below stays at one
    // request.
    EXPECT_EQ(contents.back(), std::make_pair(true, std::string("body 1")));
    EXPECT_EQ(CountSent("GET /mail/content"), 1);

    // The same id 51 times. The limit counts entries, not different mails.
    std::vector<std::int64_t> many(51, 1);
    std::optional<std::tuple<bool, int, std::string, bool>> shared;
    // The last value records whether a list came at all, since a refusal gives none.
    const auto share = [&](bool s, std::int32_t code, const std::string& m,
                           std::optional<std::vector<std::int64_t>> d) { shared.emplace(s, code, m, d.has_value()); };
    SDKMail::ShareMails(many, share);
    ASSERT_TRUE(shared);
    EXPECT_EQ(*shared,
              std::make_tuple(false, 2005, std::string("Share args empty or id's length exceeded limit 50."), false));
    // Fifty is the largest number still accepted, so this checks the other side of the limit.
    many.resize(50);
    shared.reset();
    SDKMail::ShareMails(many, share);
    ASSERT_TRUE(PumpUntil([&] { return shared.has_value(); }));
    EXPECT_EQ(std::get<1>(*shared), 2000);
    EXPECT_EQ(CountSent("PUT /mail/share"), 1);
    // A successful share sets the flag on the cached mail as well.
    EXPECT_TRUE(MailCacheManager::HeldMail(1)->Base->IsShared());

    // With the service off the list forms still send; the flagged ones are refused.
    V3SDKManager::Instance()->ServiceStatus().MailServiceOpened = false;
    // Sized in advance, because Record keeps references to the elements and growing the vector
    // would invalidate them.
    std::vector<std::optional<Answer>> answers(4);
    SDKMail::DeleteMails("", std::vector<std::int64_t>{9}, nullptr, Record(answers[0]));
    SDKMail::ReadMails(std::vector<std::int64_t>{9}, Record(answers[1]));
    SDKMail::DeleteMail("", "9", Record(answers[2]));
    SDKMail::ReadMail("9", Record(answers[3]));
    // Waits for the first two alone. The flagged forms have answered inside their own calls.
    ASSERT_TRUE(PumpUntil([&] { return answers[0] && answers[1]; }));
    // The count is exactly one, so the refused delete sent nothing.
    EXPECT_EQ(CountSent("DELETE /mail?"), 1);
    EXPECT_EQ(CountSent("PUT /mail/read/mark"), 1);
    for (int i : {2, 3}) {
        ASSERT_TRUE(answers[i]);
        EXPECT_EQ(answers[i]->message, "sdk mail service isn't opened");
    }
}

// Follows copy, send and collection through a normal run, then through odd replies, and finally
// through the refusals that stop them before a request.
TEST_F(MailSyncTest, CopiesSendsAndCollectionsGoThroughTheFacade) {
    for (std::int64_t id : {1, 2}) Put(id);
    Start();
    std::optional<Answer> copied, sent, moved;
    SDKMail::CopyMail("g2", "3", "77", Record(copied));
    Vyn::MailStruct mail;
    mail.receivrInfoList.emplace_back().userID = "u1";
    mail.mailInfo.Title = "hello";
    SDKMail::SendMail(mail, Record(sent));
    ASSERT_TRUE(PumpUntil([&] { return copied && sent; }));
    EXPECT_TRUE(copied->success);
    EXPECT_TRUE(sent->success);
    const auto box = set_->MailboxOf(kToken);
    EXPECT_EQ(box->copies, (std::vector<std::string>{"g2|3|77|0"}));
    // The service received exactly the text ToPayload makes, with nothing altered on the way.
    EXPECT_EQ(box->sent, (std::vector<std::string>{mail.ToPayload()}));
    const auto requests = Mail().Requests();
    const auto post =
        std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.path == "/new/mail"; });
    ASSERT_NE(post, requests.end());
    // The bundle id is added by the operation and not by the caller, which is why a caller's own
    // value for it is refused below.
    EXPECT_EQ(Host::Testing::Services::FieldValue(post->form, "bundle_id"), Vyn::Utils::CommonUtil::GetBundleId());
    // Neither a copy nor a send changes the list of cached mails.
    EXPECT_EQ(MailCacheManager::LoadAllBoxMailIDList(), (std::vector<std::int64_t>{2, 1}));

    // A collection is a move that resets the expiry to none.
    SDKMail::MoveMail("2", "5", Record(moved), nullptr, 60);
    ASSERT_TRUE(PumpUntil([&] { return moved.has_value(); }));
    // The move gives the mail an expiry first. Without it, a collection that forgot to reset the
    // expiry would go unnoticed.
    ASSERT_GT(MailCacheManager::HeldMail(2)->Base->ExpireAfter, 0);
    moved.reset();
    SDKMail::CollectionMail("2", "7", Record(moved));
    ASSERT_TRUE(PumpUntil([&] { return moved.has_value(); }));
    EXPECT_TRUE(moved->success);
    EXPECT_EQ(Sent().back(), "PUT /mail/move?nmid_list=2&box_id=7&reset_expire_after_seconds=0");
    EXPECT_EQ(MailCacheManager::GetBoxID(2), 7);
    EXPECT_EQ(MailCacheManager::HeldMail(2)->Base->ExpireAfter, 0);
    // Position 1 is the second mail put, which has id 2.
    EXPECT_EQ(set_->MailboxOf(kToken)->mails.at(1).boxId, 7);

    // Replies: copy and send need an object without "error_msg"; a move takes an empty one.
    struct Case {
        const char* body;
        bool copy, send, collection;
    };
    // The fourth row shows the difference: an "error_msg" that is present but empty fails a copy
    // and a send, while a move looks at the text and succeeds. An empty body and an array fail all
    // three.
    const Case cases[] = {
        {"{}", true, true, true},
        {"", false, false, false},
        {"[]", false, false, false},
        {R"({"error_msg":""})", false, false, true},
        {R"({"error_msg":"full"})", false, false, false},
    };
    for (const auto& c : cases) {
        for (const char* path : {"/mail/copy", "/new/mail", "/mail/move"}) Mail().Answer(path, HttpReply{200, c.body});
        copied.reset();
        sent.reset();
        moved.reset();
        SDKMail::CopyMail("g2", "3", "77", Record(copied));
        // The second form of SendMail takes a payload that is already text.
        SDKMail::SendMail(std::string(R"({"receivers":[],"mail":{}})"), Record(sent));
        SDKMail::CollectionMail("1", "7", Record(moved));
        ASSERT_TRUE(PumpUntil([&] { return copied && sent && moved; })) << c.body;
        EXPECT_EQ(copied->success, c.copy) << c.body;
        EXPECT_EQ(sent->success, c.send) << c.body;
        EXPECT_EQ(moved->success, c.collection) << c.body;
        // The cached box follows the result: 7 after a success, still 0 after a failure.
        EXPECT_EQ(MailCacheManager::GetBoxID(1), c.collection ? 7 : 0) << c.body;
        if (std::string(c.body).find("full") != std::string::npos) {
            EXPECT_EQ(moved->message, "full");
        }
        if (c.collection) {
            // Puts mail 1 back in box 0, so that a failure in the next row can be told from a
            // leftover success. The scripts go first, so that the service answers this move
            // itself.
            Mail().ClearScripts();
            moved.reset();
            SDKMail::CollectionMail("1", "0", Record(moved));
            ASSERT_TRUE(PumpUntil([&] { return moved.has_value(); }));
        }
        Mail().ClearScripts();
    }

    // A caller's key the operation sets, or the service switched off: refused, nothing sent.
    const std::size_t before = Mail().Requests().size();
    // Builds a parameter set with a single key. The value is irrelevant, as the key alone causes
    // the refusal.
    const auto with = [](const char* key) {
        auto param = std::make_shared<SDKMail::Param>();
        (*param)[key] = std::string("9");
        return param;
    };
    constexpr const char* kClosed = "sdk mail service isn't opened";
    struct Refusal {
        bool serviceOpened;
        std::function<void(SDKMail::SDKMailCallBack)> run;
        std::string message;
    };
    // The first three rows keep the service open and differ in the key, so the refusal is for the
    // key. The others close the service and pass no parameters.
    const Refusal refusals[] = {
        {true, [&](auto cb) { SDKMail::CopyMail("g", "1", "2", cb, with("from_timestamp")); },
         "args invalid: from_timestamp"},
        {true, [&](auto cb) { SDKMail::SendMail(mail, cb, with("bundle_id")); }, "args invalid: bundle_id"},
        {true, [&](auto cb) { SDKMail::CollectionMail("2", "1", cb, with("reset_expire_after_seconds")); },
         "args invalid: reset_expire_after_seconds"},
        {false, [&](auto cb) { SDKMail::CopyMail("g", "1", "2", cb); }, kClosed},
        {false, [&](auto cb) { SDKMail::SendMail(std::string("{}"), cb); }, kClosed},
        {false, [&](auto cb) { SDKMail::SendMail(mail, cb); }, kClosed},
        {false, [&](auto cb) { SDKMail::CollectionMail("2", "1", cb); }, kClosed},
        {false, [&](auto cb) { SDKMail::DeleteBoxMail("7", true, cb); }, kClosed},
    };
    for (const auto& r : refusals) {
        V3SDKManager::Instance()->ServiceStatus().MailServiceOpened = r.serviceOpened;
        std::optional<Answer> answer;
        r.run(Record(answer));
        // The answer has to be there as soon as the call returns, as nothing is pumped in between.
        ASSERT_TRUE(answer) << r.message;
        EXPECT_FALSE(answer->success);
        EXPECT_EQ(answer->message, r.message);
        EXPECT_FALSE(answer->data) << r.message;
    }
    // A round in which a request sent by mistake would still show up in the count.
    Pump();
    EXPECT_EQ(Mail().Requests().size(), before);
    // The refused collections aimed at box 1, so a box still at 7 shows that the cache was left
    // alone.
    EXPECT_EQ(MailCacheManager::GetBoxID(2), 7);
}

// The share operations answer with a flag, a code and a list, and the three do not have to agree.
// The test goes through an unusual success, an error in the reply, a failed transport and a
// refusal, and compares all of them each time.
TEST_F(MailSyncTest, ShareRefusalsAndErrorsAnswerTheirOwnTexts) {
    // 0x4 is the shared flag, so the start synchronisation caches mail 1 as shared.
    Put(1, 0, 0, 0x4);
    Start();
    using Ids = std::optional<std::vector<std::int64_t>>;
    // One shape for both kinds of callback, so that mail lists and id lists can be compared in the
    // same tables.
    struct Got {
        bool success = false;
        std::int32_t code = 0;
        std::string message;
        Ids ids;  // the mail ids of a mail list, or the ids answered
    };
    std::optional<Got> got;
    const auto mails = [&](bool s, std::int32_t code, const std::string& m, std::optional<std::vector<MailData>> d) {
        // Stays unset when no list came, which is not the same as an empty list.
        Ids ids;
        if (d) {
            ids.emplace();
            for (const auto& mail : *d) ids->push_back(mail.MailId());
        }
        got = Got{s, code, m, ids};
    };
    const auto idList = [&](bool s, std::int32_t code, const std::string& m, Ids d) { got = Got{s, code, m, d}; };
    // Clears the previous answer, makes the call and waits. It suits calls that answer at once as
    // well as those that need a request.
    const auto run = [&](const std::function<void()>& call) {
        got.reset();
        call();
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
        return got.value_or(Got{});
    };

    // A mail the cache does not hold is answered and not cached; "info" elements of any shape are mails.
    Put(5, 0, 0, 0x4);
    const Got shared = run([&] { SDKMail::GetShareMails(std::vector<std::int64_t>{5}, mails); });
    EXPECT_TRUE(shared.success);
    EXPECT_EQ(shared.code, 2000);
    EXPECT_EQ(shared.ids, (std::vector<std::int64_t>{5}));
    EXPECT_EQ(MailCacheManager::GetBoxID(5), MailCacheManager::BoxIdNotFound);
    // The text of a successful transport is kept to build the expected messages below, which quote
    // it.
    const std::string transport = shared.message;
    Mail().Answer("/mail/share", HttpReply{200, R"({"info":[{"base":{"nmid":3}},7]})"});
    // The bare 7 counts as a mail with id 0, so two elements give two mails.
    EXPECT_EQ(run([&] { SDKMail::GetShareMails(std::vector<std::int64_t>{1}, mails); }).ids,
              (std::vector<std::int64_t>{3, 0}));
    Mail().Answer("/mail/share", HttpReply{200, R"({"info":"x"})"});
    const Got noList = run([&] { SDKMail::GetShareMails(std::vector<std::int64_t>{1}, mails); });
    // An "info" that is no array still counts as success, but without a list.
    EXPECT_TRUE(noList.success);
    EXPECT_FALSE(noList.ids);

    // An "error_code" in the reply fails with the transport's flag; the cache keeps its flags.
    Mail().Answer("/mail/share", HttpReply{200, R"({"error_code":5,"error_msg":"denied"})"});
    struct Case {
        std::function<void()> call;
        bool success;
        std::string message;
        Ids ids;
    };
    const std::vector<std::int64_t> one = {1};
    // The flag is true in each row because the transport worked, while the code 2001 tells of the
    // error. A caller that looks at the flag alone would miss it. Share and unshare hand back the
    // ids that were asked for, and share also quotes the whole reply.
    const Case errors[] = {
        {[&] { SDKMail::GetShareMails(one, mails); }, true, "Error! message=" + transport + " errorMsg=denied",
         std::nullopt},
        {[&] { SDKMail::UnShareMails(one, idList); }, true,
         "Error UnShare mails success=True message=" + transport + " errorMsg=denied", one},
        {[&] { SDKMail::ShareMails(one, idList); }, true,
         "Error share mails success=True message=" + transport +
             R"( errorMsg=denied data={"error_code":5,"error_msg":"denied"})",
         one},
    };
    for (const auto& c : errors) {
        const Got answer = run(c.call);
        EXPECT_EQ(answer.success, c.success) << c.message;
        EXPECT_EQ(answer.code, 2001) << c.message;
        EXPECT_EQ(answer.message, c.message);
        EXPECT_EQ(answer.ids, c.ids) << c.message;
    }
    // The unshare failed, so mail 1 keeps its shared flag.
    EXPECT_TRUE(MailCacheManager::HeldMail(1)->Base->IsShared());
    Mail().ClearScripts();

    // A transport failure: the flag false and no "error_msg".
    Vyn::Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set("");
    // Without the token the request layer supplies this text, where a sent request would give the
    // transport's message. The trailing space is part of it.
    const std::string refused = "error : Authorization GlobalUtil.sCharacterJwtToken is null! ";
    // The same messages as before, but with the flag false and nothing after "errorMsg=", since
    // there was no reply to take a text from.
    const Case failures[] = {
        {[&] { SDKMail::GetShareMails(one, mails); }, false, "Error! message=" + refused + " errorMsg=", std::nullopt},
        {[&] { SDKMail::UnShareMails(one, idList); }, false,
         "Error UnShare mails success=False message=" + refused + " errorMsg=", one},
    };
    for (const auto& c : failures) {
        const Got answer = run(c.call);
        EXPECT_EQ(answer.success, c.success) << c.message;
        EXPECT_EQ(answer.code, 2001) << c.message;
        EXPECT_EQ(answer.message, c.message);
        EXPECT_EQ(answer.ids, c.ids) << c.message;
    }
    EXPECT_TRUE(MailCacheManager::HeldMail(1)->Base->IsShared());

    // No list, an empty one or 51 ids: refused before any request, with the count logged.
    const std::size_t before = Mail().Requests().size();
    const std::vector<std::int64_t> many(51, 1);
    logs().Clear();
    // Refusals have their own code, 2005, and no ids, whereas the errors above gave the ids back.
    const Case refusals[] = {
        {[&] { SDKMail::GetShareMails(std::nullopt, mails); }, false,
         "Get share args empty or id's length exceeded limit 50", std::nullopt},
        {[&] { SDKMail::GetShareMails(many, mails); }, false, "Get share args empty or id's length exceeded limit 50",
         std::nullopt},
        {[&] { SDKMail::UnShareMails(std::vector<std::int64_t>{}, idList); }, false,
         "UnShare args empty or id's length exceeded limit 50.", std::nullopt},
        {[&] { SDKMail::UnShareMails(many, idList); }, false, "UnShare args empty or id's length exceeded limit 50.",
         std::nullopt},
    };
    for (const auto& c : refusals) {
        const Got answer = run(c.call);
        EXPECT_FALSE(answer.success);
        EXPECT_EQ(answer.code, 2005) << c.message;
        EXPECT_EQ(answer.message, c.message);
        EXPECT_FALSE(answer.ids) << c.message;
    }
    EXPECT_EQ(Mail().Requests().size(), before);
    // A length of -1 stands for no list at all, which keeps it apart from an empty list logged as
    // 0.
    EXPECT_TRUE(logs().Contains("Fail get share mails while empty or id's length exceeded limit 50? length=-1"));
    EXPECT_TRUE(logs().Contains("Fail get share mails while empty or id's length exceeded limit 50? length=51"));
    EXPECT_TRUE(logs().Contains("Fail UnShare mails while empty or id's length exceeded limit 50? length=0"));
}

// Each endpoint gets the same empty body, so a difference in the result comes from its own rule
// for success.
TEST_F(MailSyncTest, EndpointsCountSuccessByTheirOwnRules) {
    Put(1);
    Start();
    // An empty body fails the deletes that need a reply object, not the share's.
    struct Case {
        // The callbacks differ in shape, so each row reduces its own to a single yes or no.
        const char* path;
        std::function<void(std::function<void(bool)>)> run;
        bool success;
    };
    const Case cases[] = {
        {"/mail",
         [](auto done) {
             SDKMail::DeleteMails("", std::vector<std::int64_t>{1}, nullptr,
                                  [done](bool s, const std::string&, const std::optional<json>&) { done(s); });
         },
         false},
        {"/mail/box",
         [](auto done) {
             SDKMail::DeleteBoxMail("0", false,
                                    [done](bool s, const std::string&, const std::optional<json>&) { done(s); });
         },
         false},
        {"/mail/share",
         [](auto done) {
             SDKMail::UnShareMails(std::vector<std::int64_t>{1},
                                   [done](bool s, std::int32_t, const std::string&, auto) { done(s); });
         },
         true},
        {"/mail/group/list",
         [](auto done) {
             Vyn::SDKMailImplement::Instance()->ServerInfo(
                 nullptr,
                 [done](bool s, const std::string&, const std::optional<json>& r) { done(s && r && r->empty()); });
         },
         true},
    };
    for (const auto& c : cases) {
        Mail().Answer(c.path, HttpReply{200, ""});
        Mail().Answer("/info", HttpReply{200, ""});
        std::optional<bool> got;
        c.run([&](bool s) { got = s; });
        // Waits before the loop goes on, because the callback writes to a variable of this round.
        ASSERT_TRUE(PumpUntil([&] { return got.has_value(); })) << c.path;
        EXPECT_EQ(*got, c.success) << c.path;
        Mail().ClearScripts();
    }
    // A failed reply changes nothing cached.
    EXPECT_EQ(MailCacheManager::LoadAllBoxMailIDList(), (std::vector<std::int64_t>{1}));
}

// The replies are broken in turn at the id list and at the briefs. Both times the client gives up
// after three tries, and the synchronisation still completes.
TEST_F(MailSyncTest, RepliesOfAnyShapeGiveUpAfterThreeTriesAndChangeNothingCached) {
    Put(1);
    // Mail 5 is unknown to the service, so a usable id list would delete it. As long as it stays,
    // the bad reply has not been acted on.
    Cache(5);
    // The last two bodies hold a proper id list beside an error code. The code decides, even when
    // it is a text.
    const char* bodies[] = {"[]", "not json", R"({"nmids":"1"})", R"({"error_code":3,"nmids":[1]})",
                            R"({"error_code":"x","nmids":[1]})"};
    for (const char* body : bodies) {
        Mail().Answer("/mail/nmid", HttpReply{200, body});
        // Requests add up over the rounds, so each one is measured against its own beginning.
        const int before = CountSent("GET /mail/nmid");
        synced = 0;
        Start();
        EXPECT_EQ(CountSent("GET /mail/nmid") - before, 3) << body;
        EXPECT_TRUE(deleted.empty()) << body;
        EXPECT_EQ(MailCacheManager::LoadAllBoxMailIDList(), (std::vector<std::int64_t>{5})) << body;
        // Ends this run so that the next body meets a freshly started client.
        SDKMail::Deinit();
        Mail().ClearScripts();
    }
    // Briefs whose "info" holds no objects are tried three times and leave the cache as it was.
    const char* briefs[] = {R"({"info":[1]})", R"({"info":"x"})", R"({"error_msg":"no"})"};
    for (const char* body : briefs) {
        Mail().Answer("/mail/brief", HttpReply{200, body});
        // The id list is answered normally from here on, so mail 1 is known to be missing and its
        // brief gets requested.
        const int before = CountSent("GET /mail/brief");
        synced = 0;
        Start();
        EXPECT_EQ(CountSent("GET /mail/brief") - before, 3) << body;
        // The mail has no entry in the cache, not even an incomplete one.
        EXPECT_EQ(MailCacheManager::GetBoxID(1), MailCacheManager::BoxIdNotFound) << body;
        SDKMail::Deinit();
        Mail().ClearScripts();
    }
}

// The whole way in one test: a message pushed by the chat proxy, parsed by the chat client, passed
// to the mail client as an event and followed by a request for the brief.
TEST_F(MailSyncTest, ANewMailPushedOverChatReachesTheApp) {
    // Nothing here calls Tick, so the timer has to run by itself again.
    Host::SystemTimer::SetTickedByHand(false);
    Put(1);
    Start();
    // The proxy's certificate authority has to be known before the client connects, or the
    // connection would not be accepted.
    Platform::Android::VynChat::Configure([this](auto& s) { s.extraCaFile = set_->ChatCaFile(); });
    // Declared before the client, so it is destroyed after it and the handler can write to it
    // until the end.
    std::vector<std::string> calls;
    Vyn::Chat::ChatClient client(std::make_shared<Vyn::Testing::RecordingHandler>(calls), "", false, false, 30, 0);
    client.Login(5);
    ASSERT_TRUE(PumpUntil([&] { return std::count(calls.begin(), calls.end(), "OnLogin true ") == 1; }));
    // Added after the synchronisation, so the client has not seen this mail yet.
    Put(2);
    // The push carries just the id and the box. The mail itself has to be fetched from the mail
    // service before the app is told.
    set_->Chat().PushNotify(
        R"({"payloadTypeInEnum":5,"mailAnnouncePayloadValue":{"message_type":"NewMailToUser","new_mails":[{"nmid":2,"box_id":0}]}})");
    ASSERT_TRUE(PumpUntil([&] { return !newMails.empty(); }));
    EXPECT_EQ(newMails[0], (std::vector<std::int64_t>{2}));
    // Box 0 is a real box and not the value for a mail that was not found, so this shows the mail
    // is cached.
    EXPECT_EQ(MailCacheManager::GetBoxID(2), 0);
}

}  // namespace
