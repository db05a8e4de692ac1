#include "common/Runtime/Timer/LoopActionController.h"

#include "host/base/TypeName.h"

namespace Qor::Detail {

void LogLoopCallbackError(std::exception_ptr error) {
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown exception";
    }
    D::Error("{0}{1}{2}", message, "\r\n", Host::CaptureStackTrace(2));
}

void LogLoopExpand(int length) {
    D::Log("LoopActionController.CheckForOverflowAndExpand: expand queue size to {0}", length);
}

}  // namespace Qor::Detail
