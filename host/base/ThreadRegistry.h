// Host::ThreadRegistry: worker threads kept by id for a manager that opens and closes them by
// hand (the framework's and the services client's thread managers). A closed or ended thread is
// forgotten at once and kept until it has ended; what is still kept is asked to stop and joined
// when the registry goes. Its owner's thread (the main thread); the workers run on their own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/base/Threads.h"

namespace Host {

class ThreadRegistry {
public:
    ThreadRegistry() = default;
    // StopAndJoinAll.
    ~ThreadRegistry();
    ThreadRegistry(const ThreadRegistry&) = delete;
    ThreadRegistry& operator=(const ThreadRegistry&) = delete;

    // Starts `body` on a new thread and keeps it; returns its id (> 0). With a `namePrefix` the
    // thread names itself "<prefix><id>" before the body runs. Throws what starting a thread throws.
    int Open(Thread::Body body, bool isBackground, const std::string& namePrefix = {});
    // Asks the thread to stop and forgets it; false for an unknown id.
    bool Close(int id);
    void CloseAll();
    bool Has(int id) const;
    // Forgets the threads whose body has ended, and lets go of closed ones that have ended.
    void Reap();
    // Forgets every thread without asking it to stop; each is still joined when it has ended.
    void ForgetAll();
    // Asks every thread, kept or closed, to stop and waits for them all.
    void StopAndJoinAll();

private:
    using ThreadPtr = std::unique_ptr<Thread>;
    std::vector<ThreadPtr> open_;     // in start order
    std::vector<ThreadPtr> closing_;  // forgotten, not yet ended
};

}  // namespace Host
