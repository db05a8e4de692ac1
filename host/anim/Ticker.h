// Host::Ticker<T>: the per-engine list of enabled components of type T that a player-loop hook
// advances once per frame (animators, directors, audio sources, video players). Created with the
// first component of a host and gone when that host quits. Main thread.
#pragma once

#include <algorithm>
#include <vector>

#include "host/loop/EngineLocal.h"
#include "host/object/Object.h"

namespace Host {

// T provides `static constexpr LoopPhase kTickPhase`, `static constexpr int kTickOrder` and
// `void Tick()`; it calls Add from OnEnable and Remove from OnDisable.
template <typename T>
class Ticker {
public:
    static void Add(T* item) {
        State* s = Local().Get();
        if (!s) return;
        for (auto& r : s->items)
            if (r.Get() == item) return;
        s->items.emplace_back(item);
    }
    static void Remove(T* item) {
        State* s = Local().Peek();
        if (!s) return;
        std::erase_if(s->items, [item](const Ref<T>& r) { return !r || r.Get() == item; });
    }

private:
    struct State {
        explicit State(EngineContext& engine) {
            engine.loop().AddHook(T::kTickPhase, T::kTickOrder, [] { TickAll(); });
        }
        std::vector<Ref<T>> items;
        std::vector<Ref<T>> spare;  // the storage of the next pass's snapshot
    };
    static EngineLocal<State>& Local() {
        static EngineLocal<State> local;
        return local;
    }
    static void TickAll() {
        State* s = Local().Peek();
        if (!s) return;
        // Items added during the pass start next frame; removed ones are skipped at once. The
        // snapshot's storage is handed back for the next pass unless the host went away meanwhile.
        std::vector<Ref<T>> snapshot = std::move(s->spare);
        snapshot.assign(s->items.begin(), s->items.end());
        for (const Ref<T>& r : snapshot)
            if (T* item = r.Get(); item && item->isActiveAndEnabled()) item->Tick();
        snapshot.clear();
        if (State* after = Local().Peek()) {
            std::erase_if(after->items, [](const Ref<T>& r) { return !r; });
            after->spare = std::move(snapshot);
        }
    }
};

}  // namespace Host
