// Host::Speaker: the sound card: SDL's audio device (only its audio subsystem) pulling blocks from
// a Mixer on SDL's audio thread. A driver can be asked for by name ("dummy", "disk"); when the
// device does not open, the dummy driver is tried, and when nothing opens the host runs mute with
// one line saying why. Open and Close on the main thread; the callback runs on SDL's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Host {

class Mixer;

class Speaker {
public:
    struct Options {
        std::string driver;  // empty: SDL's choice (SDL_AUDIODRIVER, then what the system has)
        int frames = 480;    // per block: 10 ms at 48 kHz
    };

    Speaker() = default;
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // Opens the device and starts pulling from `mixer`; false (and the one line) when there is
    // no device.
    bool Open(std::shared_ptr<Mixer> mixer, const Options& options);
    void Close();
    bool IsOpen() const { return device_ != 0; }
    // The driver in use ("" when closed).
    const std::string& driver() const { return driver_; }
    // Blocks the device has pulled (any thread).
    std::uint64_t blocks() const { return blocks_.load(std::memory_order_relaxed); }

private:
    static void Pull(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;
    bool subsystem_ = false;
    std::string driver_;
    std::shared_ptr<Mixer> mixer_;
    std::atomic<std::uint64_t> blocks_{0};
};

}  // namespace Host
