/*
 * Implements independent UI helpers that share no state with each other: an object lookup by path,
 * a camera shake, a sorting order sync and select colours. The shake is one named coroutine whose
 * offsets and running flag are static, so a second one is refused while it runs. The sorting
 * component finds its canvases in Start, and its Update then applies the order for a limited
 * number of frames.
 */
#include "core/Runtime/UI/UiUtilities.h"

#include <cmath>

#include "common/Runtime/Utils/CoroutineMgr.h"
#include "core/Runtime/Common/CommonScene.h"
#include "core/Runtime/UI/EventTriggerListener.h"
#include "core/Runtime/UI/UIHelper.h"
#include "host/effects/Random.h"
#include "host/loop/Time.h"
#include "host/render/Camera.h"
#include "host/render/Renderer.h"
#include "host/routine/Routine.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "host/ui/GraphicRaycaster.h"

namespace Qor::UI {

Host::GameObject* UIHelper::GetChildByPath(Host::GameObject* root, std::string_view path, bool fuzzy) {
    if (!root) return nullptr;
    Host::Transform* t = Common::FindChildByPath(root->transform(), path, fuzzy);
    return t ? t->gameObject() : nullptr;
}

}  // namespace Qor::UI

namespace QorCore::Script::UI {

bool CameraShakeHelper::m_IsShakingScreen = false;
Host::Vector3 CameraShakeHelper::m_CurrentOffset;
Host::Vector3 CameraShakeHelper::m_TargetOffset;

Host::Vector3 CameraShakeHelper::GetOffset(float range) {
    // The factor is pi / 180, turning degrees into radians. The offset's length equals `range` and
    // only its direction is random: 90 degrees with range 2 gives about (2, 0, 0).
    const float angle = static_cast<float>(Host::Random::Range(0, 360)) * 0.017453292f;
    return {std::sin(angle) * range, 0.0f, std::cos(angle) * range};
}

// A friend of CameraShakeHelper, so the coroutine can use its private statics. Shake takes its
// arguments by value because it goes on running after the call that started it has returned.
struct ShakeAccess {
    static Host::Routine Shake(Host::Ref<Host::Camera> camera, float duration, float magnitude, bool restore,
                               std::function<void()> onShakeEnd) {
        using H = CameraShakeHelper;
        H::m_CurrentOffset = {};
        H::m_TargetOffset = H::GetOffset(magnitude);
        const Host::Vector3 saved = camera ? camera->transform()->localPosition() : Host::Vector3{};
        float elapsed = 0.0f;
        for (;;) {
            // Both conditions must hold, so a duration of 0 with a non-zero magnitude still
            // travels to one target. The limit is a squared distance, about 0.00001 units.
            if (elapsed >= duration && (H::m_CurrentOffset - H::m_TargetOffset).SqrMagnitude() < 9.9999994e-11f) {
                if (restore && camera) camera->transform()->SetLocalPosition(saved);
                H::m_IsShakingScreen = false;
                if (onShakeEnd) onShakeEnd();
                co_return;
            }
            Host::Camera* cam = camera.Get();
            if (!cam) {
                // The flag is reset when the camera is gone too, or later shakes would be refused;
                // onShakeEnd is not called on this path.
                H::m_IsShakingScreen = false;
                co_return;
            }
            const Host::Vector3 pos = cam->transform()->localPosition();
            // Moves at 50 units per second: a frame of 0.02 s covers at most 1 unit.
            H::m_CurrentOffset =
                Host::Vector3::MoveTowards(H::m_CurrentOffset, H::m_TargetOffset, Host::Time::DeltaTime() * 50.0f);
            // Once the duration is over the target stays put, which lets the end test above
            // succeed.
            if ((H::m_CurrentOffset - H::m_TargetOffset).SqrMagnitude() < 9.9999994e-11f && elapsed < duration)
                H::m_TargetOffset = H::GetOffset(magnitude);
            cam->transform()->SetLocalPosition(pos + H::m_CurrentOffset);
            elapsed += Host::Time::DeltaTime();
            co_yield nullptr;
        }
    }
};

void CameraShakeHelper::ShakeScreenRandomOffset(Host::Camera* camera, float duration, float magnitude,
                                                bool isNeedRestorePos, std::function<void()> onShakeEnd) {
    if (m_IsShakingScreen) return;
    m_IsShakingScreen = true;
    Host::Routine r = ShakeAccess::Shake(camera, duration, magnitude, isNeedRestorePos, std::move(onShakeEnd));
    Qor::CoroutineMgr::StartCoroutine(std::move(r), "ShakeScreen");
}

// The stopped routine no longer reaches its own reset, so the flag is cleared here. Neither the
// position restore nor onShakeEnd runs.
void CameraShakeHelper::StopShakeScreen() {
    Qor::CoroutineMgr::StopCoroutine("ShakeScreen");
    m_IsShakingScreen = false;
}

}  // namespace QorCore::Script::UI

namespace Script::Utils {

namespace {
Host::Canvas* NearestCanvas(Host::GameObject* from) {
    return from ? from->GetComponentInParent<Host::Canvas>(true) : nullptr;
}
}  // namespace

void SyncCanvasSortLayer::Start() {
    if (isUI) {
        // A parent set beforehand wins over the direct one. The search starts above this object,
        // because a canvas on the object itself would otherwise be found as its own parent.
        if (!parent.Get() && transform()->parent()) parent = transform()->parent()->gameObject();
        mCanvasParent = NearestCanvas(parent.Get());
        mCanvas = gameObject()->GetComponent<Host::Canvas>();
        if (!mCanvas.Get()) {
            auto* c = gameObject()->AddComponent<Host::Canvas>();
            // A nested canvas follows its parent's sorting unless it overrides it, so without this
            // the order set in Apply would not count.
            c->SetOverrideSorting(true);
            mCanvas = c;
        }
        if (!gameObject()->GetComponent<Host::GraphicRaycaster>()) gameObject()->AddComponent<Host::GraphicRaycaster>();
    } else {
        mCanvasParent = NearestCanvas(gameObject());
    }
}

void SyncCanvasSortLayer::Update() {
    // The count stops at 6, after which a change of the parent's order is not followed until
    // SetOffsetOrder resets it.
    if (mUpdateCount > 5) return;
    ++mUpdateCount;
    Apply();
}

void SyncCanvasSortLayer::Apply() {
    const Host::Canvas* parentCanvas = mCanvasParent.Get();
    if (!parentCanvas) return;
    // A parent at order 10 with the default offset 1 gives 11.
    const int order = parentCanvas->sortingOrder() + mOfferOrder;
    if (isUI) {
        if (Host::Canvas* c = mCanvas.Get()) c->SetSortingOrder(order);
        return;
    }
    // Renderers are collected anew on each call, so one added between two applied frames is
    // included.
    for (Host::Renderer* r : gameObject()->GetComponentsInChildren<Host::Renderer>(false)) r->SetSortingOrder(order);
}

void SyncCanvasSortLayer::SetOffsetOrder(int offsetOrder) {
    mOfferOrder = offsetOrder;
    mUpdateCount = 0;
}

}  // namespace Script::Utils

namespace Qor {

void ColorInferer::Start() {
    auto* listener = gameObject()->GetComponent<EventTriggerListener>();
    if (!listener) return;
    // Target and colour are read when the event fires: a destroyed graphic is skipped, and a
    // colour changed after Start is used.
    listener->onSelect().Add(this, [this](Host::GameObject*, Host::BaseEventData&) {
        if (Host::Graphic* g = target.Get()) g->SetColor(onSelectColor);
    });
    listener->onDeselect().Add(this, [this](Host::GameObject*, Host::BaseEventData&) {
        if (Host::Graphic* g = target.Get()) g->SetColor(deSelectColor);
    });
}

}  // namespace Qor
