#include "services/Runtime/Core/HttpResponseParser.h"

#include "services/Runtime/Utils/Codes.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/ValueText.h"

namespace Vyn {

using Host::WebRequestState;

HttpOutcome HttpOutcome::Of(const Host::WebRequest& request) {
    HttpOutcome outcome;
    outcome.state = request.State();
    outcome.status = request.ResponseCode();
    outcome.statusText = request.StatusMessage();
    if (!request.Text().empty()) outcome.body = request.Text();
    if (outcome.state == WebRequestState::Error && !request.Error().empty()) outcome.errorMessage = request.Error();
    return outcome;
}

HttpResponseParser::Reading HttpResponseParser::Read(const HttpOutcome& outcome) {
    Reading r;
    r.code = Codes::CODE_FAIL;
    switch (outcome.state) {
        case WebRequestState::Finished:
            r.success = (outcome.status >= 200 && outcome.status <= 299) || outcome.status == 304;
            r.code = r.success ? Codes::CODE_SUCCEED : Codes::CODE_FAIL;
            r.message = r.success ? "success" : outcome.statusText;
            if (outcome.body && !outcome.body->empty())
                if (auto parsed = Utils::ParseReply(*outcome.body); parsed.is_object()) r.object = std::move(parsed);
            break;
        case WebRequestState::Error:
            r.message =
                "Request Finished with Error! " +
                (outcome.errorMessage ? *outcome.errorMessage + "\n" + outcome.errorStackTrace : "No Exception");
            break;
        case WebRequestState::Aborted: r.message = "Request Aborted!"; break;
        case WebRequestState::ConnectionTimedOut:
            r.code = Codes::CODE_TIMEOUT;
            r.message = "Connection Timed Out!";
            break;
        case WebRequestState::ProcessingTimedOut:
            r.code = Codes::CODE_TIMEOUT;
            r.message = "Processing the request Timed Out!";
            break;
        default: r.message = "Parse http2 unknown error!"; break;
    }
    return r;
}

bool HttpResponseParser::CanParse(bool hasParser, bool hasCallback) {
    if (!hasParser) {
        if (auto* log = Utils::LogUtil::I()) log->Log("Fail parse HTTP response while convertor is null.");
        return false;
    }
    if (!hasCallback) {
        if (auto* log = Utils::LogUtil::I()) log->Log("Not need parse HTTP response while callback is null.");
        return false;
    }
    return true;
}

}  // namespace Vyn
