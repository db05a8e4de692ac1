// The waits a routine can yield: seconds of scaled or real time, the end of the frame, the next
// physics step, a predicate, and a custom wait polled once per frame. Plain values: the routine
// scheduler keeps the timing, so one wait object can be yielded by many routines at once. Main
// thread.
#pragma once

#include <functional>
#include <utility>

namespace Host {

namespace Detail {
class SecondsWait {
public:
    explicit SecondsWait(float seconds) : seconds_(seconds) {}
    float Seconds() const { return seconds_; }

private:
    float seconds_;
};

class PredicateWait {
public:
    explicit PredicateWait(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
    const std::function<bool()>& Predicate() const { return predicate_; }

private:
    std::function<bool()> predicate_;
};
}  // namespace Detail

// Resumes on the first frame at which `seconds` of scaled time have passed since the yield.
class WaitForSeconds : public Detail::SecondsWait {
public:
    using SecondsWait::SecondsWait;
};

// As WaitForSeconds, counted in real time (a time scale of 0 does not hold it).
class WaitForSecondsRealtime : public Detail::SecondsWait {
public:
    using SecondsWait::SecondsWait;
};

// Resumes at the end of the current frame, after every component's LateUpdate.
struct WaitForEndOfFrame {};

// Resumes after the next physics step's FixedUpdate.
struct WaitForFixedUpdate {};

// Resumes on the first frame after the yield at which the predicate answers true.
class WaitUntil : public Detail::PredicateWait {
public:
    using PredicateWait::PredicateWait;
};

// Resumes on the first frame after the yield at which the predicate answers false.
class WaitWhile : public Detail::PredicateWait {
public:
    using PredicateWait::PredicateWait;
};

// A wait of the caller's own kind: IsDone is asked once per frame, from the frame after the yield.
// Yielded as a std::shared_ptr, since the caller usually keeps it to finish it.
class CustomWait {
public:
    virtual ~CustomWait() = default;
    virtual bool IsDone() = 0;
};

}  // namespace Host
