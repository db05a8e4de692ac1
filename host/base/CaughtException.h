// Host::CaughtException: a caught exception read once for a log line: whether it is a
// std::exception, its readable type name, its message and, only when asked, the calling thread's
// stack trace. Any thread; for catch blocks and the exception_ptrs they hand on.
#pragma once

#include <exception>
#include <string>

namespace Host {

// Asks for the calling thread's stack trace. skipFrames counts as CaptureStackTrace's does from the
// place that asks, so the trace starts where CaptureStackTrace(skipFrames) called there would.
struct WithStackTrace {
    int skipFrames = 1;
};

struct CaughtException {
    // False for anything else that was thrown (an int, a string); typeName and message are then empty.
    bool isStandard = false;
    // The thrown type, not the one it was caught as: "std::out_of_range".
    std::string typeName;
    // what().
    std::string message;
    // Empty unless asked for, and where the platform gives none.
    std::string stackTrace;

    // A null `error` reads as a non-standard exception.
    static CaughtException Of(const std::exception_ptr& error);
    static CaughtException Of(const std::exception_ptr& error, WithStackTrace trace);
    // The exception being handled now; call it inside a catch block.
    static CaughtException Current();
};

}  // namespace Host
