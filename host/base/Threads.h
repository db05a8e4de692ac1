// Thread identity and stoppable threads: process-unique integer ids (> 0), names, a background
// flag and cooperative stop; and the check that main-thread types put at their entry points. Any
// thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>

namespace Host {

namespace Threads {
// The calling thread's id; assigned on first use, never reused in this process.
int CurrentId();
// The calling thread's name ("" when it was never named).
std::string CurrentName();
void SetCurrentName(std::string name);
// Marks the calling thread as the main thread (the host does this at start-up).
void SetMainThread();
bool IsMainThread();
// The main thread's id, 0 before one was marked.
int MainThreadId();

namespace Detail {
// The calling thread's id (0 until it has one) and the main thread's (0 until one is marked), kept
// here so that HOST_MAIN_THREAD_ONLY is an inline compare.
inline thread_local int currentId = 0;
inline std::atomic<int> mainId{0};

// Writes "<call> called off the main thread (thread N; the main thread is M)" to the engine log (and
// to stderr when its console is off) and aborts.
[[noreturn]] void OffMainThread(const char* call);

// Passes on the main thread, and anywhere while no main thread is marked (code run before any host).
inline void ExpectMainThread(const char* call) {
    const int main = mainId.load(std::memory_order_relaxed);
    if (main != 0 && main != currentId) OffMainThread(call);
}
}  // namespace Detail
}  // namespace Threads

// A named thread that can be asked to stop and is joined when it goes out of scope. Its id is
// known before it starts and is what Threads::CurrentId() answers inside it.
class Thread {
public:
    using Body = std::function<void(std::stop_token)>;

    explicit Thread(std::string name = {}, bool background = true);
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the body once; a second call does nothing and returns false.
    bool Start(Body body);
    // Asks the body to stop (through its stop token); does not wait.
    void RequestStop();
    // Waits for the body to end.
    void Join();

    int Id() const { return id_; }
    const std::string& Name() const { return name_; }
    bool IsBackground() const { return background_; }
    bool IsAlive() const { return alive_->load(); }

private:
    int id_;
    std::string name_;
    bool background_;
    std::shared_ptr<std::atomic<bool>> alive_;
    std::jthread thread_;
};

}  // namespace Host

// At the top of each entry point of a main-thread type: HOST_MAIN_THREAD_ONLY("World::Destroy");
// A call from another thread once a main thread is marked names itself and stops the program where
// it happens, rather than racing the main thread's tables. Checked in test and debug builds
// (BRASK_THREAD_CHECKS); elsewhere it is nothing.
#if defined(BRASK_THREAD_CHECKS)
#define HOST_MAIN_THREAD_ONLY(call) ::Host::Threads::Detail::ExpectMainThread(call)
#else
#define HOST_MAIN_THREAD_ONLY(call) static_cast<void>(0)
#endif
