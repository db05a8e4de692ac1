// The waits a routine can yield: seconds of scaled or real time, the end of the frame, the next
// physics step, a predicate, and a custom wait polled once per frame. Plain values: the routine
// scheduler keeps the timing, so one wait object can be yielded by many routines at once. Main
// thread.
#pragma once

#include <functional>
#include <utility>

namespace Host {

// Resumes on the first frame at which `seconds` of scaled time have passed since the yield.
class WaitForSeconds {
public:
    explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
    float Seconds() const { return seconds_; }

private:
    float seconds_;
};

// As WaitForSeconds, counted in real time (a time scale of 0 does not hold it).
class WaitForSecondsRealtime {
public:
    explicit WaitForSecondsRealtime(float seconds) : seconds_(seconds) {}
    float Seconds() const { return seconds_; }

private:
    float seconds_;
};

// Resumes at the end of the current frame, after every component's LateUpdate.
struct WaitForEndOfFrame {};

// Resumes after the next physics step's FixedUpdate.
struct WaitForFixedUpdate {};

// Resumes on the first frame after the yield at which the predicate answers true.
class WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
    const std::function<bool()>& Predicate() const { return predicate_; }

private:
    std::function<bool()> predicate_;
};

// Resumes on the first frame after the yield at which the predicate answers false.
class WaitWhile {
public:
    explicit WaitWhile(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
    const std::function<bool()>& Predicate() const { return predicate_; }

private:
    std::function<bool()> predicate_;
};

// A wait of the caller's own kind: IsDone is asked once per frame, from the frame after the yield.
// Yielded as a std::shared_ptr, since the caller usually keeps it to finish it.
class CustomWait {
public:
    virtual ~CustomWait() = default;
    virtual bool IsDone() = 0;
};

}  // namespace Host
