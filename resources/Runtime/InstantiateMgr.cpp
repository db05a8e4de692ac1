/*
 * Runs instantiations either directly inside Add or through a priority queue that Update drains
 * each frame. A queued Add takes a pooled task, pushes it and waits until Finish marks it done,
 * then copies out the outcome, returns the task to the pool and passes on the result or the error.
 * The queue holds bare pointers, so a task may go back to the pool only after Update has popped
 * it.
 */
#include "resources/Runtime/InstantiateMgr.h"

#include "common/Runtime/Timer/FrameUpdateRegistry.h"
#include "common/Runtime/Utils/Pool.h"
#include "host/assets/Template.h"
#include "host/base/Clock.h"
#include "host/loop/EngineLocal.h"
#include "host/object/GameObject.h"
#include "host/routine/TaskWaits.h"
#include "host/scene/Instantiate.h"
#include "resources/Runtime/ResourceSettings.h"

namespace Qor {

namespace {
Host::EngineLocal<InstantiateMgr> g_manager;
}

// Also wipes the previous outcome, so a reused task does not look finished before it has run.
void InstantiateTask::Set(std::int32_t priority, std::shared_ptr<Host::Template> target, Handler handler) {
    m_Priority = priority;
    m_Target = std::move(target);
    m_Handler = std::move(handler);
    m_Result = nullptr;
    m_IsDone = false;
    m_Error = nullptr;
}

// Drops the template and the handler, so a spare task in the pool keeps neither alive.
void InstantiateTask::Clear() {
    Set(0, nullptr, nullptr);
}

void InstantiateTask::Finish() {
    try {
        Host::GameObject* instance = m_Target ? Host::Instantiate(*m_Target) : nullptr;
        m_Result = instance;
        if (m_Handler) m_Handler(instance);
    } catch (...) {
        // Keeping the error here lets Update go on with the other tasks; Add rethrows it to its
        // own caller. The task is marked done either way, or Add would wait forever.
        m_Error = std::current_exception();
    }
    m_IsDone = true;
}

InstantiateMgr::InstantiateMgr(Host::EngineContext& /*engine*/) {
    if (const auto settings = ResourceManagement::ResourceSettings::Get()) {
        m_FrameInstantiate = settings->frameInstantiate;
        m_InstantiateTime = settings->instantiateTime;
    }
    // The callback captures this, so the destructor has to unregister it under the same key.
    FrameUpdateRegistry::RegisterUpdate(this, [this](float deltaTime) { Update(deltaTime); });
}

InstantiateMgr::~InstantiateMgr() {
    FrameUpdateRegistry::UnregisterUpdate(this);
}

InstantiateMgr* InstantiateMgr::Instance() {
    return g_manager.Get();
}

Host::Task<Host::GameObject*> InstantiateMgr::Add(std::shared_ptr<Host::Template> original, OnOver onOver, bool framing,
                                                  std::int32_t priority) {
    if (!Host::IsAlive(original.get())) co_return nullptr;
    if (!framing || !m_FrameInstantiate) {
        Host::GameObject* instance = Host::Instantiate(*original);
        if (onOver) onOver(instance);
        co_return instance;
    }
    // A task of a host that quits while it waits stays with the pool's spares: the queue that
    // held it is gone with the host.
    InstantiateTask* task = Utility::Pool<InstantiateTask>::Get();
    task->Set(priority, std::move(original), std::move(onOver));
    m_TaskQueue.Push(Queued{task});
    auto finished = Host::WaitUntilAsync([task] { return !task->MoveNext(); });
    co_await finished;
    // Result and error are copied before Clear wipes them and before Release lets another Add take
    // the task.
    Host::GameObject* result = task->Result();
    const std::exception_ptr error = task->m_Error;
    task->Clear();
    Utility::Pool<InstantiateTask>::Release(task);
    if (error) std::rethrow_exception(error);
    co_return result;
}

void InstantiateMgr::Update(float /*deltaTime*/) {
    if (m_TaskQueue.Empty()) return;
    const std::int64_t start = Host::Clock::MonotonicMilliseconds();
    while (!m_TaskQueue.Empty()) {
        m_TaskQueue.Pop().task->Finish();
        // The budget is checked after a task, not before it. With 6 ms and tasks of 4 ms each, the
        // first ends at 4 and the loop goes on; the second ends at 8 and stops it.
        if (m_InstantiateTime < static_cast<float>(Host::Clock::MonotonicMilliseconds() - start)) break;
    }
}

}  // namespace Qor
