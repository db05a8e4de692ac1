#include "host/routine/Routine.h"

#include <stdexcept>

#include "host/routine/RoutineScheduler.h"

namespace Host {

namespace {
const WaitItem& NextFrameItem() {
    static const WaitItem item;
    return item;
}
}  // namespace

bool Routine::MoveNext() {
    if (!promise_) return false;
    // The step may drop every other copy of this routine (or this very object): hold it until the
    // step is over.
    const Routine keep = *this;
    promise_type* p = keep.promise_;
    auto h = std::coroutine_handle<promise_type>::from_promise(*p);
    if (h.done()) return false;
    if (p->running) throw std::logic_error("a routine cannot advance itself");
    p->started = true;
    p->running = true;
    p->current = WaitItem();
    h.resume();
    p->running = false;
    if (!h.done()) return true;
    p->current = WaitItem();
    if (p->error) std::rethrow_exception(std::exchange(p->error, nullptr));
    return false;
}

const WaitItem& Routine::Current() const {
    return promise_ ? promise_->current : NextFrameItem();
}

bool Routine::IsStarted() const {
    return promise_ && promise_->started;
}

bool Routine::IsDone() const {
    return !promise_ || std::coroutine_handle<promise_type>::from_promise(*promise_).done();
}

bool RoutineHandle::IsRunning() const {
    auto e = entry_.lock();
    return e && !e->ended;
}

}  // namespace Host
