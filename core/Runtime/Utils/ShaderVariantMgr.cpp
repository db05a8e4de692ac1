#include "core/Runtime/Utils/ShaderVariantMgr.h"

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "common/Runtime/Settings/ProjectSettings.h"
#include "core/Runtime/Utils/ShaderVariantWarmUpConfig.h"
#include "host/base/Clock.h"
#include "host/base/Format.h"
#include "host/loop/EngineLocal.h"
#include "host/render/ShaderVariantCollection.h"
#include "resources/Runtime/ResourceMgr.h"

namespace Qor::ResourceManagement {

namespace {
// The key of the manager's subscriptions.
const char kOwner = 0;

// What one host warmed up.
struct WarmUpRun {
    explicit WarmUpRun(Host::EngineContext&) {}
    std::unordered_set<std::string> WarmedUp;
    std::unordered_set<std::string> MultiQuality;
    bool m_Initialized = false;
};
Host::EngineLocal<WarmUpRun> g_run;
}  // namespace

void ShaderVariantMgr::WarmUp(std::string_view groupName) {
    if (!g_run.Get()) return;
    Prepare();
    if (!IsWarmedUp(groupName)) WarmUpInternal(groupName, GameQuality::Quality());
}

void ShaderVariantMgr::Prepare() {
    WarmUpRun* run = g_run.Get();
    if (!run || run->m_Initialized) return;
    run->WarmedUp.clear();
    run->MultiQuality.clear();
    GameQuality::QualityChanged().RemoveAll(&kOwner);
    GameQuality::QualityChanged().Add(&kOwner, &ShaderVariantMgr::OnQualityChanged);
    run->m_Initialized = true;
}

bool ShaderVariantMgr::Initialized() {
    const WarmUpRun* run = g_run.Peek();
    return run && run->m_Initialized;
}

bool ShaderVariantMgr::IsWarmedUp(std::string_view groupName) {
    const WarmUpRun* run = g_run.Peek();
    return run && run->WarmedUp.count(std::string(groupName)) != 0;
}

bool ShaderVariantMgr::IsMultiQuality(std::string_view groupName) {
    const WarmUpRun* run = g_run.Peek();
    return run && run->MultiQuality.count(std::string(groupName)) != 0;
}

void ShaderVariantMgr::AddWarmedUp(std::string_view groupName) {
    if (WarmUpRun* run = g_run.Get()) run->WarmedUp.emplace(groupName);
}

void ShaderVariantMgr::RemoveWarmedUp(std::string_view groupName) {
    if (WarmUpRun* run = g_run.Peek()) run->WarmedUp.erase(std::string(groupName));
}

void ShaderVariantMgr::MarkMultiQualityGroup(const ShaderVariantGroup& group) {
    WarmUpRun* run = g_run.Get();
    const auto& variants = group.ShaderVariants;
    if (!run || variants.size() < 2 || IsMultiQuality(group.GroupName)) return;
    for (const ShaderVariant& variant : variants) {
        if (variant.Quality != variants.front().Quality) {
            run->MultiQuality.insert(group.GroupName);
            return;
        }
    }
}

void ShaderVariantMgr::OnQualityChanged(GameQuality::RenderQuality /*from*/, GameQuality::RenderQuality /*to*/) {
    WarmUpRun* run = g_run.Peek();
    if (!run) return;
    std::erase_if(run->WarmedUp, [run](const std::string& name) { return run->MultiQuality.count(name) != 0; });
}

void ShaderVariantMgr::WarmUpInternal(std::string_view groupName, GameQuality::RenderQuality quality) {
    // Held for the loop: the group below lives in it.
    const std::shared_ptr<ShaderVariantWarmUpConfig> config =
        Settings::ProjectSettings::Get<ShaderVariantWarmUpConfig>();
    if (!Host::IsAlive(config.get()) || !config->enable) return;
    const ShaderVariantGroup* group = nullptr;
    for (const ShaderVariantGroup& candidate : config->Groups) {
        if (candidate.GroupName == groupName) {
            group = &candidate;
            break;
        }
    }
    if (!group || group->ShaderVariants.empty()) return;

    for (const ShaderVariant& variant : group->ShaderVariants) {
        if (variant.Quality > quality) continue;
        const std::int64_t started = Host::Clock::MonotonicMilliseconds();
        const std::string& path = variant.Variant.assetPath;
        auto collection = ResourceMgr::LoadResource<Host::ShaderVariantCollection>(path);
        if (!Host::IsAlive(collection.get())) continue;
        collection->WarmUp();
        if (D* d = D::I()) {
            const std::int64_t ms = Host::Clock::MonotonicMilliseconds() - started;
            DExtensions::Log(*d, Host::Format("Warm up {0} takes {1} ms.", path, ms), "WarmUpInternal");
        }
    }
    MarkMultiQualityGroup(*group);
    AddWarmedUp(group->GroupName);
}

}  // namespace Qor::ResourceManagement
