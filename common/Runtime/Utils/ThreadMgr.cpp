#include "common/Runtime/Utils/ThreadMgr.h"

#include <atomic>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "host/base/Log.h"
#include "host/base/ThreadRegistry.h"
#include "host/base/Threads.h"
#include "host/base/TypeName.h"
#include "host/loop/EngineLocal.h"

namespace Qor {

namespace {
struct State;
// Process-wide, as one host runs at a time: callers on other threads reach the running host's
// queue through this pointer, so it is guarded with the queue: held while queueing and for a
// whole drain; re-entrant so that a callback may queue more.
std::recursive_mutex g_mainFuncLock;
State* g_live = nullptr;
// Process-wide, beside the pointer: how many callbacks the queue holds, written under the lock.
// The main thread's step reads it without the lock, so that a step with nothing queued takes no
// lock: a worker handing something over then never has to sleep until the main thread lets go.
std::atomic<std::size_t> g_queued{0};
// Process-wide: the running host's main thread, for IsMainThread on any thread; 0 while none runs.
std::atomic<int> g_mainThreadID{0};

struct State {
    explicit State(Host::EngineContext& engine);
    // The host is going: the queue is closed to other threads, and every thread it started is
    // asked to stop and joined.
    ~State();

    // The registry: between Init and DeInit. Forgotten threads are still joined once they have
    // ended, or at Shutdown.
    Host::ThreadRegistry m_Threads;
    bool initialised = false;
    std::optional<std::deque<std::function<void()>>> m_MainFuncList;  // guarded by g_mainFuncLock
};
Host::EngineLocal<State> g_state;

void DeInitState(State& s) {
    {
        std::lock_guard lock(g_mainFuncLock);
        s.m_MainFuncList.reset();
        g_queued = 0;
    }
    s.m_Threads.ForgetAll();
    s.initialised = false;
}

void ShutdownState(State& s) {
    DeInitState(s);
    s.m_Threads.StopAndJoinAll();
}

State::State(Host::EngineContext& /*engine*/) {
    g_mainThreadID = Host::Threads::CurrentId();
    std::lock_guard lock(g_mainFuncLock);
    g_live = this;
}

State::~State() {
    {
        std::lock_guard lock(g_mainFuncLock);
        g_live = nullptr;
    }
    g_mainThreadID = 0;
    // Outside the lock: a thread that hands something back while it ends must not wait for it.
    ShutdownState(*this);
}
}  // namespace

void ThreadMgr::Init() {
    HOST_MAIN_THREAD_ONLY("ThreadMgr::Init");
    State* s = g_state.Get();
    if (!s) return;
    g_mainThreadID = Host::Threads::CurrentId();
    s->m_Threads.ForgetAll();
    s->initialised = true;
    std::lock_guard lock(g_mainFuncLock);
    s->m_MainFuncList.emplace();
    g_queued = 0;
}

void ThreadMgr::DeInit() {
    HOST_MAIN_THREAD_ONLY("ThreadMgr::DeInit");
    if (State* s = g_state.Peek()) DeInitState(*s);
}

void ThreadMgr::Shutdown() {
    HOST_MAIN_THREAD_ONLY("ThreadMgr::Shutdown");
    if (State* s = g_state.Peek()) ShutdownState(*s);
}

void ThreadMgr::MakeState() {
    g_state.Get();
}

bool ThreadMgr::IsMainThread() {
    // Only the main thread goes on to the host's state, which belongs to it.
    const int main = g_mainThreadID.load();
    return main != 0 && Host::Threads::CurrentId() == main && g_state.Peek() != nullptr;
}

int ThreadMgr::OpenThread(ThreadFunc threadFun, bool isBackground) {
    HOST_MAIN_THREAD_ONLY("ThreadMgr::OpenThread");
    State* s = g_state.Get();
    if (!s) return 0;
    try {
        if (!s->initialised) throw std::logic_error("ThreadMgr is not initialised");
        if (!threadFun) throw std::invalid_argument("threadFun is null");
        return s->m_Threads.Open(std::move(threadFun), isBackground, "ThreadMgr_");
    } catch (const std::exception& e) {
        D::Error("[ThreadMgr] Failed to create thread: " + std::string(e.what()) + " \r\n " +
                 Host::CaptureStackTrace(2));
        return 0;
    }
}

void ThreadMgr::CloseThread(int threadId) {
    HOST_MAIN_THREAD_ONLY("ThreadMgr::CloseThread");
    State* s = g_state.Peek();
    if (s && s->initialised) s->m_Threads.Close(threadId);
}

void ThreadMgr::CloseThreadAll() {
    HOST_MAIN_THREAD_ONLY("ThreadMgr::CloseThreadAll");
    State* s = g_state.Peek();
    if (s && s->initialised) s->m_Threads.CloseAll();
}

bool ThreadMgr::HasThread(int threadId) {
    HOST_MAIN_THREAD_ONLY("ThreadMgr::HasThread");
    const State* s = g_state.Peek();
    return s && s->initialised && s->m_Threads.Has(threadId);
}

void ThreadMgr::RunInMainThread(std::function<void()> fun) {
    std::lock_guard lock(g_mainFuncLock);
    if (!g_live) return;
    if (!g_live->m_MainFuncList) throw std::logic_error("ThreadMgr is not initialised");
    g_live->m_MainFuncList->push_back(std::move(fun));
    g_queued.store(g_live->m_MainFuncList->size(), std::memory_order_release);
}

void ThreadMgr::FixedUpdate() {
    HOST_MAIN_THREAD_ONLY("ThreadMgr::FixedUpdate");
    State* s = g_state.Get();
    if (!s) return;
    if (!s->initialised) throw std::logic_error("ThreadMgr is not initialised");
    s->m_Threads.Reap();

    // Seen a little late at worst: what is queued meanwhile waits for the next step, as it would
    // had it come a moment later.
    if (g_queued.load(std::memory_order_acquire) == 0) return;
    std::lock_guard lock(g_mainFuncLock);
    // A callback may drop the queue (DeInit), so it is looked up again after every call.
    while (s->m_MainFuncList && !s->m_MainFuncList->empty()) {
        std::function<void()> fn = std::move(s->m_MainFuncList->front());
        s->m_MainFuncList->pop_front();
        g_queued.store(s->m_MainFuncList->size(), std::memory_order_release);
        if (fn) fn();
    }
}

}  // namespace Qor
