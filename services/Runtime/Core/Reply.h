// Vyn::Reply: one answer of a services request as the services client reports it: whether an
// answer arrived, a Codes value, a message and the parsed data; Parse reads a server's JSON
// answer into it. A plain value; any thread.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "host/base/Text.h"
#include "services/Runtime/Core/Delegates.h"
#include "services/Runtime/Utils/Codes.h"
#include "services/Runtime/Utils/ValueText.h"

namespace Vyn {

template <typename T>
class Reply {
public:
    using Parser = OnParse<const nlohmann::json&, T>;

    Reply() = default;
    Reply(bool replied, std::int32_t errorCode, std::optional<std::string> errorMsg)
        : Replied(replied), ErrorCode(errorCode), ErrorMsg(std::move(errorMsg)) {}

    Reply& SetData(T data) {
        Data = std::move(data);
        return *this;
    }

    // The reply for a transport's answer: `success` is its flag, `data` the body parsed as a JSON
    // object (none when there was no object). A non-empty object puts " serverError=" and the
    // server's "err" (or "error_msg") text behind the message; it counts as a success only when
    // the transport succeeded and the object carries no "error_code", and only then is the parser
    // run. Every server error code becomes CODE_FAIL.
    static Reply Parse(bool success, std::optional<std::string> message, const nlohmann::json* data,
                       const Parser& parser) {
        Reply reply(success, Codes::CODE_FAIL, message);
        if (!data || !data->is_object() || data->empty()) return reply;
        std::string serverError;
        if (auto it = data->find("err"); it != data->end())
            serverError = Utils::ValueText(*it).value_or("");
        else if (auto msg = data->find("error_msg"); msg != data->end())
            serverError = Utils::ValueText(*msg).value_or("");
        reply.ErrorMsg = message.value_or("") + " serverError=" + serverError;
        if (auto code = data->find("error_code"); code != data->end()) {
            const auto text = Utils::ValueText(*code);
            if (text && !Host::TextUtil::IsNullOrWhiteSpace(*text)) return reply;
        }
        // A body that arrived with a failed transport (an error page, a proxy's answer) is no success.
        if (!success) return reply;
        reply.ErrorCode = Codes::CODE_SUCCEED;
        if (parser) reply.Data = parser(*data);
        return reply;
    }

    // The transport's success flag: an answer arrived.
    bool Replied = false;
    std::int32_t ErrorCode = Codes::CODE_FAIL;
    std::optional<std::string> ErrorMsg;
    std::optional<T> Data;
};

}  // namespace Vyn
