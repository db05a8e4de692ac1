// Vyn::Utils::AudioRecordManager: voice clips recorded to a file and played back by the Android
// side, which reports the input volume while recording and the end of a recording or playback
// through callbacks on its own thread (handed on there, without a hand-off to the main thread).
// The operations: main thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "host/base/EnumNames.h"

namespace Vyn::Utils {

class AudioRecordManager {
public:
    enum class AudioFormat { AAC = 0 };
    enum class VYNAudioRecordResultCode {
        Unknown = 0,
        Success = 1,
        PermissionDenied = 2,
        RecorderInitFailed = 3,
        RecordFailed = 4,
        EncodeError = 5,
    };
    using VolumeChanged = std::function<void(float volume)>;
    using RecordingFinished =
        std::function<void(VYNAudioRecordResultCode result, const std::string& message, float duration)>;
    using PlayFinished = std::function<void()>;

    // The running host's manager, made on first use; null without a host.
    static AudioRecordManager* Instance();

    // The callbacks replace those of the last recording (or playback) and stay set afterwards.
    void StartRecording(const std::string& path, AudioFormat format, VolumeChanged onVolumeChanged,
                        RecordingFinished onRecordingFinished);
    void StopRecording();
    void PlayRecording(const std::string& path, PlayFinished onPlayFinished);
    void StopPlaying();
    bool IsRecording();

    struct Callbacks {
        std::mutex mutex;
        VolumeChanged OnVolumeChanged;
        RecordingFinished OnRecordingFinished;
        PlayFinished OnPlayFinished;
    };

private:
    std::shared_ptr<Callbacks> callbacks_ = std::make_shared<Callbacks>();
};

HOST_ENUM_NAMES(AudioRecordManager::AudioFormat, AAC);
HOST_ENUM_NAMES(AudioRecordManager::VYNAudioRecordResultCode, Unknown, Success, PermissionDenied, RecorderInitFailed,
                RecordFailed, EncodeError);

}  // namespace Vyn::Utils
