// Thread identity and stoppable threads: process-unique integer ids (> 0), names, a background
// flag and cooperative stop. Any thread.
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
