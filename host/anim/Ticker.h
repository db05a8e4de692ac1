// Host::Ticker<T>: the per-engine list of enabled components of type T that a player-loop hook
// advances once per frame (animators, directors, audio sources, video players). Created with the
// first component of a host and gone when that host quits. Main thread.
#pragma once

#include <algorithm>
#include <vector>

#include "host/loop/Engine.h"
#include "host/object/Object.h"

namespace Host {

// T provides `static constexpr LoopPhase kTickPhase`, `static constexpr int kTickOrder` and
// `void Tick()`; it calls Add from OnEnable and Remove from OnDisable.
template <typename T>
class Ticker {
public:
    static void Add(T* item) {
        State* s = Attach();
        if (!s) return;
        for (auto& r : s->items)
            if (r.Get() == item) return;
        s->items.emplace_back(item);
    }
    static void Remove(T* item) {
        State& s = S();
        std::erase_if(s.items, [item](const Ref<T>& r) { return !r || r.Get() == item; });
    }

private:
    struct State {
        Engine* owner = nullptr;
        std::vector<Ref<T>> items;
    };
    static State& S() {
        static State s;
        return s;
    }
    static State* Attach() {
        Engine* engine = Engine::Current();
        if (!engine || engine->IsShutDown()) return nullptr;
        State& s = S();
        if (s.owner == engine) return &s;
        s = State{};
        s.owner = engine;
        engine->loop().AddHook(T::kTickPhase, T::kTickOrder, [] { TickAll(); });
        engine->app().quitting.Add([] { S() = State{}; });
        return &s;
    }
    static void TickAll() {
        // Items added during the pass start next frame; removed ones are skipped at once.
        const std::vector<Ref<T>> snapshot = S().items;
        for (const Ref<T>& r : snapshot)
            if (T* item = r.Get(); item && item->isActiveAndEnabled()) item->Tick();
        std::erase_if(S().items, [](const Ref<T>& r) { return !r; });
    }
};

}  // namespace Host
