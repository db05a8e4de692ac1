/*
 * Fans one text out to several destination languages and gathers the answers into a single list.
 * Request checks its input, then starts one SDKTranslate call per language; the callbacks share
 * one Gathering, which counts answers and holds the caller's response until the last one is in. A
 * language that fails still adds an item, so one failure neither stops the others nor holds back
 * the final answer.
 */
#include "services/Runtime/Translate/TranslationManager.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Translate/SDKTranslate.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/ValueText.h"

namespace Vyn {

namespace {

using json = nlohmann::json;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

void ReportError(const std::string& message) {
    if (const auto upload = Utils::UploadLogUtil::Instance()) upload->UploadTranslationError("-1", message);
}

// A null or non-string value gives nullopt, which keeps it distinct from an empty string.
std::optional<std::string> TextOrNone(const json& value) {
    return value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt;
}

// The answers of one multi-language request.
struct Gathering {
    // Grows in order of arrival, so callers match items by destinationLanguage and not by
    // position.
    std::vector<TranslationResponseItem> list;
    // The number of answers to wait for; a language listed twice counts twice, as it is requested
    // twice.
    std::size_t languages = 0;
    std::size_t answers = 0;
    TranslationResponse response;
};

}  // namespace

TranslationManager& TranslationManager::Instance() {
    // Process-wide: it holds nothing; each translation carries its own request.
    static TranslationManager manager;
    return manager;
}

void TranslationManager::Request(const std::shared_ptr<const TranslationRequest>& request,
                                 TranslationResponse response) {
    if (!response) {
        Host::Log::Warning("translation: response delegate is null");
        return;
    }
    // Holds `response` by reference, so it may be used only before `response` is moved into the
    // gathering below.
    auto refuse = [&] { response(false, std::vector<TranslationResponseItem>(1)); };
    V3SDKManager* hub = V3SDKManager::Instance();
    if (!hub || !hub->ServiceStatus().TranslateServiceOpened) {
        Host::Log::Warning("sdk translate service isn't opened");
        return refuse();
    }
    // The first failing check gives the reason. The null test has to stay first, because the tests
    // after it dereference `request`.
    const char* reason = !request                                ? "translation: missing request"
                         : request->destinationLanguages.empty() ? "translation: not specify destination languages"
                         : request->sourceText.empty()           ? "translation: not specify source text"
                         : Utils::GlobalUtil::Slots()->sCharacterJwtToken.Get().empty()
                             ? "translation: Character Jwt Token is empty"
                             : nullptr;
    if (reason) {
        Log(reason);
        return refuse();
    }
    auto gathering = std::make_shared<Gathering>();
    // Set in full before the first call goes out. With three languages, answers 1 and 2 leave the
    // counts unequal and answer 3 completes the list; counting up inside the loop could let an
    // early answer match too soon.
    gathering->languages = request->destinationLanguages.size();
    gathering->response = std::move(response);
    for (const std::string& language : request->destinationLanguages) {
        TranslationResponseItem item;
        item.soureceText = request->sourceText;
        item.destinationLanguage = language;
        SDKTranslate::Translate(
            request->sourceText, language,
            [gathering, item](bool success, const std::string& message, const std::string& data) mutable {
                ++gathering->answers;
                item.suceeded = false;
                if (success) {
                    try {
                        // An empty list makes at(0) throw, so it ends in the catch below like
                        // unreadable text.
                        const json entry = Utils::ReadReply(data).at("data").at("translations").at(0);
                        const json& text = entry.at("translatedText");
                        // Both members must be present, or at() throws and the language counts as
                        // failed. A member that is present but null passes and becomes nullopt,
                        // with the item still marked as succeeded.
                        const json& source = entry.at("detectedSourceLanguage");
                        item.destinationText = TextOrNone(text);
                        item.sourceLanguage = TextOrNone(source);
                        item.suceeded = true;
                    } catch (...) {
                        const std::string e = Host::CaughtException::Current().message;
                        Log(Host::Format("Translation error.success = {0} message = {1} data = {2} e = {3} ", success,
                                         message, data, e));
                        ReportError("message = " + message + ",data = " + data + " e = " + e);
                        item.destinationText = "translation error!";
                    }
                } else {
                    Log(Host::Format("Translation error.success is {0} message={1} data={2}", success, message, data));
                    ReportError("message = " + message + ",data = " + data);
                    item.destinationText = "translation error!";
                }
                // Moves the captured item out, so this callback is good for one answer only.
                gathering->list.push_back(std::move(item));
                if (gathering->answers == gathering->languages && gathering->response)
                    gathering->response(true, gathering->list);
            },
            request->sourceLanguages);
    }
}

}  // namespace Vyn
