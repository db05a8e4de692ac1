// Host::AudioRecorder: the headless stand-in for sound output: every play, one-shot, pause,
// resume and stop of the running host's audio sources, in order, for tests and tools to read.
// Cleared when the host quits. A host records only once asked to (the test hosts ask), so a game
// that runs for hours keeps no list that grows with every sound it plays. Main thread.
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
    // Off in a new host; off, plays and stops are not written down.
    static void SetRecording(bool on);
    static bool Recording();
    // Called by audio sources.
    static void Add(AudioRecord record);
};

}  // namespace Host
