// com.vyn.sdk.utils.AudioRecordManager: keeps the listeners of the last recording and playback and
// the calls made; tests speak for the recorder through VynAudioRecord. The Bridge's reset builds
// the class anew, which forgets them.
#include <mutex>

#include "platform/android/AndroidThread.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/VynAudioRecord.h"

namespace Platform::Android {

namespace {
// Plays the recorder's part around one global Recorder guarded by its mutex. The static methods
// built in Manager store the listeners, set the recording flag and log their calls; the
// VynAudioRecord functions later pick those listeners up and answer them through
// AndroidThread::CallProxy. The two ends meet only in g_recorder, so a test needs a recording or
// playback started before it emits anything. Callbacks are issued with the mutex released, because
// a listener may call back into these methods and std::mutex is not recursive.
struct Recorder {
    std::mutex mutex;
    ProxyRef recordListener;
    ProxyRef playListener;
    bool recording = false;
    std::vector<std::string> calls;
};
Recorder g_recorder;

// An argument that holds no proxy gives nullptr. The index is not checked here, so it has to lie
// within the call's arguments.
ProxyRef ListenerArg(const Invocation& call, std::size_t index) {
    const ProxyRef* listener = std::get_if<ProxyRef>(&call.args[index]);
    return listener ? *listener : nullptr;
}

StandInClass Manager() {
    using T = Type;
    StandInClass c(kVynAudioRecordClass);
    c.Constructor({}, [](const Invocation&) -> Value { return {}; });
    c.Static("startRecording", {T::Object, T::String, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        std::lock_guard lock(g_recorder.mutex);
        g_recorder.recordListener = ListenerArg(call, 2);
        g_recorder.recording = true;
        g_recorder.calls.push_back("startRecording " + call.Arg<std::string>(1));
        return {};
    });
    c.Static("stopRecording", {}, T::Void, [](const Invocation&) -> Value {
        std::lock_guard lock(g_recorder.mutex);
        // Only the flag changes here; the record listener hears of the end when FinishRecording is
        // called.
        g_recorder.recording = false;
        g_recorder.calls.push_back("stopRecording");
        return {};
    });
    c.Static("playRecording", {T::String, T::Object}, T::Void, [](const Invocation& call) -> Value {
        std::lock_guard lock(g_recorder.mutex);
        g_recorder.playListener = ListenerArg(call, 1);
        g_recorder.calls.push_back("playRecording " + call.Arg<std::string>(0));
        return {};
    });
    c.Static("stopPlaying", {}, T::Void, [](const Invocation&) -> Value {
        std::lock_guard lock(g_recorder.mutex);
        g_recorder.calls.push_back("stopPlaying");
        return {};
    });
    c.Static("isRecording", {}, T::Boolean, [](const Invocation&) -> Value {
        std::lock_guard lock(g_recorder.mutex);
        // The query is logged too, so a caller that polls adds one line per poll to Calls().
        g_recorder.calls.push_back("isRecording");
        return g_recorder.recording;
    });
    return c;
}

ProxyRef RecordListener() {
    std::lock_guard lock(g_recorder.mutex);
    return g_recorder.recordListener;
}
}  // namespace

std::vector<std::string> VynAudioRecord::Calls() {
    std::lock_guard lock(g_recorder.mutex);
    return g_recorder.calls;
}

void VynAudioRecord::EmitVolume(std::string volume) {
    AndroidThread::CallProxy(RecordListener(), "onVolumeChanged", {std::move(volume)});
}

void VynAudioRecord::FinishRecording(bool success, int resultCode, std::string message, float duration) {
    {
        // The flag falls before the callback is issued, so a listener that asks isRecording from
        // onRecordingFinished gets false, unless a new recording has begun, even when
        // stopRecording was not called.
        std::lock_guard lock(g_recorder.mutex);
        g_recorder.recording = false;
    }
    AndroidThread::CallProxy(RecordListener(), "onRecordingFinished",
                             {success, std::int32_t{resultCode}, std::move(message), duration});
}

void VynAudioRecord::FinishPlaying() {
    ProxyRef listener;
    {
        std::lock_guard lock(g_recorder.mutex);
        listener = g_recorder.playListener;
    }
    AndroidThread::CallProxy(std::move(listener), "onPlayFinish", {});
}

std::vector<StandInClass> VynAudioRecordStandInClasses() {
    {
        // The handlers hold no state of their own, so the global has to be cleared here or the old
        // listeners and calls would outlast the rebuilt class.
        std::lock_guard lock(g_recorder.mutex);
        g_recorder.recordListener = nullptr;
        g_recorder.playListener = nullptr;
        g_recorder.recording = false;
        g_recorder.calls.clear();
    }
    return {Manager()};
}

}  // namespace Platform::Android
