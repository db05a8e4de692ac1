// Qor::Localization::LocalizationMgr: the framework's localization facade. Holds the current
// language code and formats localized texts; number texts read the language on every call.
// The language may be read from any thread; set it and format on the main thread.
#pragma once

#include <array>
#include <atomic>
#include <span>
#include <string>
#include <string_view>

#include "host/base/Format.h"

namespace Qor::Localization {

class LocalizationMgr {
public:
    // The seventeen supported codes; "en" is the answer for every code outside the list.
    static constexpr std::size_t LanguageCount = 17;
    static const std::array<std::string, LanguageCount>& Languages();

    // The current code, lower case, always one of Languages(); "en" at start.
    static const std::string& CurrentLanguage();
    // Switches to `language` as ValidateLanguage reads it.
    static void SetLocalizationLanguage(std::string_view language);
    // `language` lower-cased when it is a supported code, else "en".
    static const std::string& ValidateLanguage(std::string_view language);

    // The current language's text of `key`; the key itself while no table has a text for it.
    static std::string Get(std::string_view key);

    // The key's text used as a composite format with `arg` as item {0}. An empty key comes back
    // unchanged; a text that does not fit its argument logs
    // "Locale format failed, key: {0}, arg: {1}, message: {2}" and gives the key.
    template <typename T>
    static std::string Format(std::string_view key, const T& arg) {
        const std::array<Host::FormatArg, 1> args{Host::FormatDetail::MakeArg(arg)};
        return FormatWith(key, args);
    }

private:
    static std::string FormatWith(std::string_view key, std::span<const Host::FormatArg> args);
    static std::atomic<std::size_t> m_CurrentLanguage;  // index into Languages()
};

}  // namespace Qor::Localization
