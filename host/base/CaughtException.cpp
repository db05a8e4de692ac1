#include "host/base/CaughtException.h"

#include "host/base/Log.h"
#include "host/base/TypeName.h"

namespace Host {

CaughtException CaughtException::Of(const std::exception_ptr& error) {
    CaughtException caught;
    if (!error) return caught;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        caught.isStandard = true;
        caught.typeName = TypeNameOf(typeid(e));
        caught.message = e.what();
    } catch (...) {
        // Not a std::exception: there is no type name or message to read.
    }
    return caught;
}

CaughtException CaughtException::Of(const std::exception_ptr& error, WithStackTrace trace) {
    CaughtException caught = Of(error);
    // One frame more than the caller asked for: this function's own.
    caught.stackTrace = CaptureStackTrace(trace.skipFrames + 1);
    return caught;
}

CaughtException CaughtException::Current() { return Of(std::current_exception()); }

}  // namespace Host
