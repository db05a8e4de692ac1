// Qor::Settings::QorProjectSetting<T>: the base of every project settings type, packaged once per
// type at "Assets/Qor Settings/Resources/<TypeName>.asset" and in the built-in resources under the
// bare type name. Main thread.
#pragma once

#include "common/Runtime/Settings/ScriptableObjectSingleton.h"
#include "common/Runtime/Settings/SerializedPathAttribute.h"

namespace Qor::Settings {

template <typename T>
class QorProjectSetting : public ScriptableObjectSingleton<T> {
public:
    static const SerializedPathAttribute& SerializedPath() {
        static const SerializedPathAttribute attribute("ProjectSettings/Qor Settings/Resources", true);
        return attribute;
    }
};

}  // namespace Qor::Settings
