/*
 * Records and plays audio by calling static methods of an Android class and passes its events back
 * to C++ callbacks. Each start stores the caller's callbacks in a shared, mutex-guarded block,
 * builds a Java listener that refers to that block weakly, and then makes the Java call. Calls
 * into the class go through Guarded, so a failure ends in the log and not at the caller.
 */
#include "services/Runtime/Utils/AudioRecordManager.h"

#include <exception>
#include <vector>

#include "host/base/CaughtException.h"
#include "host/base/Culture.h"
#include "host/base/Format.h"
#include "host/base/NumberParse.h"
#include "host/loop/EngineLocal.h"
#include "platform/android/JavaObject.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/VynAudioRecord.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Utils {

namespace {
using Platform::Android::JavaObject;
using Platform::Android::Value;

// Ties one manager to each engine; Instance returns null when there is no such state.
struct HostManager {
    explicit HostManager(Host::EngineContext& /*engine*/) {}
    AudioRecordManager manager;
};
Host::EngineLocal<HostManager> g_manager;

void Log(const std::string& message) {
    if (LogUtil* log = LogUtil::I()) log->Log(message);
}

// Runs one call of the Android class; a failure (off Android the class is missing) is logged.
template <typename F>
void Guarded(F call) {
    try {
        // The object is built inside the try, so a missing class is caught like a failing call.
        call(JavaObject(Platform::Android::kVynAudioRecordClass));
    } catch (...) {
        if (LogUtil* log = LogUtil::I())
            log->LogError("AudioRecordManager error: " + Host::CaughtException::Current().message);
    }
}

// A number as the current culture writes it.
bool TryParseVolume(const std::string& text, float& volume) {
    std::string invariant = text;
    const std::string separator = Host::Culture::Current()->DecimalSeparator;
    // The empty check matters: find("") matches at position 0, and the replace would then turn "5"
    // into ".5".
    if (separator != "." && !separator.empty())
        if (const auto at = invariant.find(separator); at != std::string::npos) {
            // With "," as separator, "0,5" becomes "0.5" and a plain "1.5" is parsed as it stands,
            // but "1.234,5" is rejected, because it would end up with two points.
            if (invariant.find('.') != std::string::npos) return false;
            invariant.replace(at, separator.size(), ".");
        }
    return Host::TryParse(invariant, volume);
}

// Null when the argument is absent or holds another type. The pointer refers into `args`, so it is
// valid only while the event is being handled.
template <typename T>
const T* ArgOf(const std::vector<Value>& args, std::size_t index) {
    return index < args.size() ? std::get_if<T>(&args[index]) : nullptr;
}
}  // namespace

AudioRecordManager* AudioRecordManager::Instance() {
    HostManager* host = g_manager.Get();
    return host ? &host->manager : nullptr;
}

void AudioRecordManager::StartRecording(const std::string& path, AudioFormat format, VolumeChanged onVolumeChanged,
                                        RecordingFinished onRecordingFinished) {
    Log(Host::Format("AudioRecordManager.StartRecording: path = {0}, format = {1}", path, format));
    {
        // Stored before the Java call, so that an event arriving right after the start finds its
        // callback. They replace those of the previous recording.
        std::lock_guard lock(callbacks_->mutex);
        callbacks_->OnVolumeChanged = std::move(onVolumeChanged);
        callbacks_->OnRecordingFinished = std::move(onRecordingFinished);
    }
    auto listener = std::make_shared<Platform::Android::JavaProxy>(Platform::Android::kVynAudioRecordListener);
    // Weak, so a listener still held on the Java side does not keep the callbacks alive; once they
    // are gone, events are ignored.
    std::weak_ptr<Callbacks> weak = callbacks_;
    listener->On("onVolumeChanged", [weak](const std::vector<Value>& args) {
        const auto* text = ArgOf<std::string>(args, 0);
        float volume = 0;
        auto callbacks = weak.lock();
        if (!callbacks || !text || !TryParseVolume(*text, volume)) return Value{};
        VolumeChanged call;
        {
            std::lock_guard lock(callbacks->mutex);
            // Copied under the lock and called after it is released, so a callback may itself
            // start a recording, which takes the same mutex.
            call = callbacks->OnVolumeChanged;
        }
        if (call) call(volume);
        return Value{};
    });
    listener->On("onRecordingFinished", [weak](const std::vector<Value>& args) {
        auto callbacks = weak.lock();
        if (!callbacks) return Value{};
        // Argument 0 is not read. An absent or differently typed code, message or duration becomes
        // 0, "" or 0.0f, so the callback still runs.
        const auto* code = ArgOf<std::int32_t>(args, 1);
        const auto* message = ArgOf<std::string>(args, 2);
        const auto* duration = ArgOf<float>(args, 3);
        RecordingFinished call;
        {
            std::lock_guard lock(callbacks->mutex);
            call = callbacks->OnRecordingFinished;
        }
        if (call)
            call(static_cast<VYNAudioRecordResultCode>(code ? *code : 0), message ? *message : std::string(),
                 duration ? *duration : 0.0f);
        return Value{};
    });
    const JavaObject activity = CommonUtil::GetAndroidCurrentActivity();
    Guarded([&](const JavaObject& android) {
        android.CallStatic("startRecording", activity, path, Platform::Android::ProxyRef(listener));
    });
}

// Leaves the stored callbacks in place, so a finish event that follows the stop still reaches the
// caller.
void AudioRecordManager::StopRecording() {
    Log("AudioRecordManager.StopRecording");
    Guarded([](const JavaObject& android) { android.CallStatic("stopRecording"); });
}

void AudioRecordManager::PlayRecording(const std::string& path, PlayFinished onPlayFinished) {
    Log("AudioRecordManager.PlayRecording: path = " + path);
    {
        std::lock_guard lock(callbacks_->mutex);
        // Playback has its own slot, so starting it leaves the recording callbacks untouched.
        callbacks_->OnPlayFinished = std::move(onPlayFinished);
    }
    auto listener = std::make_shared<Platform::Android::JavaProxy>(Platform::Android::kVynAudioPlayListener);
    std::weak_ptr<Callbacks> weak = callbacks_;
    listener->On("onPlayFinish", [weak](const std::vector<Value>&) {
        auto callbacks = weak.lock();
        if (!callbacks) return Value{};
        PlayFinished call;
        {
            std::lock_guard lock(callbacks->mutex);
            call = callbacks->OnPlayFinished;
        }
        if (call) call();
        return Value{};
    });
    Guarded([&](const JavaObject& android) {
        android.CallStatic("playRecording", path, Platform::Android::ProxyRef(listener));
    });
}

void AudioRecordManager::StopPlaying() {
    Log("AudioRecordManager.StopPlaying");
    Guarded([](const JavaObject& android) { android.CallStatic("stopPlaying"); });
}

bool AudioRecordManager::IsRecording() {
    Log("AudioRecordManager.IsRecording");
    // Stays false if the Java call fails, so a false result means either not recording or not able
    // to ask.
    bool recording = false;
    Guarded([&](const JavaObject& android) { recording = android.CallStatic<bool>("isRecording"); });
    return recording;
}

}  // namespace Vyn::Utils
