/*
 * Rethrows `error`, which must not be null, to sort it by type: a std::exception logs its type
 * name and message, others a fixed label.
 */
#include "host/routine/ReportException.h"

#include "host/base/Log.h"
#include "host/base/TypeName.h"

namespace Host::Detail {

void ReportException(std::exception_ptr error, const std::string& where) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Exception(TypeNameOf(typeid(e)), std::string(e.what()) + " " + where);
    } catch (...) {
        Log::Exception("unknown exception", where);
    }
}

}  // namespace Host::Detail
