// Qor::Localization::LocalizationMgr: the framework's localization facade. Holds the current
// language code, loads one localization table per language on first use (split files join it at
// once when on the device, else when their streaming group completes), answers texts by key,
// formats them with arguments and turns composite texts (small JSON descriptions) into display
// strings. The language may be read from any thread; everything else runs on the main thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/Runtime/Settings/TextAssetExStream.h"
#include "core/Runtime/Localization/ILocalizationTable.h"
#include "host/base/Any.h"
#include "host/base/EnumNames.h"
#include "host/base/Format.h"
#include <nlohmann/json_fwd.hpp>

namespace Qor::Localization {

class LocalizationMgr {
public:
    // The seventeen supported codes; "en" is the answer for every code outside the list.
    static constexpr std::size_t LanguageCount = 17;
    static const std::array<std::string, LanguageCount>& Languages();

    static constexpr std::string_view AR = "ar";
    static constexpr std::string_view LocaleSettingPrefKey = "LOCALIZATION_LANGUAGE_PLAYER_SETTING";
    static constexpr std::string_view ShowLocaleKeyPrefKey = "ShowLCKey";
    static constexpr std::string_view LocaleAssetType = "bytes";
    static constexpr std::string_view LocalKeyPrefix = "LC_";
    static constexpr std::string_view DefaultAssetPath = "Assets/Tolm/Config/Gen/i18n/";

    // --- Start-up and language ---
    // Once at start-up, before the first text: the folder of the table files, the key display from
    // "ShowLCKey" and the language (`forceLanguage`, else the player's choice, else the device's).
    // An empty folder throws std::invalid_argument("Asset path is empty") and changes nothing.
    static void Init(std::string_view assetPath, std::string_view forceLanguage = {});
    static bool Initialized();
    // The current code, lower case, always one of Languages(); "en" at start.
    static const std::string& CurrentLanguage();
    // Switches to `language` as ValidateLanguage reads it, stores it as the player's choice, clears
    // the time-format cache and releases every other language's table.
    static void SetLocalizationLanguage(std::string_view language);
    // `language` lower-cased when it is a supported code, else "en".
    static const std::string& ValidateLanguage(std::string_view language);
    // The code of the device's language.
    static const std::string& SystemLanguage();
    // The code of a device language number (the host's numbering); "en" outside 1..41.
    static const std::string& GetSystemLanguage(int value);
    // The code at LanguageID in upper case, "" when it lies outside the list.
    static std::string Language();
    static int LanguageID();
    static void SetLanguageID(int id);
    static bool ShowLocaleKey();
    static void SetShowLocaleKey(bool show);
    // Drops the table of `language` (the current one when empty); nothing when it is not loaded.
    static void ReleaseLanguage(std::string_view language = {});
    // Called after each language change (the caches of texts made in the old language).
    static void AddLanguageChangedHook(void (*hook)());

    // --- Texts ---
    // The current language's text of `key`; the key itself while no table has a non-empty text.
    static std::string Get(std::string_view key);
    // The key's text used as a composite format. An empty key comes back unchanged; a text that
    // does not fit its arguments logs "Locale format failed, ..." and gives the key.
    template <typename T>
    requires(!std::is_convertible_v<const T&, std::span<const Host::Any>>)
    static std::string Format(std::string_view key, const T& arg) {
        const std::array<Host::FormatArg, 1> args{Host::FormatDetail::MakeArg(arg)};
        return FormatWith(key, args, FormatKind::One);
    }
    template <typename T0, typename T1>
    static std::string Format(std::string_view key, const T0& arg0, const T1& arg1) {
        const std::array<Host::FormatArg, 2> args{Host::FormatDetail::MakeArg(arg0), Host::FormatDetail::MakeArg(arg1)};
        return FormatWith(key, args, FormatKind::Two);
    }
    static std::string Format(std::string_view key, std::span<const Host::Any> args);
    static std::string FormatWithStringArray(std::string_view key, std::span<const std::string> args);
    // The display string of a key ("LC_..." goes to Get) or of a composite text; `language` is ignored.
    static std::string GetText(std::string_view key, int language = -1);
    // Whether the table of Languages()[index] (1..16; any other index: the current language) holds
    // `key`, an empty stored text included.
    static bool HasKey(std::string_view key, int languageIndex);
    static bool HasKeyByStrIndex(std::string_view key, std::string_view language);

    // --- Right-to-left ---
    static bool IsArabic();
    static std::string LTR(std::string_view str);
    static std::string_view Cut();
    static std::string_view Clip();
    static std::string Fix(std::string_view src);

    // --- Tables ---
    // "<folder>/<language>.bytes" with "/" separators.
    static std::string GetLanguageFileName(std::string_view language);
    // The loaded table of `language` (the current one when empty), loading it when needed; null
    // when its file cannot be read (tried again next time).
    static ILocalizationTable* GetLanguageTable(std::string_view language);
    static std::unique_ptr<ILocalizationTable> LoadLanguage(std::string_view language);
    static std::unique_ptr<ILocalizationTable> LoadLanguage(std::unique_ptr<Misc::TextAssetExStream> stream);
    // Joins the split file at `path` to `table`, or to the language's table when null.
    static void AddLanguage(std::string_view language, const std::string& path, ILocalizationTable* table);
    static std::string Parse(std::string_view src, std::string_view language);

    // Turns composite texts into display strings.
    class LocalizationParse {
    public:
        using ParseFunction = std::function<std::string(const nlohmann::json& object, int depth)>;
        // Composite texts come from downloaded files: deeper nesting than this gives the source text.
        static int MaxNesting();
        static void SetMaxNesting(int depth);

        static std::function<std::string(std::string_view)> InitParseLanguage(std::string_view language);
        // The display string, or `str` itself when it is not a composite text this parser knows.
        static std::string Parse(std::string_view str);

        // Digits of `num` grouped for `language`: groups of 4 with " " for "cn", else of 3 with ",".
        static std::string FormatIntegerByLangguage(std::string_view language, std::int64_t num);
        static std::string FormatFloatByLanguage(std::string_view language, float num, std::int16_t precision);
        static std::string FormatPercentByLanguage(std::string_view language, float num, std::int16_t precision);
        // Throws std::invalid_argument for a language without unit words.
        static std::string FormatIntUnitByLanguage(std::string_view language, std::int64_t num, std::int32_t precision);
        static std::string FormatInteger(std::string_view num, int digit, std::string_view split);
        static std::string Reverse(std::string_view original);
    };

    // Which overload formats, for its failure line.
    enum class FormatKind { One, Two, List, Strings };

private:
    static std::string FormatWith(std::string_view key, std::span<const Host::FormatArg> args, FormatKind kind);
    static std::atomic<std::size_t> m_CurrentLanguage;  // index into Languages()
};

HOST_ENUM_NAMES(LocalizationMgr::FormatKind, One, Two, List, Strings);

}  // namespace Qor::Localization
