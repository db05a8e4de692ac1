/*
 * Copies interleaved frames in and out of a circular buffer, with each side moving only its own
 * index: Write advances the head, Read the tail. Each loads the other's index with acquire and
 * stores its own with release after copying, so the reader never sees a head ahead of its samples
 * and the writer never reuses a slot still being read. Equal indices mean empty.
 */
#include "host/audio/SampleRing.h"

#include <algorithm>
#include <cstring>

namespace Host {

SampleRing::SampleRing(int channels, int frequency, std::size_t capacityFrames)
    : channels_(channels < 1   ? 1
                : channels > 2 ? 2
                               : channels),
      frequency_(frequency),
      capacity_(capacityFrames + 1),
      samples_(capacity_ * static_cast<std::size_t>(channels_)) {}

std::size_t SampleRing::Available() const {
    const std::size_t head = head_.load(std::memory_order_acquire);
    const std::size_t tail = tail_.load(std::memory_order_acquire);
    return head >= tail ? head - tail : head + capacity_ - tail;
}

std::size_t SampleRing::Write(const float* in, std::size_t frames) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    const std::size_t tail = tail_.load(std::memory_order_acquire);
    const std::size_t used = head >= tail ? head - tail : head + capacity_ - tail;
    const std::size_t n = std::min(frames, capacity_ - 1 - used);
    const std::size_t c = static_cast<std::size_t>(channels_);
    // The copy splits where the buffer ends: with 5 slots, head 3 and n 3, two frames go to slots
    // 3 and 4 and one to slot 0, leaving head at 1. Read splits the same way from the tail.
    const std::size_t first = std::min(n, capacity_ - head);
    std::memcpy(samples_.data() + head * c, in, first * c * sizeof(float));
    std::memcpy(samples_.data(), in + first * c, (n - first) * c * sizeof(float));
    head_.store((head + n) % capacity_, std::memory_order_release);
    return n;
}

std::size_t SampleRing::Read(float* out, std::size_t frames) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    const std::size_t head = head_.load(std::memory_order_acquire);
    const std::size_t ready = head >= tail ? head - tail : head + capacity_ - tail;
    const std::size_t n = std::min(frames, ready);
    const std::size_t c = static_cast<std::size_t>(channels_);
    const std::size_t first = std::min(n, capacity_ - tail);
    std::memcpy(out, samples_.data() + tail * c, first * c * sizeof(float));
    std::memcpy(out + first * c, samples_.data(), (n - first) * c * sizeof(float));
    tail_.store((tail + n) % capacity_, std::memory_order_release);
    return n;
}

}  // namespace Host
