// Vyn::HttpResponseParser: turns a finished request of the HTTP client into the OnVynFinish shape:
// the success flag, a Codes value, a message and the parser's result for the body's JSON object.
// Main thread (it runs where the request's completion runs).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "host/net/WebRequest.h"
#include "services/Runtime/Core/Delegates.h"

namespace Vyn {

// What the parser reads of a request once it has ended.
struct HttpOutcome {
    Host::WebRequestState state = Host::WebRequestState::NotSent;
    long status = 0;
    std::string statusText;
    // The response body; none when there was none.
    std::optional<std::string> body;
    // For the Error state: the failure's message and stack trace; none when the request holds none.
    std::optional<std::string> errorMessage;
    std::string errorStackTrace;

    static HttpOutcome Of(const Host::WebRequest& request);
};

class HttpResponseParser {
public:
    // The callback's first three arguments for an outcome, and the body's JSON object (none when
    // the body is missing, is no JSON or is no object).
    struct Reading {
        bool success = false;
        std::int32_t code = 0;
        std::string message;
        std::optional<nlohmann::json> object;
    };
    static Reading Read(const HttpOutcome& outcome);

    // Calls `callback` with the reading and the parser's result (the parser gets null when there is
    // no object) and answers true; false, with a log line, when the parser or the callback is missing.
    template <typename T>
    static bool Parse(const HttpOutcome& outcome, const OnParse<const nlohmann::json*, T>& parser,
                      const OnVynFinish<T>& callback) {
        if (!CanParse(static_cast<bool>(parser), static_cast<bool>(callback))) return false;
        const Reading reading = Read(outcome);
        callback(reading.success, reading.code, reading.message, parser(reading.object ? &*reading.object : nullptr));
        return true;
    }

private:
    static bool CanParse(bool hasParser, bool hasCallback);
};

}  // namespace Vyn
