/*
 * Keeps the current language as an index into a fixed list of codes, and the loaded tables in a
 * state object per host. A text request goes from Get to GetLanguageTable, which on a miss calls
 * LoadLanguage; that reads the main file and joins its split files or waits for their streaming
 * groups. The Format overloads collect their arguments and meet in FormatWith, which takes its
 * format from Get. Both answer with the key when a text cannot be read or formatted. Init belongs
 * before the first text because it sets the folder from which tables load, and a language switch
 * destroys the other tables, so table pointers must not be kept across it.
 */
#include "core/Runtime/Localization/LocalizationMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "core/Runtime/Localization/BinaryLocalizationTable.h"
#include "core/Runtime/Localization/LocalizationSetting.h"
#include "core/Runtime/UI/RTL/RTLSupport.h"
#include "host/base/FormatError.h"
#include "host/base/Json.h"
#include "host/base/Text.h"
#include "host/device/SystemLanguage.h"
#include "host/loop/EngineLocal.h"
#include "host/storage/Preferences.h"
#include "host/ui/Font.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/ResourceMgr.h"
#include "resources/Runtime/Streaming/StreamingManager.h"

namespace Qor::Localization {

// Relaxed order is enough because the index stands alone: readers use it only to pick an entry
// from the constant list in Languages().
std::atomic<std::size_t> LocalizationMgr::m_CurrentLanguage{0};

namespace {

// One host's tables and start-up values, made on first use and dropped at its quit.
struct MgrState {
    explicit MgrState(Host::EngineContext&) {}
    bool Initialized = false;
    std::string m_AssetPath{LocalizationMgr::DefaultAssetPath};
    bool ShowLocaleKey = false;
    int LanguageID = 0;
    // Keyed by language code. The transparent comparator lets find take a string_view without
    // building a string.
    std::map<std::string, std::unique_ptr<ILocalizationTable>, std::less<>> m_LocaleTables;
    // The table Get found last and the language it belongs to, so that a text costs no search of
    // the tables; forgotten when that table is released.
    std::size_t m_TextLanguage = 0;
    // Not owned; it points into m_LocaleTables. Null makes Get ask for the table again.
    ILocalizationTable* m_TextTable = nullptr;
};
Host::EngineLocal<MgrState> g_state;

// A function-local static exists from its first use, so hooks can be registered while other files'
// statics are still being initialised. The list belongs to the process, not to one host.
std::vector<void (*)()>& LanguageHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

void Tagged(const std::string& text, bool warning = false) {
    if (D* d = D::I()) {
        if (warning)
            DExtensions::Warning(*d, text, "LoadLanguage");
        else
            DExtensions::Log(*d, text, "LoadLanguage");
    }
}

// "<folder>/<code>.bytes", one "/" between, every "\" as "/".
std::string FileIn(std::string_view folder, std::string_view language) {
    std::string path(folder);
    // A trailing backslash already counts as a separator, so "a\b\" with "de" becomes
    // "a/b/de.bytes". An empty folder gets no leading slash.
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    path += language;
    path += '.';
    path += LocalizationMgr::LocaleAssetType;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace

// The position is the language number used by m_CurrentLanguage, LanguageID and HasKey, so
// reordering the list changes what those numbers mean. "en" has to stay first, since
// ValidateLanguage falls back to entry 0.
const std::array<std::string, LocalizationMgr::LanguageCount>& LocalizationMgr::Languages() {
    static const std::array<std::string, LanguageCount> languages{"en", "cn", "ar", "de", "fr", "jp", "kr", "po", "ru",
                                                                  "sp", "th", "tr", "zh", "vi", "id", "it", "pl"};
    return languages;
}

// Only sets values; no table is loaded here. Without a host state the language is still chosen,
// but Initialized stays false. A forced language is not written to the preferences, so the
// player's stored choice survives it.
void LocalizationMgr::Init(std::string_view assetPath, std::string_view forceLanguage) {
    if (assetPath.empty()) throw std::invalid_argument("Asset path is empty");
    MgrState* state = g_state.Get();
    if (state) {
        state->m_AssetPath = std::string(assetPath);
        state->ShowLocaleKey = Host::Preferences::GetInt(ShowLocaleKeyPrefKey, 0) != 0;
    }
    const std::string language = forceLanguage.empty()
                                     ? Host::Preferences::GetString(LocaleSettingPrefKey, SystemLanguage())
                                     : std::string(forceLanguage);
    const std::string& code = ValidateLanguage(language);
    // ValidateLanguage returns a reference to an element of Languages(), so the distance from the
    // start of the array is the index: "DE" gives the entry "de" and index 3. A reference to a
    // copy would break this subtraction.
    m_CurrentLanguage.store(static_cast<std::size_t>(&code - Languages().data()), std::memory_order_relaxed);
    if (state) state->Initialized = true;
}

bool LocalizationMgr::Initialized() {
    const MgrState* state = g_state.Peek();
    return state && state->Initialized;
}

const std::string& LocalizationMgr::CurrentLanguage() {
    return Languages()[m_CurrentLanguage.load(std::memory_order_relaxed)];
}

const std::string& LocalizationMgr::ValidateLanguage(std::string_view language) {
    const std::string lower = Host::TextUtil::ToLowerInvariant(language);
    for (const std::string& code : Languages())
        if (code == lower) return code;
    return Languages()[0];
}

// The new index is stored before the hooks run, so a hook that asks for the language or a text
// already gets the new one. Hooks run even when the language is unchanged or no state exists.
void LocalizationMgr::SetLocalizationLanguage(std::string_view language) {
    const std::string& code = ValidateLanguage(language);
    m_CurrentLanguage.store(static_cast<std::size_t>(&code - Languages().data()), std::memory_order_relaxed);
    Host::Preferences::SetString(LocaleSettingPrefKey, code);
    Host::Preferences::Save();
    for (void (*hook)() : LanguageHooks()) hook();
    MgrState* state = g_state.Peek();
    if (!state) return;
    // The names are collected first because ReleaseLanguage erases from the map, which would
    // invalidate the iterator of a loop over it.
    std::vector<std::string> others;
    for (const auto& [name, table] : state->m_LocaleTables)
        if (name != code) others.push_back(name);
    for (const std::string& name : others) ReleaseLanguage(name);
}

void LocalizationMgr::AddLanguageChangedHook(void (*hook)()) {
    auto& hooks = LanguageHooks();
    if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

const std::string& LocalizationMgr::GetSystemLanguage(int value) {
    // By the host's language numbers 0 (Afrikaans) to 41 (Chinese, traditional).
    static const std::array<std::string_view, 42> codes{
        "en", "ar", "en", "en", "en", "en", "cn", "en", "en", "en", "en", "en", "en", "en",
        "fr", "de", "en", "en", "en", "en", "id", "it", "jp", "kr", "en", "en", "en", "pl",
        "po", "en", "ru", "en", "en", "en", "sp", "en", "th", "tr", "en", "vi", "cn", "zh"};
    // Numbers outside the table fall back to "en": 22 gives "jp", while -1 and 42 give "en".
    return ValidateLanguage(value >= 0 && value < static_cast<int>(codes.size()) ? codes[static_cast<std::size_t>(value)]
                                                                               : "en");
}

const std::string& LocalizationMgr::SystemLanguage() {
    return GetSystemLanguage(static_cast<int>(Host::Language::System()));
}

// Follows LanguageID, which is set separately from the current language; SetLocalizationLanguage
// does not change it. The initial 0 gives "EN".
std::string LocalizationMgr::Language() {
    const int id = LanguageID();
    if (id < 0 || id >= static_cast<int>(LanguageCount)) return std::string();
    return Host::TextUtil::ToUpperInvariant(Languages()[static_cast<std::size_t>(id)]);
}

int LocalizationMgr::LanguageID() {
    const MgrState* state = g_state.Peek();
    return state ? state->LanguageID : 0;
}

void LocalizationMgr::SetLanguageID(int id) {
    if (MgrState* state = g_state.Get()) state->LanguageID = id;
}

bool LocalizationMgr::ShowLocaleKey() {
    const MgrState* state = g_state.Peek();
    return state && state->ShowLocaleKey;
}

void LocalizationMgr::SetShowLocaleKey(bool show) {
    if (MgrState* state = g_state.Get()) state->ShowLocaleKey = show;
}

void LocalizationMgr::ReleaseLanguage(std::string_view language) {
    MgrState* state = g_state.Peek();
    if (!state) return;
    const auto it = state->m_LocaleTables.find(language.empty() ? std::string_view(CurrentLanguage()) : language);
    if (it == state->m_LocaleTables.end()) return;
    // Taking the table out of the map keeps it alive until the function returns, so the remembered
    // pointer is compared and cleared before the table is destroyed.
    std::unique_ptr<ILocalizationTable> gone = std::move(it->second);
    state->m_LocaleTables.erase(it);
    if (gone.get() == state->m_TextTable) state->m_TextTable = nullptr;
}

std::string LocalizationMgr::GetLanguageFileName(std::string_view language) {
    const MgrState* state = g_state.Peek();
    return FileIn(state ? std::string_view(state->m_AssetPath) : DefaultAssetPath, language);
}

// The returned pointer is owned by the map and ends with ReleaseLanguage or a language switch.
ILocalizationTable* LocalizationMgr::GetLanguageTable(std::string_view language) {
    MgrState* state = g_state.Get();
    if (!state) return nullptr;
    const std::string code(language.empty() ? std::string_view(CurrentLanguage()) : language);
    if (const auto it = state->m_LocaleTables.find(code); it != state->m_LocaleTables.end()) return it->second.get();
    std::unique_ptr<ILocalizationTable> table = LoadLanguage(code);
    // Returning before the map is touched leaves no empty entry behind, so the next call tries the
    // file again.
    if (!table) return nullptr;
    // Loading may have joined a split that loaded this language already.
    auto& slot = state->m_LocaleTables[code];
    // If a nested load has filled the slot, that table stays, because pointers to it may already
    // be in use, and the one just loaded is dropped.
    if (!slot) slot = std::move(table);
    return slot.get();
}

std::unique_ptr<ILocalizationTable> LocalizationMgr::LoadLanguage(std::unique_ptr<Misc::TextAssetExStream> stream) {
    if (!stream) return nullptr;
    return BinaryLocalizationTable::Load(std::move(stream));
}

// Split files are considered only for remote bundles; with any other load type the main file is
// the whole table. A missing setting or an unknown split still leaves the main table usable.
std::unique_ptr<ILocalizationTable> LocalizationMgr::LoadLanguage(std::string_view language) {
    std::unique_ptr<ILocalizationTable> table = LoadLanguage(ResourceMgr::LoadTextUnmanagedStream(GetLanguageFileName(language)));
    if (!table || ResourceMgr::LoadType() != ResourceManagement::AssetType::RemoteBundle) return table;
    const std::shared_ptr<LocalizationSetting> setting = LocalizationSetting::Get();
    if (!setting) return table;
    for (const LocalizationSplit& split : setting->splits) {
        const std::string filePath = FileIn(split.outputFolder, language);
        if (ResourceMgr::Exists(filePath, true)) {
            // The table is passed directly because it is not in m_LocaleTables yet. With null,
            // AddLanguage would go to GetLanguageTable, miss, and start loading this language
            // again.
            AddLanguage(language, filePath, table.get());
            continue;
        }
        const std::vector<std::string> groups = ResourceManagement::BundleManager::GetBundleGroups(filePath);
        if (groups.empty()) {
            Tagged("Bundle groups for '" + filePath + "' not found", true);
            continue;
        }
        Tagged("Add split localization file: " + filePath);
        // The callback runs after this function has returned, so it holds its own copies of the
        // language, path and groups.
        ResourceManagement::StreamingManager::OnGroupRetrieveCompleted().Add(
            &g_state, [language = std::string(language), filePath, groups](const std::string& group) {
                // The event reports every completed group; only those that carry this split file
                // matter here.
                if (std::find(groups.begin(), groups.end(), group) == groups.end()) return;
                Tagged("Load split localization file: " + filePath + ", StreamingGroup = " + group);
                // Null makes AddLanguage look the table up at that moment, since the one loaded
                // here may have been released or replaced. If the language is not loaded, this
                // loads it.
                AddLanguage(language, filePath, nullptr);
            });
    }
    return table;
}

// The part is named by its path, so joining the same split file twice replaces the earlier part
// instead of adding a second one. A split that cannot be read leaves the table as it was.
void LocalizationMgr::AddLanguage(std::string_view language, const std::string& path, ILocalizationTable* table) {
    if (!table) table = GetLanguageTable(language);
    if (!table) return;
    if (std::unique_ptr<ILocalizationTable> part = LoadLanguage(ResourceMgr::LoadTextUnmanagedStream(path)))
        table->AddLocalization(path, std::move(part));
}

std::string LocalizationMgr::Get(std::string_view key) {
    if (key.empty()) return std::string();
    MgrState* state = g_state.Get();
    if (!state) return std::string(key);
    const std::size_t language = m_CurrentLanguage.load(std::memory_order_relaxed);
    // The remembered table serves only the language it was found for, so a switch is noticed here
    // by the index. While a table cannot be loaded the pointer stays null and each call tries
    // again.
    if (!state->m_TextTable || state->m_TextLanguage != language) {
        state->m_TextTable = GetLanguageTable(Languages()[language]);
        state->m_TextLanguage = language;
    }
    ILocalizationTable* table = state->m_TextTable;
    std::string text;
    try {
        // A stored empty text counts as missing here and gives the key, although HasKey reports it
        // as present. With ShowLocaleKey set the table is still searched, but the answer is the
        // key either way.
        if (table && table->TryGetValue(key, text) && !text.empty()) return state->ShowLocaleKey ? std::string(key) : text;
    } catch (const std::exception& e) {
        // A damaged record: this key shows as itself, every other text stays readable.
        D::Error("[LocalizationMgr] Failed to read the text of " + std::string(key) + ": " + e.what());
    }
    return std::string(key);
}

std::string LocalizationMgr::FormatWith(std::string_view key, std::span<const Host::FormatArg> args, FormatKind kind) {
    if (key.empty()) return std::string();
    // A missing text comes back as the key and is then formatted like any text; a key without
    // braces passes through unchanged.
    const std::string text = Get(key);
    try {
        std::string out;
        Host::AppendFormat(out, *Host::Culture::Current(), text, args);
        return out;
    } catch (const Host::FormatError& e) {
        // Writes an argument for the log in the invariant culture, so the line reads the same
        // under every player culture. The index must lie within args: One supplies a single
        // argument and Two supplies two.
        const auto arg = [&](std::size_t i) {
            std::string s;
            args[i].Write(s, {}, Host::Culture::Invariant());
            return s;
        };
        const std::string_view message(e.what());
        switch (kind) {
            case FormatKind::One:
                D::Error("Locale format failed, key: {0}, arg: {1}, message: {2}", key, arg(0), message);
                break;
            case FormatKind::Two:
                D::Error("Locale format failed, key: {0}, arg0: {1}, arg1: {2}, message: {3}", key, arg(0), arg(1),
                         message);
                break;
            case FormatKind::List:
                D::Error("Locale format failed, key: {0}, args length: {1}, message: {2}", key, args.size(), message);
                break;
            case FormatKind::Strings:
                D::Error("Failed format. key:{0}, args.Length = {1}. {2}", key, args.size(), message);
                break;
        }
        // Whatever was formatted before the error is discarded with the local buffer, so callers
        // never see half a text.
        return std::string(key);
    }
}

std::string LocalizationMgr::Format(std::string_view key, std::span<const Host::Any> args) {
    std::vector<Host::FormatArg> list;
    list.reserve(args.size());
    for (const Host::Any& a : args) list.push_back(Host::FormatDetail::MakeArg(a));
    return FormatWith(key, list, FormatKind::List);
}

std::string LocalizationMgr::FormatWithStringArray(std::string_view key, std::span<const std::string> args) {
    std::vector<Host::FormatArg> list;
    list.reserve(args.size());
    for (const std::string& a : args) list.push_back(Host::FormatDetail::MakeArg(a));
    return FormatWith(key, list, FormatKind::Strings);
}

std::string LocalizationMgr::GetText(std::string_view key, int /*language*/) { return Parse(key, {}); }

std::string LocalizationMgr::Parse(std::string_view src, std::string_view /*language*/) {
    // The key is looked up with its prefix included, and the prefix is case-sensitive: "lc_ok"
    // goes to the composite parser instead.
    if (src.starts_with(LocalKeyPrefix)) return Get(src);
    return LocalizationParse::Parse(src);
}

// Index 0 means the current language, not "en", as does any index outside the list; 3 asks the
// "de" table. The call may load that table, which then stays loaded until it is released.
bool LocalizationMgr::HasKey(std::string_view key, int languageIndex) {
    const std::string& code = languageIndex >= 1 && languageIndex < static_cast<int>(LanguageCount)
                                  ? Languages()[static_cast<std::size_t>(languageIndex)]
                                  : CurrentLanguage();
    return HasKeyByStrIndex(key, code);
}

bool LocalizationMgr::HasKeyByStrIndex(std::string_view key, std::string_view language) {
    ILocalizationTable* table = GetLanguageTable(language);
    if (!table) return false;
    std::string text;
    try {
        // Found means stored, even with an empty text. A record that cannot be read is logged and
        // reported as absent.
        return table->TryGetValue(key, text);
    } catch (const std::exception& e) {
        D::Error("[LocalizationMgr] Failed to read the text of " + std::string(key) + ": " + e.what());
        return false;
    }
}

bool LocalizationMgr::IsArabic() { return CurrentLanguage() == AR; }

namespace {
// The right-to-left layer lies below this manager and asks it for the language through this source,
// and loads its fonts through resource management.
[[maybe_unused]] const bool kRtlSourceSet =
    (RTLSupport::SetActiveSource(&LocalizationMgr::IsArabic),
     RTLSupport::SetFontLoader([](const std::string& path) { return ResourceMgr::LoadResource<Host::Font>(path); }),
     true);
}  // namespace

// The tags are added only while the language is Arabic: "12" becomes "<ltr>12</ltr>" there and
// stays "12" elsewhere. An empty string never gets tags.
std::string LocalizationMgr::LTR(std::string_view str) {
    if (IsArabic() && !str.empty()) return "<ltr>" + std::string(str) + "</ltr>";
    return std::string(str);
}

// The views point at string literals, so they stay valid after the call. Outside Arabic both
// markers are empty and can be joined to a text without effect.
std::string_view LocalizationMgr::Cut() { return IsArabic() ? "<cut/>" : ""; }
std::string_view LocalizationMgr::Clip() { return IsArabic() ? "<clip/>" : ""; }

std::string LocalizationMgr::Fix(std::string_view src) {
    return RTLSupport::Fix(src, false, true, true, true);
}

}  // namespace Qor::Localization
