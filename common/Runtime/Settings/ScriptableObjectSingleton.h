// Qor::Settings::ScriptableObjectSingleton<T>: the base of data assets that exist once per type;
// the instance is loaded on first access and again whenever it has been destroyed. Main thread.
#pragma once

#include <memory>
#include <string>

#include "common/Runtime/Settings/SerializedUtils.h"
#include "host/assets/DataAsset.h"

namespace Qor::Settings {

template <typename T>
class ScriptableObjectSingleton : public Host::DataAsset {
public:
    // The loaded instance; none (with an error line) while its asset cannot be found. After the
    // first load this costs one liveness test.
    static const std::shared_ptr<T>& Instance() {
        if (!Host::IsAlive(s_Instance.get())) s_Instance = LoadOrCreate();
        return s_Instance;
    }

    // Unloads the current instance and loads its asset again.
    static const std::shared_ptr<T>& Reload() {
        SerializedUtils::Unload(s_Instance.get());
        s_Instance = SerializedUtils::LoadSerializedFile<T>();
        return s_Instance;
    }

protected:
    static const std::string& GetSerializedPath() {
        if (m_SerializedPath.empty()) m_SerializedPath = SerializedUtils::GetSerializedPath<T>();
        return m_SerializedPath;
    }

private:
    // Never creates an asset: a missing one stays none.
    static std::shared_ptr<T> LoadOrCreate() { return SerializedUtils::LoadSerializedFile<T>(); }

    static inline std::shared_ptr<T> s_Instance;
    static inline std::string m_SerializedPath;
};

}  // namespace Qor::Settings
