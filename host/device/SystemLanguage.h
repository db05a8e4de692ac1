// Host::SystemLanguage: the language the device's user has chosen, as the host names it, and the
// setting that holds it (the platform, or a test, changes it at any time; English by default).
// Unknown is the host's value for a language it does not recognise. Any thread.
#pragma once

#include <atomic>

#include "host/base/EnumNames.h"

namespace Host {

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown
};
HOST_ENUM_NAMES(SystemLanguage, Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish,
                Dutch, English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
                Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian,
                Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
                ChineseSimplified, ChineseTraditional, Hindi, Unknown);

class Language {
public:
    static SystemLanguage System() { return Slot().load(); }
    static void SetSystem(SystemLanguage value) { Slot().store(value); }

private:
    static std::atomic<SystemLanguage>& Slot() {
        static std::atomic<SystemLanguage> value{SystemLanguage::English};
        return value;
    }
};

}  // namespace Host
