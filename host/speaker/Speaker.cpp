#include "host/speaker/Speaker.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "host/audio/Mixer.h"
#include "host/base/Log.h"

namespace Host {

namespace {
// Whether the machine has a sound card at all (on Linux, its device folder).
bool HasSoundCard() {
#ifdef __linux__
    std::error_code ec;
    return std::filesystem::exists("/dev/snd", ec);
#else
    return true;
#endif
}
}  // namespace

Speaker::~Speaker() {
    Close();
}

void Speaker::Pull(void* self, std::uint8_t* stream, int bytes) {
    auto* s = static_cast<Speaker*>(self);
    s->mixer_->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
    s->blocks_.fetch_add(1, std::memory_order_relaxed);
}

bool Speaker::Open(std::shared_ptr<Mixer> mixer, const Options& options) {
    Close();
    if (!mixer) return false;
    mixer_ = std::move(mixer);
    SDL_AudioSpec want{};
    want.freq = mixer_->sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(options.frames > 0 && options.frames <= 8192 ? options.frames : 480);
    want.callback = &Speaker::Pull;
    want.userdata = this;

    // The driver asked for, else SDL's choice; failing that, the dummy driver.
    std::string why;
    std::vector<std::string> drivers;
    if (!options.driver.empty() || std::getenv("SDL_AUDIODRIVER") || HasSoundCard())
        drivers.push_back(options.driver);
    else
        why = "no sound card";  // the system's drivers would only complain on the console
    if (options.driver != "dummy") drivers.emplace_back("dummy");
    for (const std::string& name : drivers) {
        if (SDL_AudioInit(name.empty() ? nullptr : name.c_str()) != 0) {
            if (why.empty()) why = SDL_GetError();
            continue;
        }
        subsystem_ = true;
        SDL_AudioSpec have{};
        // SDL converts to the exact format asked for, so the mixer's blocks go out as they are.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ != 0) {
            const char* current = SDL_GetCurrentAudioDriver();
            driver_ = current ? current : name;
            break;
        }
        if (why.empty()) why = SDL_GetError();
        SDL_AudioQuit();
        subsystem_ = false;
    }
    // Nothing heard: no device at all, or the dummy one standing in for the one asked for.
    const std::string line =
        "No audio device (" + (why.empty() ? std::string("none found") : why) + "): the game runs mute";
    if (device_ == 0) {
        Log::Warning(line);
        mixer_.reset();
        return false;
    }
    if (driver_ == "dummy" && options.driver != "dummy") Log::Warning(line);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Speaker::Close() {
    if (device_ != 0) {
        // Returns once the callback is no longer running.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystem_) {
        SDL_AudioQuit();
        subsystem_ = false;
    }
    driver_.clear();
    mixer_.reset();
}

}  // namespace Host
