// Qor::Settings::SerializedPathAttribute: where a data asset type is stored, declared on the type
// as `static const SerializedPathAttribute& SerializedPath()` (derived types inherit their base's).
// Any thread; the value never changes.
#pragma once

#include <concepts>
#include <optional>
#include <string>

namespace Qor::Settings {

template <typename T>
class QorProjectSetting;
class SerializedUtils;

class SerializedPathAttribute {
public:
    // A plain asset path, loaded only through the installed loader.
    explicit SerializedPathAttribute(std::optional<std::string> path)
        : SerializedPathAttribute(std::move(path), false) {}

    // The asset path, or for project settings the editing-time folder; backslashes read as slashes.
    const std::optional<std::string>& Path() const { return m_Path; }

private:
    template <typename T>
    friend class QorProjectSetting;
    friend class SerializedUtils;

    SerializedPathAttribute(std::optional<std::string> path, bool serializedAsProjectSettings)
        : m_Path(std::move(path)), m_SerializedAsProjectSettings(serializedAsProjectSettings) {
        if (m_Path)
            for (char& c : *m_Path)
                if (c == '\\') c = '/';
    }
    bool SerializedAsProjectSettings() const { return m_SerializedAsProjectSettings; }

    std::optional<std::string> m_Path;
    bool m_SerializedAsProjectSettings;
};

// True when T (or a base of it) declares its stored path.
template <typename T>
concept HasSerializedPath = requires {
    { T::SerializedPath() } -> std::convertible_to<const SerializedPathAttribute&>;
};

}  // namespace Qor::Settings
