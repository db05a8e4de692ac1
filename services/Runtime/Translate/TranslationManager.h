// Vyn::TranslationManager: one text into several languages through the translate service, one
// request per language, answered once when every answer is in (in the order they arrived); failed
// languages are in the list, marked, and reported as translation errors. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vyn {

struct TranslationRequest {
    TranslationRequest() = default;
    TranslationRequest(std::string pSourceText, std::vector<std::string> pDestinationLanguage)
        : sourceText(std::move(pSourceText)), destinationLanguages(std::move(pDestinationLanguage)) {}
    TranslationRequest(std::string pSourceText, std::vector<std::string> pDestinationLanguage,
                       std::string pSourceLanguages)
        : sourceText(std::move(pSourceText)),
          destinationLanguages(std::move(pDestinationLanguage)),
          sourceLanguages(std::move(pSourceLanguages)) {}

    std::string sourceText;
    std::vector<std::string> destinationLanguages;
    // One source language code.
    std::string sourceLanguages;
};

struct TranslationResponseItem {
    bool suceeded = false;
    std::optional<std::string> sourceLanguage;
    std::optional<std::string> soureceText;
    std::optional<std::string> destinationLanguage;
    std::optional<std::string> destinationText;
    std::optional<std::string> errorMessage;
};

using TranslationResponse = std::function<void(bool requested, std::vector<TranslationResponseItem> responseList)>;

class TranslationManager {
public:
    static TranslationManager& Instance();
    static TranslationManager& sharedManager() { return Instance(); }

    // Refusals (no request, no languages, no text, no character token; a closed service) answer
    // false with one empty item at once.
    void Request(const std::shared_ptr<const TranslationRequest>& request, TranslationResponse response);
};

}  // namespace Vyn
