// Qor::Settings::ScriptableObjectSingleton<T>: the base of data assets that exist once per type;
// the running host's instance is loaded on first access and again whenever it has been destroyed
// (none while no host runs). Main thread.
#pragma once

#include <memory>
#include <string>

#include "common/Runtime/Settings/SerializedUtils.h"
#include "host/assets/DataAsset.h"
#include "host/loop/EngineLocal.h"

namespace Qor::Settings {

template <typename T>
class ScriptableObjectSingleton : public Host::DataAsset {
public:
    // The loaded instance; none (with an error line) while its asset cannot be found. After the
    // first load this costs one liveness test.
    static const std::shared_ptr<T>& Instance() {
        State* s = Local().Get();
        if (!s) return None();
        if (!Host::IsAlive(s->instance.get())) s->instance = LoadOrCreate();
        return s->instance;
    }

    // Unloads the current instance and loads its asset again.
    static const std::shared_ptr<T>& Reload() {
        State* s = Local().Get();
        if (!s) return None();
        SerializedUtils::Unload(s->instance.get());
        s->instance = SerializedUtils::LoadSerializedFile<T>();
        return s->instance;
    }

protected:
    static const std::string& GetSerializedPath() {
        if (m_SerializedPath.empty()) m_SerializedPath = SerializedUtils::GetSerializedPath<T>();
        return m_SerializedPath;
    }

private:
    struct State {
        explicit State(Host::EngineContext& /*engine*/) {}
        std::shared_ptr<T> instance;
    };
    static Host::EngineLocal<State>& Local() {
        static Host::EngineLocal<State> local;
        return local;
    }
    static const std::shared_ptr<T>& None() {
        static const std::shared_ptr<T> none;
        return none;
    }

    // Never creates an asset: a missing one stays none.
    static std::shared_ptr<T> LoadOrCreate() { return SerializedUtils::LoadSerializedFile<T>(); }

    // Process-wide: a cached value derived from the type alone, the same for every host.
    static inline std::string m_SerializedPath;
};

}  // namespace Qor::Settings
