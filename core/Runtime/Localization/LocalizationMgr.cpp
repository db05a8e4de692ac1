#include "core/Runtime/Localization/LocalizationMgr.h"

#include "common/Runtime/Debug/D.h"
#include "host/base/FormatError.h"
#include "host/base/Text.h"

namespace Qor::Localization {

std::atomic<std::size_t> LocalizationMgr::m_CurrentLanguage{0};

const std::array<std::string, LocalizationMgr::LanguageCount>& LocalizationMgr::Languages() {
    static const std::array<std::string, LanguageCount> languages{"en", "cn", "ar", "de", "fr", "jp", "kr", "po", "ru",
                                                                  "sp", "th", "tr", "zh", "vi", "id", "it", "pl"};
    return languages;
}

const std::string& LocalizationMgr::CurrentLanguage() {
    return Languages()[m_CurrentLanguage.load(std::memory_order_relaxed)];
}

const std::string& LocalizationMgr::ValidateLanguage(std::string_view language) {
    const std::string lower = Host::Text::ToLowerInvariant(language);
    for (const std::string& code : Languages())
        if (code == lower) return code;
    return Languages()[0];
}

void LocalizationMgr::SetLocalizationLanguage(std::string_view language) {
    const std::string& code = ValidateLanguage(language);
    m_CurrentLanguage.store(static_cast<std::size_t>(&code - Languages().data()), std::memory_order_relaxed);
}

std::string LocalizationMgr::Get(std::string_view key) {
    return std::string(key);
}

std::string LocalizationMgr::FormatWith(std::string_view key, std::span<const Host::FormatArg> args) {
    if (key.empty()) return std::string();
    const std::string text = Get(key);
    try {
        std::string out;
        Host::AppendFormat(out, *Host::Culture::Current(), text, args);
        return out;
    } catch (const Host::FormatError& e) {
        std::string arg;
        args[0].Write(arg, {}, Host::Culture::Invariant());
        D::Error("Locale format failed, key: {0}, arg: {1}, message: {2}", key, arg, std::string_view(e.what()));
        return std::string(key);
    }
}

}  // namespace Qor::Localization
