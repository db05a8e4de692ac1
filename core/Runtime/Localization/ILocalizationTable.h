// Qor::Localization::ILocalizationTable: a key-to-text table of one language, with named patch
// parts searched before its own texts. Owned by the localization manager. Main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Qor::Localization {

class ILocalizationTable {
public:
    virtual ~ILocalizationTable() = default;
    // The text of `key` into `value` (the empty text when not found); a stored empty text is found.
    virtual bool TryGetValue(std::string_view key, std::string& value) = 0;
    // Adds `part` under `name`, replacing (and dropping) a part of that name in its place.
    virtual void AddLocalization(const std::string& name, std::unique_ptr<ILocalizationTable> part) = 0;
};

}  // namespace Qor::Localization
