// Host::SampleRing: a fixed ring of interleaved samples between one producer thread (a decoder, a
// video's sound track) and the audio thread, with no lock: neither side ever waits on the other.
// Its RingStream is the voice the mixer plays from it. Write from one thread, read from one other.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "host/audio/SampleStream.h"

namespace Host {

class SampleRing {
public:
    // Room for `capacityFrames` frames of `channels` channels at `frequency`.
    SampleRing(int channels, int frequency, std::size_t capacityFrames);

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }

    // Producer: up to `frames` frames from `in`; how many went in (fewer when it is full).
    std::size_t Write(const float* in, std::size_t frames);
    // Producer: nothing more comes; the stream ends once what is in the ring has played.
    void Finish() { finished_.store(true, std::memory_order_release); }
    // Either side: frames waiting to be read.
    std::size_t Available() const;
    // Consumer: up to `frames` frames into `out`; how many came out.
    std::size_t Read(float* out, std::size_t frames);
    bool Finished() const { return finished_.load(std::memory_order_acquire); }

private:
    int channels_;
    int frequency_;
    std::size_t capacity_;  // frames; one slot stays free to tell full from empty
    std::vector<float> samples_;
    std::atomic<std::size_t> head_{0};  // next frame to write (producer)
    std::atomic<std::size_t> tail_{0};  // next frame to read (consumer)
    std::atomic<bool> finished_{false};
};

// The stream of a ring, for Mixer::Stream voices: starves to silence while the producer is behind,
// ends when the producer finished and the ring ran dry. It cannot seek.
class RingStream final : public SampleStream {
public:
    explicit RingStream(std::shared_ptr<SampleRing> ring) : ring_(std::move(ring)) {}
    int channels() const override { return ring_->channels(); }
    int frequency() const override { return ring_->frequency(); }
    int Read(float* out, int frames) override {
        return static_cast<int>(ring_->Read(out, static_cast<std::size_t>(frames)));
    }
    bool Ended() const override { return ring_->Finished() && ring_->Available() == 0; }
    bool Seek(long long) override { return false; }

private:
    std::shared_ptr<SampleRing> ring_;
};

}  // namespace Host
