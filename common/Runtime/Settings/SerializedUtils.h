// Qor::Settings::SerializedUtils: finds the one stored asset of a data asset type from the type
// alone, through the running host's path cache, the loader the resource system installs and the
// built-in resources. Main thread; errors go to the engine log directly.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/Runtime/Settings/SerializedPathAttribute.h"
#include "host/assets/DataAsset.h"
#include "host/base/Log.h"
#include "host/base/TypeName.h"

namespace Qor::Settings {

template <typename T>
class ScriptableObjectSingleton;

class SerializedUtils {
public:
    // Asset path -> the asset, or none when the resource system holds nothing there.
    using Loader = std::function<std::shared_ptr<Host::DataAsset>(const std::string& path)>;

    // Installed by the resource system when it starts on a host; read on every load that misses the
    // cache. The running host's: it goes when the host quits (empty, and setting it does nothing,
    // while no host runs).
    static const Loader& SerializedLoader();
    static void SetSerializedLoader(Loader loader);

    // T's asset, or none when it cannot be found or is of another type (with an error line) or no
    // host runs.
    template <typename T>
    static std::shared_ptr<T> LoadSerializedFile() {
        const std::string path = GetSerializedPath<T>();
        auto asset = std::dynamic_pointer_cast<T>(LoadSerializedFile(path, IsSerializedAsProjectSetting<T>()));
        if (!Host::IsAlive(asset.get())) {
            if (HostRuns()) Host::Log::Error("Load serialized file failed: " + path);
            return nullptr;
        }
        return asset;
    }

    // The asset path of T; "" (with an error line) when T declares none.
    template <typename T>
    static std::string GetSerializedPath() {
        if constexpr (HasSerializedPath<T>)
            return PathOf(&T::SerializedPath(), ShortName<T>());
        else
            return PathOf(nullptr, ShortName<T>());
    }
    template <typename T>
    static std::string GetRuntimeSerializedPath() {
        return GetSerializedPath<T>();
    }
    // `path` with every "ProjectSettings" replaced by "Assets"; none stays none.
    static std::optional<std::string> GetRuntimeSerializedPath(const std::optional<std::string>& path);

    template <typename T>
    static bool IsSerializedAsProjectSetting() {
        if constexpr (HasSerializedPath<T>)
            return T::SerializedPath().SerializedAsProjectSettings();
        else
            return false;
    }

    // Unloads and destroys one loaded asset (deferred while the app plays, at once in tool mode),
    // and forgets it in the path cache so that the next load cannot answer with it. With no host
    // running (or while it shuts down) these do nothing.
    static void Unload(Host::DataAsset* asset);
    // Unloads every cached asset and empties the cache.
    static void UnloadAll();

private:
    template <typename T>
    friend class ScriptableObjectSingleton;

    // The untyped load through the cache and the loaders; none when no host runs.
    static std::shared_ptr<Host::DataAsset> LoadSerializedFile(const std::string& path, bool isProjectSetting);
    static std::string PathOf(const SerializedPathAttribute* attribute, const std::string& shortName);
    // Whether a host runs (and is not shutting down), so that loads are answered.
    static bool HostRuns();

    template <typename T>
    static std::string ShortName() {
        return Host::ShortTypeNameOf<T>();
    }
};

}  // namespace Qor::Settings
