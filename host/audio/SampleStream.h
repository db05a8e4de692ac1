// Host::SampleStream: the sound of a streamed voice, read block by block as the mixer plays it (a
// music file decoded as it goes, a video's sound track fed through a SampleRing). Made on the main
// thread; once handed to the mixer only the audio thread reads it.
#pragma once

namespace Host {

class SampleStream {
public:
    virtual ~SampleStream() = default;
    virtual int channels() const = 0;   // 1 or 2
    virtual int frequency() const = 0;  // frames per second

    // Audio thread: up to `frames` frames into `out` (interleaved); fewer once nothing more is
    // there for now (a stream fed from elsewhere may have more later).
    virtual int Read(float* out, int frames) = 0;
    // Audio thread: true once the stream has nothing more to give, ever.
    virtual bool Ended() const = 0;
    // Audio thread: moves to `frame` (0 to start over); false when the stream cannot.
    virtual bool Seek(long long frame) = 0;
};

}  // namespace Host
