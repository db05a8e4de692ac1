/*
 * Unpacks the exception pointer through CaughtException and logs it: a standard exception by type
 * name and message, anything else by place alone.
 */
#include "host/base/ReportException.h"

#include "host/base/CaughtException.h"
#include "host/base/Log.h"

namespace Host::Detail {

void ReportException(std::exception_ptr error, const std::string& where) {
    const CaughtException caught = CaughtException::Of(error);
    if (caught.isStandard)
        Log::Exception(caught.typeName, caught.message + " " + where);
    else
        Log::Exception("unknown exception", where);
}

}  // namespace Host::Detail
