/*
 * Turns a settings type's declared path into an asset path and loads the asset stored there. A
 * load tries the running host's path cache first, then the installed loader, and for project
 * settings the built-in resources last. Live results go into the cache, and unloading takes them
 * out before the asset is destroyed. The cache and the loader share one per-host state, so both
 * are absent when no host runs.
 */
#include "common/Runtime/Settings/SerializedUtils.h"

#include <algorithm>

#include "host/assets/Resources.h"
#include "host/loop/Application.h"
#include "host/loop/EngineLocal.h"
#include "host/object/World.h"

namespace Qor::Settings {

namespace {
// The running host's path cache: asset path -> loaded asset, in load order; only live results are
// added. And the loader the resource system installed on this host.
struct Cache {
    explicit Cache(Host::EngineContext& /*engine*/) {}
    std::vector<std::pair<std::string, std::shared_ptr<Host::DataAsset>>> m_SerializedObjects;
    SerializedUtils::Loader m_SerializedLoader;
};
Host::EngineLocal<Cache> g_cache;

// "Assets/Qor Settings/Resources/LogFileSettings.asset" -> "LogFileSettings": the built-in
// resources hold project settings under the bare type name.
std::string FileNameWithoutExtension(const std::string& path) {
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}
}  // namespace

// The search resumes after each match in the original text, so inserted text is never scanned
// again. For "ProjectSettings/Qor Settings/Resources" the match at 0 appends "Assets", start
// becomes 15, and the tail completes "Assets/Qor Settings/Resources".
std::optional<std::string> SerializedUtils::GetRuntimeSerializedPath(const std::optional<std::string>& path) {
    if (!path) return std::nullopt;
    static constexpr std::string_view from = "ProjectSettings", to = "Assets";
    std::string result;
    std::size_t start = 0;
    for (auto at = path->find(from); at != std::string::npos; at = path->find(from, start)) {
        result.append(*path, start, at - start).append(to);
        start = at + from.size();
    }
    return result.append(*path, start);
}

std::string SerializedUtils::PathOf(const SerializedPathAttribute* attribute, const std::string& shortName) {
    if (!attribute) {
        Host::Log::Error("请使用SerializedPathAttribute为类型'" + shortName + "'指定存档路径!");
        return "";
    }
    // A plain path is used as declared; a project setting's path is a folder, so the type name and
    // ".asset" are added to its converted form.
    if (!attribute->SerializedAsProjectSettings()) return attribute->Path().value_or("");
    return GetRuntimeSerializedPath(attribute->Path()).value_or("") + "/" + shortName + ".asset";
}

const SerializedUtils::Loader& SerializedUtils::SerializedLoader() {
    // Gives the returned reference something to bind to when there is no cache.
    static const Loader none;
    const Cache* cache = g_cache.Peek();
    return cache ? cache->m_SerializedLoader : none;
}

void SerializedUtils::SetSerializedLoader(Loader loader) {
    if (Cache* cache = g_cache.Get()) cache->m_SerializedLoader = std::move(loader);
}

bool SerializedUtils::HostRuns() {
    return g_cache.Get() != nullptr;
}

std::shared_ptr<Host::DataAsset> SerializedUtils::LoadSerializedFile(const std::string& path, bool isProjectSetting) {
    Cache* cache = g_cache.Get();
    if (!cache) return nullptr;
    auto& objects = cache->m_SerializedObjects;
    auto cached = std::find_if(objects.begin(), objects.end(), [&](const auto& entry) { return entry.first == path; });
    if (cached != objects.end()) {
        if (Host::IsAlive(cached->second.get())) return cached->second;
        // A dead entry has to go before the reload: left in front of the new one, it would be
        // found first and make every later load miss.
        objects.erase(cached);
    }

    std::shared_ptr<Host::DataAsset> result;
    const Loader& loader = cache->m_SerializedLoader;
    // Project settings work without a loader, since an empty loader or a dead result falls through
    // to the built-in resources. Other assets have no such fallback.
    if (isProjectSetting) {
        if (loader) result = loader(path);
        if (!Host::IsAlive(result.get()))
            result = Host::Resources::Load<Host::DataAsset>(FileNameWithoutExtension(path));
    } else if (!loader) {
        Host::Log::Error("Qor.Settings.SerializedUtils.SerializedLoader == NULL, load serialized file failed: " + path);
    } else {
        result = loader(path);
    }

    // Failures are not cached, so the same path is tried again on the next load, for instance once
    // a loader has been installed.
    if (Host::IsAlive(result.get())) objects.emplace_back(path, result);
    return result;
}

void SerializedUtils::Unload(Host::DataAsset* asset) {
    Cache* cache = g_cache.Peek();
    if (!cache || !Host::IsAlive(asset)) return;
    // Dropped before the destroy: a deferred destroy leaves the asset live until the frame ends, and
    // a reload in between must not be answered with it.
    std::erase_if(cache->m_SerializedObjects, [&](const auto& entry) { return entry.second.get() == asset; });
    Host::Resources::UnloadAsset(asset);
    Host::World* world = Host::World::Current();
    if (!world) return;
    if (Host::Application::IsPlaying())
        world->Destroy(asset);
    else
        world->DestroyImmediate(asset);
}

void SerializedUtils::UnloadAll() {
    Cache* cache = g_cache.Peek();
    if (!cache) return;
    // Unload erases from the member list, so the walk runs over a moved-out copy. That copy also
    // keeps each asset's shared pointer held while Unload works on the raw one.
    auto cached = std::move(cache->m_SerializedObjects);
    cache->m_SerializedObjects.clear();
    for (auto& [path, asset] : cached) Unload(asset.get());
}

}  // namespace Qor::Settings
