// Platform::Kinesis::ServiceRefusal: what an error answer of the stream or identity service says,
// its "__type" and message ("message" or "Message"), made fit for a log line. Any thread.
#pragma once

#include <string>

namespace Host {
class WebRequest;
}

namespace Platform::Kinesis {

struct ServiceRefusal {
    // The error's type without its namespace ("ExpiredTokenException"); "" when the answer names none.
    std::string type;
    // Printable ASCII only, at most 200 characters.
    std::string message;

    // "<type>: <message>", "<type>", or "status <code>" for an answer that names no type.
    std::string Text(long status) const;
};

// The refusal a finished request's answer carries; empty fields for a body that is no JSON object.
ServiceRefusal ReadRefusal(const Host::WebRequest& web);

}  // namespace Platform::Kinesis
