/*
 * Holds the logging that the list template calls, kept out of the template so that its
 * instantiations share it; the stack trace follows the message after a line break.
 */
#include "common/Runtime/Timer/LoopActionController.h"

#include "host/base/CaughtException.h"

namespace Qor::Detail {

void LogLoopCallbackError(std::exception_ptr error) {
    const auto caught = Host::CaughtException::Of(error, Host::WithStackTrace{.skipFrames = 2});
    D::Error("{0}{1}{2}", caught.isStandard ? caught.message : "unknown exception", "\r\n", caught.stackTrace);
}

void LogLoopExpand(int length) {
    D::Log("LoopActionController.CheckForOverflowAndExpand: expand queue size to {0}", length);
}

}  // namespace Qor::Detail
