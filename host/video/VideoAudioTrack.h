// Host::VideoAudioTrack: a video file's sound track, decoded through libavcodec and turned into
// interleaved float samples by libswresample, fed into a SampleRing that the player's target audio
// source plays as a streamed voice. Fed from the player's pass on the main thread; the audio
// thread only reads the ring.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/audio/SampleRing.h"

namespace Host {

class VideoAudioTrack {
public:
    // Half a second of sound waits in the ring: what the audio thread plays between two passes.
    static constexpr double kRingSeconds = 0.5;

    VideoAudioTrack();
    ~VideoAudioTrack();
    VideoAudioTrack(const VideoAudioTrack&) = delete;
    VideoAudioTrack& operator=(const VideoAudioTrack&) = delete;

    // Opens the best sound stream of the file at `path` (a video the player has read already);
    // false when it has none that decodes: the video plays silent.
    bool Open(const std::string& path);
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }

    // A new ring from `seconds` into the track (a start, a seek, a replay); the stream to play.
    std::shared_ptr<SampleStream> Restart(double seconds);
    // Decodes into the ring until it is full; at the track's end it starts over when `looping`,
    // else the ring finishes. A damaged packet ends the sound (the picture plays on).
    void Fill(bool looping);

private:
    struct Media;
    bool Rewind(double seconds);
    void End();

    std::unique_ptr<Media> media_;
    std::shared_ptr<SampleRing> ring_;
    int channels_ = 0;
    int frequency_ = 0;
    std::vector<float> pending_;   // converted samples the ring had no room for
    std::size_t pendingFrom_ = 0;  // frames of pending_ already written
    bool flushed_ = false;
    bool ended_ = false;
};

}  // namespace Host
