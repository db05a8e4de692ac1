// A server's answer as the services client reads it: the first bytes pick the transport's end
// (state and status), the rest is the body. Read into the callback's shape, then parsed as a reply
// whose data is a JSON-backed record, every typed read of it asked. Nothing may throw, and a
// reply counts as a success only when the transport said so.
#include <cstdlib>
#include <string>

#include "services/Runtime/Core/HttpResponseParser.h"
#include "services/Runtime/Core/Reply.h"
#include "services/Runtime/Utils/Codes.h"
#include "services/Runtime/Utils/DictObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    constexpr long kStatuses[] = {200, 204, 304, 400, 403, 404, 500, 503};
    constexpr Host::WebRequestState kStates[] = {
        Host::WebRequestState::Finished,          Host::WebRequestState::Error,
        Host::WebRequestState::Aborted,           Host::WebRequestState::ConnectionTimedOut,
        Host::WebRequestState::ProcessingTimedOut, Host::WebRequestState::NotSent,
        Host::WebRequestState::InProgress,        Host::WebRequestState::Finished};
    Vyn::HttpOutcome outcome;
    outcome.state = kStates[(data[0] >> 3) % 8];
    outcome.status = kStatuses[data[1] % 8];
    if (data[0] & 2) outcome.body = std::string(reinterpret_cast<const char*>(data + 2), size - 2);
    if (data[0] & 4) outcome.errorMessage = "refused";

    const auto reading = Vyn::HttpResponseParser::Read(outcome);
    const nlohmann::json* object = reading.object ? &*reading.object : nullptr;
    const auto reply = Vyn::Reply<Vyn::DictObject>::Parse(
        reading.success, reading.message, object, [](const nlohmann::json& json) {
            const auto record = Vyn::DictObject::FromJson(json);
            for (const char* key : {"code", "msg", "err", "error_msg", "error_code", "data", "ttl", "servers"}) {
                record.GetString(key);
                record.GetInt(key);
                record.GetLong(key);
                record.GetBool(key);
                record.GetObject(key);
            }
            return record;
        });
    if (reply.ErrorCode == Vyn::Codes::CODE_SUCCEED && !reading.success) std::abort();
    return 0;
}
