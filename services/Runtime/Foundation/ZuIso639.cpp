/*
 * Maps system languages to code texts through one table, built at the first call and then only
 * read. Code searches that table and hands back a copy, while MapLanuage exposes the table itself
 * by reference.
 */
#include "services/Runtime/Foundation/ZuIso639.h"

namespace Vyn {

const std::unordered_map<Host::SystemLanguage, std::string>& ZuIso639::MapLanuage() {
    using L = Host::SystemLanguage;
    // Several languages may share a code, so the table can't be turned round: "zh" stands for
    // three keys. A key written twice would keep only one entry, without an error.
    static const std::unordered_map<L, std::string> table = {
        {L::Afrikaans, "af"},
        {L::Arabic, "ar"},
        {L::Basque, "eu"},
        {L::Belarusian, "be"},
        {L::Bulgarian, "bg"},
        {L::Catalan, "ca"},
        {L::Chinese, "zh"},
        {L::Czech, "cs"},
        {L::Danish, "da"},
        {L::Dutch, "nl"},
        {L::English, "en"},
        {L::Estonian, "et"},
        {L::Faroese, "fo"},
        {L::Finnish, "fi"},
        {L::French, "fr"},
        {L::German, "de"},
        {L::Greek, "el"},
        {L::Hebrew, "he"},
        {L::Hungarian, "hu"},
        {L::Icelandic, "is"},
        {L::Indonesian, "id"},
        {L::Italian, "it"},
        {L::Japanese, "ja"},
        {L::Korean, "ko"},
        {L::Latvian, "lv"},
        {L::Lithuanian, "lt"},
        {L::Norwegian, "no"},
        {L::Polish, "pl"},
        {L::Portuguese, "pt"},
        {L::Romanian, "ro"},
        {L::Russian, "ru"},
        {L::SerboCroatian, "sh"},
        {L::Slovak, "sk"},
        {L::Slovenian, "sl"},
        {L::Spanish, "es"},
        {L::Swedish, "sv"},
        {L::Thai, "th"},
        {L::Turkish, "tr"},
        {L::Ukrainian, "uk"},
        {L::Vietnamese, "vi"},
        {L::ChineseSimplified, "zh"},
        {L::ChineseTraditional, "zh"},
    };
    // The reference stays good after the call because the table is static.
    return table;
}

std::optional<std::string> ZuIso639::Code(Host::SystemLanguage language) {
    const auto& table = MapLanuage();
    const auto it = table.find(language);
    // A missing language is an ordinary result, so callers must check the optional before they
    // read it.
    if (it == table.end()) return std::nullopt;
    return it->second;
}

}  // namespace Vyn
