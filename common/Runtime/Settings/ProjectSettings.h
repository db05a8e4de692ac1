// Qor::Settings::ProjectSettings: how modules read their settings: Get<T>() gives the one loaded
// instance of settings type T, or none while its asset is missing. Main thread.
#pragma once

#include <memory>
#include <type_traits>

#include "common/Runtime/Settings/QorProjectSetting.h"

namespace Qor::Settings {

class ProjectSettings {
public:
    template <typename T>
    requires std::is_base_of_v<QorProjectSetting<T>, T>
    static const std::shared_ptr<T>& Get() { return T::Instance(); }
};

}  // namespace Qor::Settings
