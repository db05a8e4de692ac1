// Qor::InstantiateMgr: turns loaded object templates into instances, at once or, when the resource
// settings allow it (frameInstantiate), spread over frames under a per-frame budget of
// instantiateTime milliseconds: each frame with pending work finishes the tasks of the greatest
// priority first until the budget is passed, and always at least one. The frame update registry
// drives it, so spread instantiations finish only while the host's framework hooks run. One per
// running host, made on first use. Main thread.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "common/Runtime/Collection/PriorityQueue.h"
#include "host/object/Object.h"
#include "host/routine/Task.h"

namespace Host {
class EngineContext;
class GameObject;
class Template;
}  // namespace Host

namespace Qor {

// One queued instantiation, pooled; a step that keeps going until it is finished.
class InstantiateTask {
public:
    using Handler = std::function<void(Host::GameObject*)>;

    InstantiateTask() { Clear(); }
    InstantiateTask(std::int32_t priority, std::shared_ptr<Host::Template> target, Handler handler) {
        Set(priority, std::move(target), std::move(handler));
    }

    void Set(std::int32_t priority, std::shared_ptr<Host::Template> target, Handler handler);
    void Clear();
    // The instance, then the handler with it. What the handler throws is kept for the waiting Add.
    void Finish();

    std::int32_t CompareTo(const InstantiateTask& other) const { return m_Priority - other.m_Priority; }
    bool MoveNext() const { return !m_IsDone; }
    // None until finished, and once the instance is destroyed.
    Host::GameObject* Result() const { return m_Result.Get(); }

    std::int32_t m_Priority = 0;
    bool m_IsDone = false;
    Handler m_Handler;
    std::shared_ptr<Host::Template> m_Target;
    std::exception_ptr m_Error;

private:
    Host::Ref<Host::GameObject> m_Result;
};

class InstantiateMgr {
public:
    using OnOver = std::function<void(Host::GameObject*)>;

    explicit InstantiateMgr(Host::EngineContext& engine);
    ~InstantiateMgr();
    InstantiateMgr(const InstantiateMgr&) = delete;
    InstantiateMgr& operator=(const InstantiateMgr&) = delete;

    // The running host's; null without one.
    static InstantiateMgr* Instance();

    // A new instance of `original`, handed to onOver and given as the result; at once unless
    // framing and the settings' frameInstantiate are both on, else queued by priority (higher
    // first). A missing or destroyed template gives none and no onOver.
    Host::Task<Host::GameObject*> Add(std::shared_ptr<Host::Template> original, OnOver onOver, bool framing = true,
                                      std::int32_t priority = 0);
    // Finishes queued tasks until the budget is passed (at least one).
    void Update(float deltaTime);

    int PendingCount() const { return m_TaskQueue.Count(); }
    bool FrameInstantiate() const { return m_FrameInstantiate; }
    float InstantiateTime() const { return m_InstantiateTime; }

private:
    // A queued task, ordered by its priority.
    struct Queued {
        InstantiateTask* task = nullptr;
        std::int32_t CompareTo(const Queued& other) const { return task->CompareTo(*other.task); }
    };

    PriorityQueue<Queued> m_TaskQueue{100};
    bool m_FrameInstantiate = false;
    float m_InstantiateTime = 6.0f;
};

}  // namespace Qor
