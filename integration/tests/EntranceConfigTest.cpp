// The entrance configuration against the loopback gateway on a stepped clock: the retries and
// their events, late and error answers, the SdkConfig settings and the local override file.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/loop/Time.h"
#include "host/routine/Task.h"
#include "host/storage/Folders.h"
#include "integration/Script/SDK/Entrance.h"
#include "platform/android/AndroidThread.h"
#include "services/Runtime/Utils/VynThreadMgr.h"
#include "services/tests/RequestsFixture.h"

namespace Qor {
namespace {

using Scripted = Host::Testing::Services::Reply;

// Fixture that runs the entrance sequence against the loopback gateway and notes both events with
// the game time at which they were raised.
class EntranceConfigTest : public Vyn::Testing::RequestsFixture {
protected:
    void SetUp() override {
        RequestsFixture::SetUp();
        UseAppInfo();
        ASSERT_TRUE(StartNames().first);
        // The order matters: TearDown removes the retries handler by index 0 and the finished
        // handler by index 1. Both capture this fixture while the events are static, so they must
        // not outlive it.
        keys_ = {Entrance::RequestEntranceFailedAfterRetries.Add([this] { Note("retries"); }),
                 Entrance::RequestEntranceFinished.Add([this](bool ok) { Note(ok ? "finished:true" : "finished:false"); })};
    }
    void TearDown() override {
        Entrance::RequestEntranceFailedAfterRetries.Remove(keys_[0]);
        Entrance::RequestEntranceFinished.Remove(keys_[1]);
        RequestsFixture::TearDown();
    }
    void Note(const std::string& what) {
        // Rounded to the nearest second, since adding up frames of 0.1 s drifts a little: 17.98
        // and 18.03 both become 18.
        events_.push_back(what + "@" + std::to_string(static_cast<int>(Host::Time::time() + 0.5f)));
    }
    Host::Testing::Services::ServiceServer& Gateway() { return Server("gateway2"); }
    // Runs the sequence to its end in frames of 0.1 s; its failure text, "" on success.
    std::string Run() {
        Host::Task<> sequence = Entrance::EntranceReq();
        const bool ended = StepUntilDone([&] { return sequence.IsCompleted(); });
        EXPECT_TRUE(ended);
        // Leaves before Result(), which is meant for a finished sequence.
        if (!ended) return "not ended";
        try {
            // Result() rethrows what ended the sequence. Other exception types are not caught here
            // and fail the test.
            sequence.Result();
            return "";
        } catch (const SDK::EntranceTimeOutException& e) {
            return e.what();
        }
    }
    // Gives up after 2000 frames, which is 200 s of game time and at least 6 s of real time. Keep
    // the longest sequence well below that.
    bool StepUntilDone(const std::function<bool()>& done) {
        // Real time between the frames for the requests' threads.
        for (int i = 0; i < 2000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            // The work of the Android thread and then of the thread manager is carried out before
            // the frame, so the sequence sees an answer in the frame that follows it.
            Platform::Android::AndroidThread::WaitUntilIdle();
            Vyn::VynThreadMgr::FixedUpdate();
            Step(1, 0.1f);
        }
        // Asked once more, so that a condition met in the very last frame still counts.
        return done();
    }
    static nlohmann::json Record(const nlohmann::json& sdkConfig) {
        // The settings travel as JSON text inside a JSON string. An object or array is dumped to
        // text first; a string goes in unchanged, which lets a test send text that does not parse.
        return {{"gate_addr", "10.0.0.1"}, {"client_ip", ""}, {"iso_code", "DE"}, {"sdk_config", sdkConfig.is_string() ? sdkConfig.get<std::string>() : sdkConfig.dump()}};
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line reads it.
    void WriteLocal(const std::string& text) { std::ofstream(Entrance::LocalEntranceFile()) << text; }

    std::vector<std::uint64_t> keys_;
    std::vector<std::string> events_;
};

TEST_F(EntranceConfigTest, FourTimeOutsRetryWithPausesAndFail) {
    // Holds the answers of all four attempts, so that each one runs into its time-out.
    Gateway().HoldNext("/entrance", 4);
    const float start = Host::Time::time();
    EXPECT_EQ(Run(), "Network Timeout");
    ASSERT_EQ(events_.size(), 3u);
    // Rounded the same way as in Note, so both sides of the comparisons agree. The 28 s take about
    // 280 frames.
    const int t0 = static_cast<int>(start + 0.5f);
    // Three attempts of 6 s, the event, 2 s, the fourth, the event, 2 s, the end.
    EXPECT_EQ(events_[0], "retries@" + std::to_string(t0 + 18));
    EXPECT_EQ(events_[1], "retries@" + std::to_string(t0 + 26));
    EXPECT_EQ(events_[2], "finished:false@" + std::to_string(t0 + 28));
    Gateway().Release();
}

TEST_F(EntranceConfigTest, AnAnswerAppliesItsRecordAndSettings) {
    Gateway().Answer("/entrance", Scripted{200, Record({{"cdn_delay_threshold", 3}, {"gpm_enabled_servers", {1, 2}}}).dump()});
    EXPECT_EQ(Run(), "");
    EXPECT_EQ(events_.size(), 1u);
    EXPECT_TRUE(events_[0].starts_with("finished:true@"));
    EXPECT_EQ(Entrance::GatewayAddress(), "10.0.0.1");
    EXPECT_EQ(Entrance::LocaleCountryCode(), "DE");
    EXPECT_FLOAT_EQ(Entrance::CDNDelayThreshold(), 3.0f);
    EXPECT_EQ(Entrance::GPMEnabledServers(), (std::vector<std::int32_t>{1, 2}));
    // The record does not mention this setting, so the value seen is the one in force without it.
    EXPECT_TRUE(Entrance::EnableAccountSwitch());

    // An array keeps the settings in force.
    Gateway().Answer("/entrance", Scripted{200, Record(nlohmann::json::array({1})).dump()});
    // The text [1] is valid JSON but no object: the run still succeeds, and the threshold of 3
    // from the first answer remains.
    EXPECT_EQ(Run(), "");
    EXPECT_FLOAT_EQ(Entrance::CDNDelayThreshold(), 3.0f);
}

TEST_F(EntranceConfigTest, AnErrorAnswerEndsTheSequenceFailedAfterOneAttempt) {
    Gateway().Answer("/entrance", Scripted{500, R"({"error_code":7,"error_msg":"down"})"});
    const std::string failure = Run();
    EXPECT_FALSE(failure.empty());
    // The failure comes through the same exception type as a time-out, but carries the text that
    // ErrorMsg() returns.
    EXPECT_EQ(failure, Entrance::ErrorMsg());
    // An answer that reports an error is final; only one request is made, unlike the four after
    // time-outs.
    EXPECT_EQ(Gateway().Requests("/entrance").size(), 1u);
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_TRUE(events_[0].starts_with("finished:false@"));
    EXPECT_FALSE(Entrance::EntranceResult_().has_value());
}

TEST_F(EntranceConfigTest, ALateAnswerStillApplies) {
    // Holds a single answer, the first attempt's; a retry is not held.
    Gateway().HoldNext("/entrance", 1);
    Gateway().Answer("/entrance", Scripted{200, Record({{"early_patch", true}}).dump()});
    Host::Task<> sequence = Entrance::EntranceReq();
    // The first attempt times out; its answer, let through during the second, still applies.
    ASSERT_TRUE(StepUntilDone([&] { return Gateway().HeldCount() == 1 && Host::Time::time() > 7.0f; }));
    Gateway().Release();
    ASSERT_TRUE(StepUntilDone([&] { return sequence.IsCompleted(); }));
    // Would throw if the sequence had ended in failure.
    EXPECT_NO_THROW(sequence.Result());
    EXPECT_TRUE(Entrance::EarlyHotfixPatch());
}

TEST_F(EntranceConfigTest, ASdkConfigThatDoesNotParseLetsTheAttemptTimeOut) {
    // The outer record is valid JSON; only the settings text inside it is broken.
    Gateway().Answer("/entrance", Scripted{200, Record("{not json").dump()});
    Host::Task<> sequence = Entrance::EntranceReq();
    // The good answer may be set only after the first request has arrived, or the first attempt
    // could already receive it.
    ASSERT_TRUE(StepUntilDone([&] { return Gateway().Requests("/entrance").size() == 1; }));
    Gateway().Answer("/entrance", Scripted{200, Record({{"early_patch", true}}).dump()});
    ASSERT_TRUE(StepUntilDone([&] { return sequence.IsCompleted(); }));
    EXPECT_NO_THROW(sequence.Result());
    // Two requests show that the broken settings cost one attempt and did not end the sequence.
    EXPECT_EQ(Gateway().Requests("/entrance").size(), 2u);
    // The record was kept before its settings failed; the next one's apply.
    EXPECT_TRUE(Entrance::EarlyHotfixPatch());
}

TEST_F(EntranceConfigTest, BadLocalFilesFailWithTheirReasonAndApplyNothing) {
    // With no local file the call returns false; the cases below, where a file exists but is
    // unusable, throw instead.
    EXPECT_FALSE(Entrance::GetLocalEntranceInfo());
    // The cases fail at successive stages: no text, no usable object, an error reported by the
    // record itself, and a field of the wrong type. An empty object counts as a parse error, just
    // like an array.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "Get local entrance info failed, the file is empty."},
        {"{}", "Get local entrance info failed, parse json error."},
        {"[1]", "Get local entrance info failed, parse json error."},
        {R"({"error_code":3,"error_msg":"gone"})", "Get local entrance info failed, error: gone"},
        {R"({"gate_addr":5})", "Get local entrance info failed, cannot convert to EntranceResult"},
    };
    for (const auto& c : cases) {
        WriteLocal(c.text);
        try {
            Entrance::GetLocalEntranceInfo();
            // Reached only when the call did not throw, which is a failure for these texts.
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    // Checked after the whole loop: none of the five files may have left a result or raised an
    // event.
    EXPECT_FALSE(Entrance::EntranceResult_().has_value());
    EXPECT_TRUE(events_.empty());

    WriteLocal(Record({{"bundle_source", {{"a", "b"}}}}).dump());
    EXPECT_TRUE(Entrance::GetLocalEntranceInfo());
    EXPECT_TRUE(Entrance::IsLocal());
    EXPECT_EQ(Entrance::PreDownloadingConfig(), (std::map<std::string, std::string>{{"a", "b"}}));
    // A good local file raises one event, although no request was sent.
    EXPECT_EQ(events_.size(), 1u);
}

}  // namespace
}  // namespace Qor
