/*
 * Gathers the enabled sources and listeners, the global volume and the pause into a snapshot for
 * the mixer. All of it lives in one state per running host, whose constructor hooks Publish to the
 * frame end and to changes of pause and focus. Setters do not publish, so their values reach the
 * mixer with the next snapshot.
 */
#include "host/audio/AudioSystem.h"

#include <algorithm>
#include <vector>

#include "host/audio/AudioListener.h"
#include "host/audio/AudioSource.h"
#include "host/loop/EngineLocal.h"
#include "host/object/GameObject.h"

namespace Host {

namespace {
struct State {
    explicit State(EngineContext& engine) : app(engine.app()) {
        engine.loop().AddHook(LoopPhase::FrameEnd, 0, [] { AudioSystem::Publish(); });
        // The app going to the background or losing focus holds every sound at once.
        engine.app().pauseChanged.Add(this, [](bool) { AudioSystem::Publish(); });
        engine.app().focusChanged.Add(this, [](bool) { AudioSystem::Publish(); });
    }
    ~State() {
        // Both handlers were added under this state's address, so they must go before it does.
        app.pauseChanged.RemoveAll(this);
        app.focusChanged.RemoveAll(this);
    }
    Application::State& app;
    // Shared, so whoever took it from CurrentMixer can keep it after this state is gone.
    std::shared_ptr<Mixer> mixer = std::make_shared<Mixer>();
    std::vector<Ref<AudioSource>> sources;
    std::vector<Ref<AudioListener>> listeners;
    float volume = 1.0f;
    bool paused = false;
    std::uint64_t nextId = 1;
};
EngineLocal<State> g_state;
}  // namespace

std::shared_ptr<Mixer> AudioSystem::CurrentMixer() {
    State* s = g_state.Get();
    return s ? s->mixer : nullptr;
}

bool AudioSystem::Holding() {
    const State* s = g_state.Peek();
    // Tick stops its clocks on the same three conditions that Publish sends as paused and
    // suspended.
    return s && (s->paused || s->app.paused || !s->app.focused);
}

float AudioSystem::Volume() {
    const State* s = g_state.Peek();
    return s ? s->volume : 1.0f;
}
void AudioSystem::SetVolume(float value) {
    if (State* s = g_state.Get()) s->volume = std::clamp(value, 0.0f, 1.0f);
}
bool AudioSystem::ListenerPaused() {
    const State* s = g_state.Peek();
    return s && s->paused;
}
void AudioSystem::SetListenerPaused(bool value) {
    if (State* s = g_state.Get()) s->paused = value;
}

std::uint64_t AudioSystem::NextVoiceId() {
    State* s = g_state.Get();
    if (!s) return 0;
    return s->nextId++;
}

void AudioSystem::AddSource(AudioSource* source) {
    State* s = g_state.Get();
    if (!s) return;
    // A source listed twice would have its voices published twice.
    for (const auto& r : s->sources)
        if (r.Get() == source) return;
    s->sources.emplace_back(source);
}
void AudioSystem::RemoveSource(AudioSource* source) {
    // Also clears out references whose source is already gone.
    if (State* s = g_state.Peek())
        std::erase_if(s->sources, [source](const Ref<AudioSource>& r) { return !r || r.Get() == source; });
}
void AudioSystem::AddListener(AudioListener* listener) {
    State* s = g_state.Get();
    if (!s) return;
    // Removing first moves a listener that is enabled again to the end, where Publish looks first.
    RemoveListener(listener);
    s->listeners.emplace_back(listener);
}
void AudioSystem::RemoveListener(AudioListener* listener) {
    if (State* s = g_state.Peek())
        std::erase_if(s->listeners, [listener](const Ref<AudioListener>& r) { return !r || r.Get() == listener; });
}

void AudioSystem::Publish() {
    State* s = g_state.Peek();
    if (!s) return;
    MixSnapshot& snap = s->mixer->Back();
    ListenerState& l = snap.listener;
    // Starts from the defaults, which stay if no enabled listener is found.
    l = ListenerState{};
    // Walks from the newest back and stops at the first enabled one.
    for (auto it = s->listeners.rbegin(); it != s->listeners.rend(); ++it)
        if (AudioListener* listener = it->Get(); listener && listener->isActiveAndEnabled()) {
            const Transform* t = listener->transform();
            l.position = t->position();
            l.right = t->right();
            break;
        }
    l.volume = s->volume;
    l.paused = s->paused;
    l.suspended = s->app.paused || !s->app.focused;
    snap.voices.clear();
    for (const auto& r : s->sources)
        if (AudioSource* source = r.Get(); source && source->isActiveAndEnabled()) source->AddVoices(snap.voices);
    // Cuts from the end, so the sources enabled last lose their voices first.
    if (snap.voices.size() > static_cast<std::size_t>(Mixer::kMaxTracked)) snap.voices.resize(Mixer::kMaxTracked);
    // Must come last, once the back snapshot is complete.
    s->mixer->Publish();
}

}  // namespace Host
