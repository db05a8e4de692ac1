// The services client played for a long stretch of stepped game time against loopback services
// that answer late, fail, reset connections, cut bodies short, send garbage and stall: character
// logins, the mail synchronisation with new mail arriving, a chat session whose connection drops
// and comes back while messages go out, and self-update checks. Nothing crashes; every operation
// answers once and in bounded time; once the services are whole every mail reaches the cache and
// every message that was not answered as failed reaches the chat proxy. One summary line gives the
// requests made, the faults met and the items lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/base/Format.h"
#include "host/loop/SystemTimer.h"
#include "host/loop/Time.h"
#include "host/routine/Task.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/VynChat.h"
#include "platform/android/VynNetwork.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Chat/ChatClient.h"
#include "services/Runtime/Chat/GlobalValues.h"
#include "services/Runtime/Core/HotUpdateLoader.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Core/VynSwitch.h"
#include "services/Runtime/Mail/MailCacheManager.h"
#include "services/Runtime/Mail/SDKMail.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/Runtime/Utils/VynThreadMgr.h"
#include "services/tests/ChatRecordingHandler.h"
#include "services/tests/RequestsFixture.h"

namespace {

using Host::Testing::Services::Fault;
using Host::Testing::Services::FaultPlan;
using Host::Testing::Services::LoopbackMail;
using Vyn::V3SDKManager;
using Vyn::Chat::ChatClient;

constexpr const char* kToken = "char-token";

// An operation the player (or the game) waits on: when it went out and when it was answered, in
// seconds of the host's clock.
struct Operation {
    std::string kind;
    double sent = 0;
    std::optional<double> answered;
    std::string answer;
};

class ServicesSoakTest : public Vyn::Testing::RequestsFixture {
protected:
    void SetUp() override {
        RequestsFixture::SetUp();
        // A set whose stalls outlast any time-out of the client: only the client ends them.
        set_->Stop();
        Host::Testing::Services::ServiceSetSettings settings;
        settings.tls = false;
        settings.signingKey = "test-signing-key";
        settings.runFolder = TempDir();
        settings.server.threads = 8;
        settings.server.holdBound = std::chrono::seconds(30);
        set_ = std::make_unique<Host::Testing::Services::ServiceSet>(settings);
        std::string error;
        ASSERT_TRUE(set_->Start(error)) << error;

        Vyn::SDKAppInfo info{"g1", "1.0"};
        info.NameAddress = NamesAddress();
        Vyn::SDKAppInfo::Use(info);
        auto vyn = *Vyn::Utils::VynSettings::Current();
        vyn.MailCacheAESKey = "0123456789abcdef";
        Vyn::Utils::VynSettings::Use(vyn);
        ASSERT_TRUE(StartNames().first);
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        set_->SetGatewayAccount("account-token", {"a1", "bob", {{"c1", "s1", "Ann", "3"}}, kToken});
        V3SDKManager::Instance()->AuthResultInfo().jwt = "account-token";
        Platform::Android::VynChat::Configure([this](auto& s) { s.extraCaFile = set_->ChatCaFile(); });
        Vyn::VynSwitch::UpdateSwitchFromServer({{"enable_hotupdate", "true"}});
        Host::SystemTimer::SetTickedByHand(true);
    }
    void TearDown() override {
        chat.reset();
        Vyn::SDKMail::Deinit();
        Vyn::Chat::GlobalValues::SetExternalChatHandler(nullptr);
        Host::SystemTimer::SetTickedByHand(false);
        RequestsFixture::TearDown();
    }

    void Faults(const std::string& plan) {
        std::string error;
        const auto parsed = FaultPlan::Parse(plan, error);
        ASSERT_TRUE(parsed) << error;
        ASSERT_TRUE(set_->SetFaults(*parsed, error)) << error;
    }
    static double Now() { return Host::Time::RealtimeSinceStartup(); }
    // One second of game time: the client's timer tick, then frames of the host's step, each
    // giving the services' threads a moment.
    void Second() {
        Host::SystemTimer::TickByHand();
        const double until = Now() + 1.0;
        while (Now() < until) {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            Step();
            Platform::Android::AndroidThread::WaitUntilIdle();
            Vyn::VynThreadMgr::FixedUpdate();
        }
    }

    Operation& Begin(const std::string& kind) {
        operations.push_back({kind, Now(), std::nullopt, {}});
        return operations.back();
    }
    // Answers the operation `index` once; a second answer is a fault.
    void Answer(std::size_t index, const std::string& answer) {
        Operation& op = operations.at(index);
        EXPECT_FALSE(op.answered) << op.kind << " " << index << " answered twice";
        op.answered = Now();
        op.answer = answer;
    }
    void LogIn() {
        const std::size_t index = operations.size();
        Begin("login");
        Vyn::SDKCharacterInfo info;
        info.CharacterId = "c1";
        Vyn::SDKAuth::SetCharacterInfo(
            info, [this, index](Vyn::SDKAuth::AuthV3CallbackCode code, const std::string&, const Host::Any&) {
                Answer(index, code == Vyn::SDKAuth::AuthV3CallbackCode::AUTH_SET_CHARACTER_SUCCESS ? "ok" : "failed");
            });
    }
    void CheckSelfUpdate() {
        const std::size_t index = operations.size();
        Begin("self-update check");
        updates.push_back({index, Vyn::HotUpdateLoader::Instance()->SlientDownloadDll()});  // none offered
    }
    void PollSelfUpdates() {
        for (auto& [index, task] : updates)
            if (task.IsCompleted() && !operations[index].answered)
                Answer(index, task.Result() ? "updated" : "not updated");
    }
    void PutMail(std::int64_t id) {
        LoopbackMail mail;
        mail.nmid = id;
        mail.createTime = static_cast<double>(id);
        mail.brief = "brief " + std::to_string(id);
        mail.contentId = 1000 + id;
        mail.body = "body " + std::to_string(id);
        set_->PutMail(kToken, mail);
        mails.insert(id);
    }
    // The chat handler's calls of one name so far.
    int Count(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    // The texts of the messages the chat proxy took.
    std::set<std::string> Delivered() const {
        std::set<std::string> texts;
        for (const auto& text : set_->Chat().Received()) {
            const auto stanza = nlohmann::json::parse(text, nullptr, false);
            if (stanza.is_object() && stanza.value("type", "") == "chat") texts.insert(stanza.dump());
        }
        return texts;
    }
    int Faulted() {
        int n = 0;
        for (auto* server : set_->Servers())
            for (const auto& r : server->Requests()) n += r.fault != Fault::None;
        return n;
    }
    int Requests() {
        int n = 0;
        for (auto* server : set_->Servers()) n += static_cast<int>(server->Requests().size());
        return n;
    }

    // The character's login, the mail's start and the chat's login while the services are whole.
    void StartWhole() {
        Vyn::Chat::GlobalValues::SetExternalChatHandler(std::make_shared<Vyn::Testing::RecordingHandler>(calls));
        PutMail(1);
        PutMail(2);
        LogIn();
        for (int i = 0; i < 30 && !operations.back().answered; ++i) Second();
        ASSERT_EQ(operations.back().answer, "ok");
        Vyn::SDKMail::Init(nullptr, nullptr, nullptr, [this] { ++synced; });
        chat = std::make_unique<ChatClient>(std::make_shared<Vyn::Testing::RecordingHandler>(calls), "", false, true, 5,
                                            0);
        chat->Login(5);
        for (int i = 0; i < 30 && (synced == 0 || Count("OnLogin true") == 0); ++i) Second();
        ASSERT_GE(synced, 1);
        ASSERT_EQ(Count("OnLogin true"), 1);
    }
    void ReadMail(std::int64_t id) {
        const std::size_t index = operations.size();
        Begin("mail read");
        Vyn::SDKMail::ReadMail(std::to_string(id), [this, index](bool success, const std::string&, const auto&) {
            Answer(index, success ? "ok" : "failed");
        });
    }
    // The longest wait of each kind of operation; fails for one never answered.
    std::map<std::string, double> Longest() {
        std::map<std::string, double> longest;
        for (const auto& op : operations) {
            EXPECT_TRUE(op.answered) << op.kind << " sent at " << op.sent << " s was never answered";
            if (op.answered) longest[op.kind] = std::max(longest[op.kind], *op.answered - op.sent);
        }
        return longest;
    }

    std::vector<Operation> operations;
    std::vector<std::pair<std::size_t, Host::Task<bool>>> updates;
    std::set<std::int64_t> mails;
    std::vector<std::string> calls;
    std::unique_ptr<ChatClient> chat;
    int synced = 0;
};

TEST_F(ServicesSoakTest, UnderFaultsForTwentyMinutesOfPlayEveryOperationAnswersInTimeAndNothingIsLost) {
    ASSERT_NO_FATAL_FAILURE(StartWhole());
    ASSERT_NO_FATAL_FAILURE(Faults("all:latency=30,5xx=12%,reset=5%,cut=5%,garbage=5%,stall=4%,seed=118"));

    // Twenty minutes of play: new mail every 20 s, a message every 7 s, the chat's connection lost
    // every 100 s, a login every 2 minutes, a self-update check every 3 minutes.
    constexpr int kSeconds = 1200;
    std::int64_t nextMail = 3;
    int messages = 0, failedAtOnce = 0;
    for (int second = 1; second <= kSeconds; ++second) {
        if (second % 20 == 0) PutMail(nextMail++);
        if (second % 7 == 0) {
            const auto text = ChatClient::CreateTextPayloadValue("message " + std::to_string(messages++), std::nullopt);
            if (chat->SendMessage("friend@chat", Vyn::Chat::MsgType::PeerToPeer, text).empty()) ++failedAtOnce;
        }
        if (second % 100 == 0) set_->Chat().DropConnections();
        if (second % 120 == 0) LogIn();
        if (second % 180 == 0) CheckSelfUpdate();
        Second();
        PollSelfUpdates();
    }
    const int faulted = Faulted();

    // The services whole again: the client catches up by itself.
    ASSERT_NO_FATAL_FAILURE(Faults(""));
    auto cached = [&] {
        const auto ids = Vyn::MailCacheManager::LoadAllBoxMailIDList();
        return std::set<std::int64_t>(ids.begin(), ids.end());
    };
    for (int i = 0; i < 300 && (cached() != mails || !chat->IsOnline()); ++i) {
        Second();
        PollSelfUpdates();
    }
    for (int i = 0; i < 60; ++i) {
        Second();
        PollSelfUpdates();
    }

    // Every operation answered once, within a bound a player accepts.
    auto longest = Longest();
    std::map<std::string, std::map<std::string, int>> answers;
    for (const auto& op : operations) ++answers[op.kind][op.answer];
    // Messages: each acknowledged or answered as failed; those not answered as failed reached the
    // chat proxy.
    const int complete = Count("OnSendMessageComplete"), failed = Count("OnSendMessageFailed");
    const int delivered = static_cast<int>(Delivered().size());
    std::vector<std::int64_t> lostMails;
    const auto have = cached();
    std::set_difference(mails.begin(), mails.end(), have.begin(), have.end(), std::back_inserter(lostMails));
    const int lostMessages = std::max(0, messages - failed - delivered);

    std::string summary = Host::Format("services soak: {0} s, {1} requests, {2} faults met, {3} operations", kSeconds,
                                       Requests(), faulted, operations.size());
    for (const auto& [kind, byAnswer] : answers) {
        summary += Host::Format(", {0}:", kind);
        for (const auto& [answer, count] : byAnswer) summary += Host::Format(" {0} {1}", answer, count);
        summary += Host::Format(" (longest {0:F1} s)", longest[kind]);
    }
    summary += Host::Format(
        ", {0} mails, {1} messages ({2} acknowledged, {3} failed, {4} reached the proxy), "
        "{5} chat logins, items lost: {6}",
        mails.size(), messages, complete, failed, delivered, Count("OnLogin true"),
        lostMails.size() + static_cast<std::size_t>(lostMessages));
    std::printf("%s\n", summary.c_str());

    EXPECT_GT(faulted, 0);
    EXPECT_TRUE(lostMails.empty()) << "mails not cached: " << lostMails.size() << ", the first " << lostMails.front();
    EXPECT_EQ(lostMessages, 0);
    EXPECT_EQ(complete + failed, messages) << "every message is answered";
    EXPECT_GE(Count("OnLogin true"), 3) << "the chat came back after its losses";
    EXPECT_TRUE(chat->IsOnline());
    for (const auto& [kind, seconds] : longest) EXPECT_LE(seconds, 35.0) << kind;
    EXPECT_EQ(failedAtOnce, 0);
}

}  // namespace

namespace {

TEST_F(ServicesSoakTest, WithEveryServiceStalledEachOperationAnswersWithinSecondsAsFailed) {
    ASSERT_NO_FATAL_FAILURE(StartWhole());
    // No service answers any more (the chat proxy aside): only the client's time-outs end the waits.
    ASSERT_NO_FATAL_FAILURE(Faults("all:stall=100%"));
    LogIn();
    CheckSelfUpdate();
    ReadMail(1);
    for (int i = 0; i < 240 && std::any_of(operations.begin() + 1, operations.end(),
                                           [](const Operation& op) { return !op.answered; });
         ++i) {
        Second();
        PollSelfUpdates();
    }
    const auto longest = Longest();
    std::string summary = "services stalled:";
    for (const auto& [kind, seconds] : longest) summary += Host::Format(" {0} {1:F1} s", kind, seconds);
    std::printf("%s\n", summary.c_str());
    for (std::size_t i = 1; i < operations.size(); ++i) EXPECT_NE(operations[i].answer, "ok") << operations[i].kind;
    for (const auto& [kind, seconds] : longest) EXPECT_LE(seconds, 35.0) << kind;
}

}  // namespace
