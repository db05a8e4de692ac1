// Host::AudioRecorder: the headless stand-in for sound output: every play, one-shot, pause,
// resume and stop of the running host's audio sources, in order, for tests and tools to read.
// Cleared when the host quits. Recording can be switched off (benchmarks of the play paths, which
// measure the game's work without the stand-in's). Main thread.
#pragma once

#include <string>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/object/Object.h"

namespace Host {

class AudioSource;

enum class AudioAction { Play, PlayOneShot, Pause, UnPause, Stop };
HOST_ENUM_NAMES(AudioAction, Play, PlayOneShot, Pause, UnPause, Stop);

struct AudioRecord {
    AudioAction action;
    std::string clip;  // the clip's name ("" when the source had none)
    Ref<AudioSource> source;
    std::string sourceName;  // the source's object, kept for after it is gone
    int frame;
    float time;    // unscaled seconds since start-up
    float volume;  // as heard: the source's volume times the one-shot's scale, 0 when muted
    float pitch;
    bool loop;
};

class AudioRecorder {
public:
    static const std::vector<AudioRecord>& Records();
    static void Clear();
    // On by default in every host; off, plays and stops are not written down.
    static void SetRecording(bool on);
    static bool Recording();
    // Called by audio sources.
    static void Add(AudioRecord record);
};

}  // namespace Host
