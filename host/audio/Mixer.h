// Host::Mixer: the sound output's mixer: the main thread publishes snapshots of every voice through
// three slots swapped by one atomic (neither thread waits on the other), the audio thread renders
// stereo blocks from the latest, at most kMaxVoices heard. Back/Publish main thread, Render audio.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "host/audio/VoiceState.h"

namespace Host {

class Mixer {
public:
    static constexpr int kMaxVoices = 32;    // heard at once; quieter ones play on unheard
    static constexpr int kMaxTracked = 256;  // voices a snapshot may hold (more are left out)
    static constexpr int kChunk = 1024;      // frames rendered per step of Render

    explicit Mixer(int sampleRate = 48000);
    int sampleRate() const { return sampleRate_; }

    // Main thread: the snapshot to fill (it holds what was published some time ago: clear it or
    // overwrite it), then Publish to hand it over.
    MixSnapshot& Back() { return slots_[back_]; }
    void Publish();

    // Audio thread: `frames` stereo frames (left, right) into `out`, overwriting it.
    void Render(float* out, int frames);

    // Audio thread (or a test between renders): where the voice `id` is, in seconds into its
    // clip; negative when the mixer does not play it.
    double Position(std::uint64_t id) const;
    // Whether the voice `id` played to its end (not looping).
    bool Finished(std::uint64_t id) const;
    // Read from any thread: the voices heard and the ones left silent in the latest block, and
    // the blocks rendered.
    int heard() const { return heard_.load(std::memory_order_relaxed); }
    int silenced() const { return silenced_.load(std::memory_order_relaxed); }
    std::uint64_t blocks() const { return blocks_.load(std::memory_order_relaxed); }

private:
    // A voice's place and state on the audio thread.
    struct Run {
        std::uint64_t id = 0;  // 0: a free slot
        double cursor = 0.0;   // frames into the clip
        std::uint32_t seek = 0;
        bool started = false;
        bool finished = false;
        float gainL = 0.0f, gainR = 0.0f;  // reached at the end of the last block
        // A stream's last two frames and the place between them.
        float prev[2] = {0, 0}, next[2] = {0, 0};
        double frac = 0.0;
    };
    static constexpr int kTable = 512;
    using Table = std::array<Run, kTable>;

    void RenderChunk(float* out, int frames);
    Run& Track(const VoiceState& v);
    // The slot of `id` in the current table, or -1.
    int Index(std::uint64_t id) const;
    const Run* Find(std::uint64_t id) const;
    void MixClip(const VoiceState& v, Run& r, float* out, int frames, float l, float rr, bool heard);
    void MixStream(const VoiceState& v, Run& r, float* out, int frames, float l, float rr, bool heard);

    int sampleRate_;
    // The snapshots: the main thread's back slot, the latest published one in `ready_` (with
    // kFresh while the audio thread has not taken it) and the audio thread's front slot.
    std::array<MixSnapshot, 3> slots_;
    int back_ = 0;
    int front_ = 1;
    std::atomic<int> ready_{2};
    static constexpr int kFresh = 4;

    // Audio thread only.
    std::array<Table, 2> tables_{};
    int table_ = 0;
    std::vector<float> scratch_;
    struct Pick {
        float loudness;
        int index;
    };
    std::vector<Pick> picks_;
    std::vector<float> gains_;  // left, right per voice of the front snapshot
    std::vector<char> heardFlags_;

    std::atomic<int> heard_{0};
    std::atomic<int> silenced_{0};
    std::atomic<std::uint64_t> blocks_{0};
};

}  // namespace Host
