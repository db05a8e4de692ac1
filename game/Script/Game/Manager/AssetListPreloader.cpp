/*
 * Makes one short-lived instance of each listed template so that its first real use comes later
 * than its first instantiation. Start hands the routine from PreloadAllAssets to this behaviour,
 * and the routine works through the list one template per frame.
 */
#include "game/Script/Game/Manager/AssetListPreloader.h"

#include <string>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/ManagerPatchNumbers.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/reflect/TypeRegistration.h"
#include "host/scene/Instantiate.h"

namespace {
// A namespace-scope object, so the type is registered during static initialisation. The field's
// name is a string of its own: renaming the member does not rename it.
const Host::TypeRegistration kAssetListPreloader =
    Host::RegisterType<AssetListPreloader>("AssetListPreloader")
        .Base<Host::Behaviour>()
        .Field("prefabsToPreload", &AssetListPreloader::prefabsToPreload);
}  // namespace

void AssetListPreloader::Start() {
    Host::Routine routine = PreloadAllAssets();
    StartCoroutine(std::move(routine));
}

// Not a coroutine itself: it consults the patch at the call, then returns the routine of
// PreloadRoutine.
Host::Routine AssetListPreloader::PreloadAllAssets() {
    BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::AssetListPreloader_PreloadAllAssets, Host::Routine);
    return PreloadRoutine();
}

Host::Routine AssetListPreloader::PreloadRoutine() {
    Qor::D::Log("Starting asset pre-warming process for " + std::to_string(prefabsToPreload.size()) + " objects.");
    // A copy, because the loop is suspended between frames and a change to the public list would
    // invalidate its iterators. It also keeps the templates alive to the end.
    const std::vector<std::shared_ptr<Host::Template>> list = prefabsToPreload;
    for (const std::shared_ptr<Host::Template>& prefab : list) {
        // A null or dead entry is skipped before any yield, so it costs no frame.
        if (!Host::IsAlive(prefab.get())) {
            Qor::D::Warning("Found a null item in the preload list. Skipping.");
            continue;
        }
        Host::InstantiateOptions options;
        options.position = Host::Vector3(10000, 10000, 10000);
        options.rotation = Host::Quaternion::identity();
        Host::Ref<Host::GameObject> instance = Host::Instantiate(*prefab, options);
        co_yield nullptr;
        // The instance may have been destroyed during the yielded frame, so the handle is read
        // again before use.
        if (Host::GameObject* made = instance.Get()) made->world().Destroy(made);
        Qor::D::Log("Pre-warmed: " + prefab->name());
    }
    Qor::D::Log("Asset pre-warming process complete!");
}
