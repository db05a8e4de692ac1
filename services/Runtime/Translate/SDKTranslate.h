// Vyn::SDKTranslate: one text into one language through the translate service ("/translate" with
// "q", "target", "source" and "format", the character's token as bearer): the reply text as it
// came, a parsed response by destination language, or a routine that runs until the response is
// in. Main thread; answers come on the main thread, refusals at once.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/routine/Routine.h"

namespace Vyn {

class SDKTranslate {
public:
    struct TranslationResponseItem {
        std::optional<std::string> translatedText;
        std::optional<std::string> destinationLanguage;
        std::optional<std::string> translateChannel;
        std::optional<std::string> sourceLanguage;
    };
    struct Response {
        bool success = false;
        std::string errorMessage;
        std::string sourceLanguage;
        std::string soureceText;
        std::map<std::string, TranslationResponseItem> result;
    };
    struct Request {
        std::string sourceText;
        std::string destinationLanguage;
        std::string sourceLanguage;
        std::string format;
        // Filled by the routine form.
        std::shared_ptr<Response> response;
    };
    using TranslateCallback = std::function<void(bool success, const std::string& message, const std::string& data)>;
    using TranslateResponse = std::function<void(std::shared_ptr<Response> response)>;

    // The raw form: the request layer's success, message and reply text ("" for none), queued to
    // the main thread once more. Checks nothing itself.
    static void Translate(const std::string& sourceText, const std::string& destinationLanguage,
                          TranslateCallback callback, const std::string& sourceLanguage = {},
                          const std::string& format = {});
    // The request-object form: refusals ("request is empty", "request sourceText is empty",
    // "request destinationLanguage is empty") at once, else the parsed response.
    static void Translate(const std::shared_ptr<Request>& request, TranslateResponse callback);
    // The routine form: starts the request at its first step and ends at the first step after
    // `request->response` is set.
    static Host::Routine Translate(std::shared_ptr<Request> request);
};

}  // namespace Vyn
