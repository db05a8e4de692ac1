// MiniGame::Common::StateMachine: a general state machine keyed by state class, changing at once
// (Immediate) or not at all (Coroutine), making a new state per change (NoCache) or keeping one
// instance per class (Cached). States are shared with the machine's current-state reference, so
// the current state stays readable after the machine drops its cache. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "game/Script/Qor/MiniGames/Public/Script/Base/ObjectBase.h"
#include "game/Script/Qor/MiniGames/Public/Script/FSM/StateBase.h"
#include "host/base/Any.h"
#include "host/base/EnumNames.h"

namespace MiniGame::Common {

enum class StateMachineTransitionMode { Coroutine = 0, Immediate = 1 };
enum class StateMachineCacheMode { NoCache = 0, Cached = 1 };
HOST_ENUM_NAMES(StateMachineTransitionMode, Coroutine, Immediate);
HOST_ENUM_NAMES(StateMachineCacheMode, NoCache, Cached);

class StateMachine : public ObjectBase {
public:
    StateMachine(StateMachineTransitionMode mode, StateMachineCacheMode cacheMode);

    void Awake() override;
    // With a cache: the current state exits, every cached state is destroyed and the cache is
    // dropped (the current-state reference stays). Without: the current state exits, is destroyed
    // and the machine has none.
    void OnDestroy() override;

    void SetOwner(Host::Any owner) { owner_ = std::move(owner); }
    const Host::Any& GetOwner() const { return owner_; }

    // Changes to the state class T (made parameterless) with the argument array (may be null).
    // Throws std::invalid_argument when T is no state; the machine is unchanged then.
    template <typename T>
    void ChangeTo(const StateArgs* args = nullptr) {
        if constexpr (std::is_base_of_v<StateBase, T> && std::is_default_constructible_v<T>)
            ChangeTo(
                std::type_index(typeid(T)), [] { return std::make_shared<T>(); }, args);
        else
            ChangeTo(std::type_index(typeid(T)), nullptr, args);
    }
    // The same by type, with the maker of a new instance (null: the type is no state).
    void ChangeTo(std::type_index type, const std::function<std::shared_ptr<StateBase>()>& make, const StateArgs* args);

    // The current state's per-frame call, seconds of frame time.
    void Update(float deltaTime);
    StateBase* GetCurState() const;
    // True when the current state's exact class is T (a base class of it answers false).
    template <typename T>
    bool IsState() const {
        return IsState(std::type_index(typeid(T)));
    }
    bool IsState(std::type_index type) const;

private:
    Host::Any owner_;
    StateMachineTransitionMode mode;
    StateMachineCacheMode cacheMode;
    std::shared_ptr<StateBase> curState;
    // Created on the first cached change; in creation order.
    std::unique_ptr<std::vector<std::pair<std::type_index, std::shared_ptr<StateBase>>>> cachedStats;
};

}  // namespace MiniGame::Common
