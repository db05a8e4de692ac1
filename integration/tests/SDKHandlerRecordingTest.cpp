// The app's voice-recording bridge over the services client's recorder, on the Android stand-in:
// the result codes as ok or not with the recorder's message and time, the volume readings, the
// playback's end, a recording without a finish callback, and off Android nothing at all.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/testing/HostFixture.h"
#include "integration/Script/SDK/SDKHandler.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/StandInScope.h"
#include "platform/android/VynAudioRecord.h"

namespace Qor {
namespace {

using Platform::Android::AndroidThread;
using Platform::Android::VynAudioRecord;

// Each test opens a StandInScope for the platform kind it needs, starts recording or playback
// through SDKHandler, and then plays the recorder's part by hand through VynAudioRecord. The
// callbacks store their answers in the fixture under its mutex. Before reading results the tests
// wait for AndroidThread to go idle, so an answer still on its way is not missed.
class SDKHandlerRecordingTest : public Host::Testing::HostFixture {
protected:
    struct Finish {
        bool ok;
        std::string message;
        float time;
        friend bool operator==(const Finish&, const Finish&) = default;
    };
    // Starts a recording whose answers land here.
    void Start(const std::string& path) {
        // The callbacks capture this, so the fixture must outlive a recording whose answers are
        // still pending.
        SDKHandler::StartRecording(
            path, 0,
            [this](float volume) {
                std::lock_guard lock(mutex);
                volumes.push_back(volume);
            },
            [this](bool ok, const std::string& message, float time) {
                std::lock_guard lock(mutex);
                finishes.push_back({ok, message, time});
            });
    }
    // The wait comes before the lock because the finish callback takes the same mutex: waiting
    // with it held could block for ever. The copy lets callers compare without holding the lock.
    std::vector<Finish> Finishes() {
        AndroidThread::WaitUntilIdle();
        std::lock_guard lock(mutex);
        return finishes;
    }
    std::mutex mutex;
    std::vector<float> volumes;
    std::vector<Finish> finishes;
};

TEST_F(SDKHandlerRecordingTest, OnlyASuccessfulRecordingIsOkAndEachKeepsTheRecordersMessageAndTime) {
    Platform::Android::StandInScope scope(Host::PlatformKind::Android);
    const struct {
        int code;
        bool ok;
    } cases[] = {{1, true}, {0, false}, {2, false}, {3, false}, {4, false}, {5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        {
            // The inner block releases the mutex before Finishes() locks it again on this same
            // thread, which a std::mutex does not allow.
            std::lock_guard lock(mutex);
            finishes.clear();
        }
        Start("/voice/" + std::to_string(c.code) + ".aac");
        EXPECT_TRUE(SDKHandler::IsRecording());
        // The recorder's own success flag is not what counts: the result code is.
        VynAudioRecord::FinishRecording(!c.ok, c.code, "message " + std::to_string(c.code), 2.5f);
        // Code 1 arrives with the flag false and is still ok, while code 2 arrives with it true
        // and is not.
        EXPECT_EQ(Finishes(), (std::vector<Finish>{{c.ok, "message " + std::to_string(c.code), 2.5f}}));
        EXPECT_FALSE(SDKHandler::IsRecording());
    }
    Start("/voice/v.aac");
    VynAudioRecord::EmitVolume("0.25");
    VynAudioRecord::EmitVolume("0.5");
    SDKHandler::StopRecording();
    AndroidThread::WaitUntilIdle();
    // Locked after the wait, so both volume callbacks have already been able to take the mutex.
    std::lock_guard lock(mutex);
    EXPECT_EQ(volumes, (std::vector<float>{0.25f, 0.5f}));
}

TEST_F(SDKHandlerRecordingTest, PlaybackAndStopsGoStraightToTheRecorderAndAResultWithoutACallbackIsDropped) {
    Platform::Android::StandInScope scope(Host::PlatformKind::Android);
    // With both callbacks null, the reading and the result below have nowhere to go and must pass
    // without harm.
    SDKHandler::StartRecording("/voice/a.aac", 0, nullptr, nullptr);
    VynAudioRecord::EmitVolume("0.5");
    VynAudioRecord::FinishRecording(true, 1, "done", 1.0f);
    // The callback holds a reference to this local, so the idle wait below must come before the
    // test ends.
    std::atomic<int> played{0};
    SDKHandler::PlayRecording("/voice/a.aac", [&] { ++played; });
    VynAudioRecord::FinishPlaying();
    SDKHandler::StopPlaying();
    SDKHandler::StopRecording();
    AndroidThread::WaitUntilIdle();
    EXPECT_EQ(played.load(), 1);
    // The emitted reading and result leave no entry here. Both stops are listed although the
    // playback and the recording had already ended, so the handler passes them on regardless.
    EXPECT_EQ(VynAudioRecord::Calls(),
              (std::vector<std::string>{"startRecording /voice/a.aac", "playRecording /voice/a.aac", "stopPlaying",
                                        "stopRecording"}));
}

TEST_F(SDKHandlerRecordingTest, OffAndroidNothingIsRecordedOrPlayed) {
    Platform::Android::StandInScope scope(Host::PlatformKind::LinuxDesktop);
    // The later comparison is with this copy, not with an empty list, so calls already on record
    // do not matter.
    const auto before = VynAudioRecord::Calls();
    Start("/voice/a.aac");
    EXPECT_FALSE(SDKHandler::IsRecording());
    std::atomic<int> played{0};
    SDKHandler::PlayRecording("/voice/a.aac", [&] { ++played; });
    SDKHandler::StopPlaying();
    SDKHandler::StopRecording();
    // Finishes() waits for the Android thread first, so this and the played count below are not
    // read too early.
    EXPECT_TRUE(Finishes().empty());
    EXPECT_EQ(played.load(), 0);
    EXPECT_EQ(VynAudioRecord::Calls(), before) << "the Android recorder was not reached";
}

}  // namespace
}  // namespace Qor
