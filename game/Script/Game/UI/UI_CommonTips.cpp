/*
 * Runs one view in two modes. Without a target it stays where UIManager put it; SetWorldTarget
 * moves it under a canvas object of its own, places that object and starts a timer. The canvas
 * object is not stored but recognised through the parent's name, and placing, turning and closing
 * all depend on finding it there. OnClose serves both the button and the timer, and picks the way
 * of closing by whether that parent exists.
 */
#include "game/Script/Game/UI/UI_CommonTips.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "host/anim/Animation.h"
#include "host/object/Layers.h"
#include "host/object/World.h"
#include "host/render/Camera.h"
#include "host/routine/Waits.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/GraphicRaycaster.h"
#include "host/ui/RectTransform.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_CommonTips::reflection_ = Host::RegisterType<UI_CommonTips>("UI_CommonTips")
                                                              .Base<Host::Behaviour>()
                                                              .Field("LanguageKey", &UI_CommonTips::LanguageKey)
                                                              .Field("_tipsText", &UI_CommonTips::_tipsText)
                                                              .Method("OnClose", &UI_CommonTips::OnClose);

void UI_CommonTips::SetTips(const std::optional<std::string>& text) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_CommonTips_SetTips, text);
    Host::Animation* animation = GetComponent<Host::Animation>();
    if (!animation) return;
    // Only an absent text falls back to the language key; a text that is given but empty is shown
    // as it is.
    text_ = text ? *text : GameUtil::GetLanguageByKey(LanguageKey).value_or("");
    if (Host::Text* label = _tipsText.Get()) label->SetText(text_);
    animation->Play();
}

void UI_CommonTips::SetWorldTarget(Host::Transform* target, Host::Vector3 offset) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_CommonTips_SetWorldTarget, target, offset);
    _targetTransform = target;
    // The limit applies to the squared length, so offsets shorter than about 0.00001 count as
    // zero. (0, 0, 0) becomes (0, 2, 0), while (0, 0.1, 0) has a squared length of 0.01 and is
    // kept.
    _worldOffset = offset.SqrMagnitude() < 1e-10f ? Host::Vector3(0, DEFAULT_OFFSET_HEIGHT, 0) : offset;
    _hasTarget = target != nullptr;
    if (!target) return;
    // A zero vector means the scale has not been read yet. It is read before Place, which sets the
    // view's own scale to one.
    if (_originalScale == Host::Vector3::zero()) _originalScale = transform()->localScale();
    WrapIntoWorldSpace();
    Place();
    StartAutoClose();
}

void UI_CommonTips::SetWorldSpaceScale(float scale) {
    _worldSpaceScale = scale;
    // Without a target or wrapper the value is only stored, and the next Place applies it.
    if (_hasTarget && Wrapper()) Place();
}

void UI_CommonTips::ClearTarget() {
    _hasTarget = false;
    _targetTransform = nullptr;
    // The timer goes with the target, so a tip that stays open after losing its target does not
    // close by itself.
    if (_autoDestroyCoroutine) {
        StopCoroutine(_autoDestroyCoroutine);
        _autoDestroyCoroutine = {};
    }
}

void UI_CommonTips::OnClose() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_CommonTips_OnClose);
    ClearTarget();
    UIManager* ui = UIManager::I();
    if (Host::GameObject* wrapper = Wrapper()) {
        // This path destroys the view without CloseView, so UIManager has to drop its reference
        // first.
        if (ui) ui->RemoveUIReference(gameObject());
        gameObject()->world().Destroy(wrapper);  // the view goes with it
        return;
    }
    if (ui)
        ui->CloseView(gameObject());
    else
        gameObject()->world().Destroy(gameObject());
}

// ---- world space ----

Host::GameObject* UI_CommonTips::Wrapper() const {
    // The name prefix is the only mark of a wrapper. Renaming that object would make OnClose treat
    // the tip as a plain screen view and make WrapIntoWorldSpace build a second canvas.
    Host::Transform* parent = transform()->parent();
    if (!parent || !parent->gameObject()->name().starts_with(kWrapperPrefix)) return nullptr;
    return parent->gameObject();
}

void UI_CommonTips::WrapIntoWorldSpace() {
    // SetWorldTarget and Start both call this, and a tip can be given a new target; the existing
    // wrapper is reused.
    if (Wrapper()) return;
    Host::Transform* parent = transform()->parent();
    // A view directly under a UI canvas, known by both its component and its name, leaves
    // UIManager's care before it is moved.
    if (parent && parent->GetComponent<Host::Canvas>() &&
        parent->gameObject()->name().find("Canvas") != std::string::npos)
        if (UIManager* ui = UIManager::I()) ui->RemoveUIReference(gameObject());
    Host::GameObject* wrapper = gameObject()->world().CreateGameObject(kWrapperPrefix + gameObject()->name());
    wrapper->SetLayer(Host::Layers::NameToLayer("UI"));
    auto* rect = wrapper->AddComponent<Host::RectTransform>();
    auto* canvas = wrapper->AddComponent<Host::Canvas>();
    canvas->SetRenderMode(Host::RenderMode::WorldSpace);
    canvas->SetWorldCamera(Host::Camera::main());
    auto* scaler = wrapper->AddComponent<Host::CanvasScaler>();
    scaler->SetUiScaleMode(Host::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1920, 1080});
    wrapper->AddComponent<Host::GraphicRaycaster>();
    rect->SetSizeDelta({2, 1});
    transform()->SetParent(wrapper->transform(), false);
}

void UI_CommonTips::Place() {
    Host::Transform* target = _targetTransform.Get();
    Host::GameObject* wrapper = Wrapper();
    if (!target || !wrapper) return;
    // With the target at (3, 0, 5) and the default offset the wrapper stands at (3, 2, 5). It also
    // carries the size: an original scale of 1 becomes 0.005. The view itself is set to scale one,
    // so the factor is not applied twice.
    wrapper->transform()->SetPosition(target->position() + _worldOffset);
    wrapper->transform()->SetLocalScale(_originalScale * _worldSpaceScale);
    if (auto* rect = dynamic_cast<Host::RectTransform*>(transform())) rect->SetAnchoredPosition({0, 0});
    transform()->SetLocalScale(Host::Vector3::one());
}

void UI_CommonTips::StartAutoClose() {
    // A new target restarts the wait, so the time always counts from the latest SetWorldTarget.
    if (_autoDestroyCoroutine) StopCoroutine(_autoDestroyCoroutine);
    _autoDestroyCoroutine = StartCoroutine(AutoClose());
}

Host::Routine UI_CommonTips::AutoClose() {
    co_yield Host::WaitForSeconds(kAutoCloseSeconds);
    // Cleared before OnClose, because ClearTarget would otherwise try to stop the very routine
    // that is running.
    _autoDestroyCoroutine = {};
    if (!IsDestroyed()) OnClose();
}

// ---- frames ----

void UI_CommonTips::Start() {
    _originalScale = transform()->localScale();
    if (_hasTarget) {
        WrapIntoWorldSpace();
        Place();
    }
}

void UI_CommonTips::Update() {
    // Only the rotation is renewed each frame; the position changes when Place runs.
    if (!_hasTarget || !_targetTransform) return;
    Host::Camera* camera = Host::Camera::main();
    Host::GameObject* wrapper = Wrapper();
    if (!camera || !wrapper) return;
    Host::Transform* t = wrapper->transform();
    t->LookAt(camera->transform()->position());
    // LookAt aims the wrapper at the camera; the half turn about the y axis then brings its
    // opposite side round to face it.
    t->Rotate({0, 180, 0});
}

void UI_CommonTips::OnRequested(const Brask::Domain::ViewRequest& request) {
    // The zero offset selects the default height. With no target this call changes only fields,
    // and the request becomes a plain screen tip.
    SetWorldTarget(request.target, 0, 0, 0);
    SetTips(request.text);
}
