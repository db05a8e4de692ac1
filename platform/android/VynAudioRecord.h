// Platform::Android::VynAudioRecord: the services client's Android voice recorder,
// com.vyn.sdk.utils.AudioRecordManager, as a stand-in: startRecording, stopRecording,
// playRecording, stopPlaying and isRecording record what they are asked and keep the listeners;
// tests then hand volume readings and the recording's or playback's end to them, on the Android
// thread. Nothing is recorded, encoded or played. Any thread.
#pragma once

#include <string>
#include <vector>

namespace Platform::Android {

inline constexpr const char* kVynAudioRecordClass = "com.vyn.sdk.utils.AudioRecordManager";
inline constexpr const char* kVynAudioRecordListener = "com.vyn.sdk.utils.AudioRecordManager$AudioRecordInterface";
inline constexpr const char* kVynAudioPlayListener = "com.vyn.sdk.utils.AudioRecordManager$AudioPlayInterface";

class VynAudioRecord {
public:
    // The calls made so far, e.g. "startRecording /path", "stopRecording", "isRecording".
    static std::vector<std::string> Calls();
    // To the record listener of the last startRecording.
    static void EmitVolume(std::string volume);
    static void FinishRecording(bool success, int resultCode, std::string message, float duration);
    // To the play listener of the last playRecording.
    static void FinishPlaying();
};

}  // namespace Platform::Android
