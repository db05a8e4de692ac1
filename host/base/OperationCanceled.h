// Host::OperationCanceled: what cancelled work ends with (a pool task, an awaited delay), so that
// callers can tell a cancellation from a failure. Any thread.
#pragma once

#include <exception>

namespace Host {

struct OperationCanceled : std::exception {
    const char* what() const noexcept override { return "The operation was canceled."; }
};

// Whether `error` holds an OperationCanceled (false for none).
inline bool IsOperationCanceled(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceled&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace Host
