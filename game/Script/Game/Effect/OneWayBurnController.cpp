/*
 * Burns a renderer's material away once by writing shader properties through a property block.
 * Awake settles which renderer to use and seeds the noise offset, Start launches the Burn routine,
 * and Burn sends each new amount through Apply. Awake and Apply share one block, so the offset
 * written first stays in it and goes out again with every burn amount.
 */
#include "game/Script/Game/Effect/OneWayBurnController.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Effect/EffectPatchNumbers.h"
#include "host/base/Mathf.h"
#include "host/effects/Random.h"
#include "host/loop/Time.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration OneWayBurnController::reflection_ =
    Host::RegisterType<OneWayBurnController>("OneWayBurnController")
        .Base<Host::Behaviour>()
        .Field("targetRenderer", &OneWayBurnController::targetRenderer)
        .Field("duration", &OneWayBurnController::duration)
        .Field("startDelay", &OneWayBurnController::startDelay);

namespace {
// Slightly past full, so the last fragments go too.
constexpr float kBurnEnd = 1.1f;
}  // namespace

int OneWayBurnController::BurnAmountID() {
    static const int id = Host::ShaderProperties::PropertyToID("_BurnAmount");
    return id;
}

int OneWayBurnController::NoiseOffsetID() {
    static const int id = Host::ShaderProperties::PropertyToID("_NoiseOffset");
    return id;
}

void OneWayBurnController::Awake() {
    if (!targetRenderer.Get()) targetRenderer = GetComponent<Host::Renderer>();
    if (Host::Renderer* r = targetRenderer.Get()) {
        r->GetPropertyBlock(_propBlock);
        _propBlock.SetVector(NoiseOffsetID(),
                             {Host::Random::Range(0.0f, 100.0f), Host::Random::Range(0.0f, 100.0f), 0, 0});
        r->SetPropertyBlock(_propBlock);
    }
}

void OneWayBurnController::Start() {
    BRASK_PATCH_HOOK_VOID(PatchNo::OneWayBurnController_Start);
    if (!targetRenderer.Get()) {
        Qor::D::Error("OneWayBurnController: 未找到 Renderer 组件！");
        return;
    }
    StartCoroutine(Burn());
}

void OneWayBurnController::Apply(float amount) {
    Host::Renderer* r = targetRenderer.Get();
    if (!r) return;
    _propBlock.SetFloat(BurnAmountID(), amount);
    r->SetPropertyBlock(_propBlock);
}

Host::Routine OneWayBurnController::Burn() {
    co_yield Host::WaitForSeconds(startDelay);
    // Time is added before the amount is applied, so the first step already shows progress. With a
    // duration of 5, an elapsed time of 2.5 gives 1.1 * 0.5 = 0.55. A duration of zero or less
    // skips the loop, so the division never sees zero.
    for (float elapsed = 0; elapsed < duration;) {
        elapsed += Host::Time::DeltaTime();
        Apply(kBurnEnd * Host::Mathf::Clamp01(elapsed / duration));
        co_yield nullptr;
    }
    // When the loop was skipped, this is the only write and the object jumps straight to 1.1.
    Apply(kBurnEnd);
}
