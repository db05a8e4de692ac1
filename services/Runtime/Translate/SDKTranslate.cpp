/*
 * Sends a text for translation and hands the answer back in three layered forms. The string form
 * builds the parameters and passes the reply on as text; the request-object form calls it and
 * parses that text into a Response; the coroutine form calls the request-object form and waits
 * until the Response appears on the request. Nothing is kept between calls: what a pending call
 * needs is held by its callbacks.
 */
#include "services/Runtime/Translate/SDKTranslate.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/base/CaughtException.h"
#include "host/routine/Waits.h"
#include "services/Runtime/Utils/SDKCore.h"
#include "services/Runtime/Utils/ValueText.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using json = nlohmann::json;

// A member's text: a string as it is, "" when absent or of another kind.
std::string SafeGetString(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The items of a reply, by destination language; throws for a reply that cannot be read and for
// two entries of one language.
std::map<std::string, SDKTranslate::TranslationResponseItem> ReadTranslations(const std::string& text, bool& empty) {
    const json reply = Utils::ReadReply(text);
    const json& translations = reply.at("data").at("translations");
    if (!translations.is_array()) throw std::runtime_error("\"translations\" is not a list");
    // An empty list does not throw: the caller sees this flag and words its own error.
    empty = translations.empty();
    std::map<std::string, SDKTranslate::TranslationResponseItem> items;
    for (const json& entry : translations) {
        if (!entry.is_object()) throw std::runtime_error("a translation entry is not an object");
        // Absent members become "" rather than nullopt, so the dereference of destinationLanguage
        // below has a value.
        SDKTranslate::TranslationResponseItem item{SafeGetString(entry, "translatedText"),
                                                   SafeGetString(entry, "language"), SafeGetString(entry, "translator"),
                                                   SafeGetString(entry, "detectedSourceLanguage")};
        // Copied before the item is moved, since it is both the map key and part of the error
        // text. Two entries without "language" share the key "" and so throw as duplicates.
        const std::string language = *item.destinationLanguage;
        if (!items.emplace(language, std::move(item)).second)
            throw std::runtime_error("two translations of the language '" + language + "'");
    }
    return items;
}

}  // namespace

void SDKTranslate::Translate(const std::string& sourceText, const std::string& destinationLanguage,
                             TranslateCallback callback, const std::string& sourceLanguage, const std::string& format) {
    auto params = std::make_shared<SDKCore::ParamMap>();
    (*params)["q"] = sourceText;
    (*params)["target"] = destinationLanguage;
    if (!sourceLanguage.empty()) (*params)["source"] = sourceLanguage;
    if (!format.empty()) (*params)["format"] = format;
    SDKCore::VYNCharacterRequest(
        Names::ServerName::Translate, "/translate", SDKCore::Method::Post, params,
        [callback](bool success, const std::optional<std::string>& message, const std::optional<std::string>& content) {
            if (!callback) return;
            // Captures copies, because the optionals are only references that need not outlive
            // this call.
            VynThreadMgr::RunInMainThread([callback, success, message = message.value_or(""),
                                           data = content.value_or("")] { callback(success, message, data); });
        });
}

void SDKTranslate::Translate(const std::shared_ptr<Request>& request, TranslateResponse callback) {
    auto response = std::make_shared<Response>();
    auto refuse = [&](const char* why) {
        response->errorMessage = why;
        if (callback) callback(response);
    };
    if (!request) return refuse("request is empty");
    if (request->sourceText.empty()) return refuse("request sourceText is empty");
    if (request->destinationLanguage.empty()) return refuse("request destinationLanguage is empty");
    // This is the language the caller asked for, possibly empty; the detected one is in each item
    // of `result`.
    response->soureceText = request->sourceText;
    response->sourceLanguage = request->sourceLanguage;
    Translate(
        request->sourceText, request->destinationLanguage,
        [response, callback](bool success, const std::string& message, const std::string& data) {
            if (!success) {
                response->errorMessage = message;
            } else {
                try {
                    bool empty = false;
                    // Parsed into a local first, so a throw leaves `result` empty and `success`
                    // false.
                    auto items = ReadTranslations(data, empty);
                    if (empty) {
                        response->errorMessage = "translate json list error";
                    } else {
                        response->result = std::move(items);
                        response->success = true;
                    }
                } catch (...) {
                    response->errorMessage = "translate json error -> " + Host::CaughtException::Current().message;
                }
            }
            // Outside the try, so an exception thrown by the caller's callback is not recorded as
            // a json error.
            if (callback) callback(response);
        },
        request->sourceLanguage, request->format);
}

Host::Routine SDKTranslate::Translate(std::shared_ptr<Request> request) {
    // Must come before the call: a response left from an earlier run would end the wait at once,
    // and a refusal fills the new one during the call itself.
    if (request) request->response.reset();
    const std::shared_ptr<Request> target = request;
    Translate(request, [target](std::shared_ptr<Response> response) {
        if (target) target->response = std::move(response);
    });
    // Yields once in any case, so a null or refused request also takes one wait before the routine
    // ends.
    co_yield Host::WaitItem();
    while (request && !request->response) co_yield Host::WaitItem();
}

}  // namespace Vyn
