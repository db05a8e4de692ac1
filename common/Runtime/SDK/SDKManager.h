// Qor::SDKManager: the running host's registry of app-side service adapters. Starts them in ascending
// Order, steps them every frame from the persistent "SDKRoot" object, forwards focus, pause and context
// changes, finds them by type, and offers a queue to the main thread. RunOnMainThread: any thread;
// everything else: the main thread, with no change to the adapter list while it is walked.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "common/Runtime/SDK/ISDKContext.h"
#include "common/Runtime/SDK/SDKAction.h"
#include "common/Runtime/SDK/SDKBase.h"
#include "host/object/GameObject.h"

namespace Qor {

class FrameworkHooks;

class SDKManager {
public:
    // With no host running (or while it shuts down) the calls below do nothing, the queries answer
    // false or null, and queued actions are dropped.

    // Registers a new T made with its parameterless constructor.
    template <typename T>
    static bool Register() {
        return Register(std::make_shared<T>());
    }
    // False (with an error line) when this very adapter is already registered.
    static bool Register(std::shared_ptr<SDKBase> baseSDK);
    static bool Unregister(const SDKBase* baseSDK);

    // The first adapter, in list order, that is a T (class or interface), else null.
    template <typename T>
    static T* Get() {
        if (const auto* list = Instances())
            for (const auto& sdk : *list)
                if (auto* t = dynamic_cast<T*>(sdk.get())) return t;
        return nullptr;
    }
    template <typename T>
    static std::vector<T*> GetByEvent() {
        std::vector<T*> ret;
        return GetByEvent<T>(ret);
    }
    // Appends every adapter that is a T to `ret`, in list order.
    template <typename T>
    static std::vector<T*>& GetByEvent(std::vector<T*>& ret) {
        if (const auto* list = Instances())
            for (const auto& sdk : *list)
                if (auto* t = dynamic_cast<T*>(sdk.get())) ret.push_back(t);
        return ret;
    }
    template <typename T>
    static void Trigger(const std::function<void(T&)>& onEvent) {
        if (!onEvent) return;
        // By index: an adapter that registers another from its event must not break the walk.
        if (const auto* list = Instances())
            for (std::size_t i = 0; i < list->size(); ++i) {
                const std::shared_ptr<SDKBase> sdk = (*list)[i];
                if (auto* t = dynamic_cast<T*>(sdk.get())) onEvent(*t);
            }
    }

    static const std::shared_ptr<ISDKContext>& Context();
    // A different object is stored and announced to every ISDKContextChanged adapter.
    static void SetContext(std::shared_ptr<ISDKContext> value);

    // The "SDKRoot" object, null before Init.
    static Host::GameObject* Root();
    static void SetRoot(Host::GameObject* root);

    // Sets the context, makes the root object, sorts the adapters by Order and starts them.
    static void Init(std::shared_ptr<ISDKContext> context);
    // The adapters' Update, then the queued actions. The frame itself splits the two: SDKBehaviour
    // steps the adapters every frame and the host's queue runs the actions at the frame's start, as
    // one of its lanes, once Init has made the root.
    static void Update();
    // Queues `action` for the running host's next step. Any thread.
    static void RunOnMainThread(SDKAction action);
    static void OnApplicationFocus(bool isFocus);
    static void OnApplicationPause(bool isPause);
    // Every adapter's Release, last to first; they stay registered.
    static void Release();

    // The adapters in list order; null before the first Register.
    static const std::vector<std::shared_ptr<SDKBase>>* Instances();
    // Forgets adapters, context, root and queued actions (the host's end does this by itself).
    static void Reset();

private:
    friend class FrameworkHooks;
    friend class SDKBehaviour;
    // The adapters' Update alone: SDKBehaviour's step.
    static void UpdateAdapters();
    // Makes the running host's (empty) registry now: FrameworkHooks orders the framework's
    // teardown by the order its states were made.
    static void MakeState();
};

}  // namespace Qor
