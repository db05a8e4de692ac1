// Logs an exception that escaped a routine, a task, a queued callback or a component's call, with
// where it happened, as "<Type>: <what> <where>". Any thread.
#pragma once

#include <exception>
#include <string>

namespace Host::Detail {

void ReportException(std::exception_ptr error, const std::string& where);

}  // namespace Host::Detail
