// Vyn::ZuIso639: the host's system language to its two-letter code, the table the locale's
// language code is read from. Constant data; any thread.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "host/device/SystemLanguage.h"

namespace Vyn {

class ZuIso639 {
public:
    // All 42 entries (Serbo-Croatian is "sh"; the three Chinese values are "zh").
    static const std::unordered_map<Host::SystemLanguage, std::string>& MapLanuage();
    // The language's code; none for a language outside the table.
    static std::optional<std::string> Code(Host::SystemLanguage language);
};

}  // namespace Vyn
