/*
 * Shows or lifts one bank of fog: a renderer whose alpha is faded by a coroutine, and an optional
 * obstacle that blocks navigation. Activate and Deactivate flip _isActive and the obstacle at once
 * and leave the colour to a fade; ForceSetActive skips the fade. StartFade keeps at most one fade
 * running, in _fade, so the latest request wins. The fog registers itself with MapManager in Awake
 * and must leave it in OnDestroy.
 */
#include "game/Script/Game/Map/FogObject.h"

#include <algorithm>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Map/MapPatchNumbers.h"
#include "game/Script/Game/Unit/Behaviour/AreaUnlock.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration FogObject::reflection_ = Host::RegisterType<FogObject>("FogObject")
                                                          .Base<Host::Behaviour>()
                                                          .Field("_fogName", &FogObject::_fogName)
                                                          .Field("_fogId", &FogObject::_fogId)
                                                          .Field("_fogRenderer", &FogObject::_fogRenderer)
                                                          .Field("_fogMaterial", &FogObject::_fogMaterial)
                                                          .Field("_fogColor", &FogObject::_fogColor)
                                                          .Field("_isActive", &FogObject::_isActive)
                                                          .Field("_fadeInDuration", &FogObject::_fadeInDuration)
                                                          .Field("_fadeOutDuration", &FogObject::_fadeOutDuration)
                                                          .Field("_navMeshObstacle", &FogObject::_navMeshObstacle)
                                                          .Field("_affectNavigation", &FogObject::_affectNavigation);

void FogObject::Awake() {
    BRASK_PATCH_HOOK_VOID(PatchNo::FogObject_Awake);
    // References set in the scene win; otherwise components on the same object are used.
    if (!_fogRenderer) _fogRenderer = GetComponent<Host::Renderer>();
    if (!_navMeshObstacle) _navMeshObstacle = GetComponent<Host::NavMeshObstacle>();
    // An obstacle is created only for a fog that affects navigation, so one that does not may have
    // none for its whole life.
    if (!_navMeshObstacle && _affectNavigation) _navMeshObstacle = gameObject()->AddComponent<Host::NavMeshObstacle>();
    // The renderer fades its own copy, so fogs that share the scene's material fade alone.
    if (Host::Renderer* r = _fogRenderer.Get(); r && _fogMaterial) r->SetSharedMaterial(_fogMaterial);
    if (MapManager* map = MapManager::I()) map->AddFogObject(this);
}

void FogObject::OnDestroy() {
    BRASK_PATCH_HOOK_VOID(PatchNo::FogObject_OnDestroy);
    if (MapManager* map = MapManager::I()) map->RemoveFogObject(this);
}

std::shared_ptr<Host::Material> FogObject::FogMaterial() const {
    Host::Renderer* r = _fogRenderer.Get();
    // The shared material is tested first because material() gives the renderer its own copy. Null
    // means there is no renderer or nothing to fade, and callers treat that as no work.
    return r && r->sharedMaterial() ? r->material() : nullptr;
}

void FogObject::SetColor(Host::Color color) const {
    if (const std::shared_ptr<Host::Material> m = FogMaterial()) m->SetColor(color);
}

void FogObject::Activate() {
    BRASK_PATCH_HOOK_VOID(PatchNo::FogObject_Activate);
    // Repeated calls do nothing, so a fade under way is not restarted. The flag is also a scene
    // field: a fog that starts out active returns here too.
    if (_isActive) return;
    _isActive = true;
    // A finished fade-out has disabled the renderer, so it must be on again before the fade-in can
    // be seen.
    if (Host::Renderer* r = _fogRenderer.Get()) r->SetEnabled(true);
    if (Host::NavMeshObstacle* o = _navMeshObstacle.Get(); o && _affectNavigation) o->SetEnabled(true);
    // A fog on an inactive object cannot run a fade: it stands at full colour at once.
    if (gameObject()->activeInHierarchy())
        StartFade(FadeIn());
    else
        SetColor(_fogColor);
    Qor::D::Log("[FogObject] 迷雾 '" + _fogName + "' 已激活");
}

void FogObject::Deactivate(int navAgentType) {
    BRASK_PATCH_HOOK_VOID(PatchNo::FogObject_Deactivate, navAgentType);
    if (!_isActive) return;
    // Cleared before the fade ends, so Activate is accepted during a lift; its StartFade then
    // stops the fade-out before that could disable the renderer.
    _isActive = false;
    // Zero or a negative type leaves the hero's area alone. If the map, the hero or the AreaUnlock
    // is missing, the step is skipped and the fog still lifts.
    if (navAgentType > 0)
        if (MapManager* map = MapManager::I())
            if (PlayerBehaviour* hero = map->player.Get())
                if (auto* unlock = hero->GetComponent<AreaUnlock>()) unlock->SetNavArea(navAgentType);
    // The way is free at once; only the bank's colour takes its time. As for the fade-in: without
    // a running object the lift ends at once.
    if (Host::NavMeshObstacle* o = _navMeshObstacle.Get(); o && _affectNavigation) o->SetEnabled(false);
    if (gameObject()->activeInHierarchy())
        StartFade(FadeOut());
    else
        FinishFadeOut();
    Qor::D::Log("[FogObject] 迷雾 '{0}' 开始反激活，导航代理类型: {1}", _fogName, navAgentType);
}

void FogObject::ForceSetActive(bool active) {
    // A fade left running would go on writing the colour, and a fade-out would later disable a
    // renderer just switched on.
    if (_fade.IsRunning()) StopCoroutine(_fade);
    _isActive = active;
    if (Host::Renderer* r = _fogRenderer.Get()) {
        r->SetEnabled(active);
        // Full colour is put back because an interrupted fade may have left the alpha part-way.
        if (active) SetColor(_fogColor);
    }
    if (Host::NavMeshObstacle* o = _navMeshObstacle.Get(); o && _affectNavigation) o->SetEnabled(active);
}

void FogObject::SetAffectNavigation(bool flag) {
    _affectNavigation = flag;
    // Written without the _affectNavigation guard used elsewhere, because turning the flag off
    // must also release an obstacle that is on.
    if (Host::NavMeshObstacle* o = _navMeshObstacle.Get()) o->SetEnabled(flag && _isActive);
}

void FogObject::SetFogColor(Host::Color color) {
    _fogColor = color;
    // An inactive fog only stores the colour, so a fade-out is not disturbed. A running fade-in
    // reads _fogColor each frame and moves on to the new one.
    if (_isActive) SetColor(color);
}

void FogObject::SetFadeDuration(float fadeIn, float fadeOut) {
    // The fades compare against these fields on each step, so a change also affects one already
    // running. A duration of 0 skips the loop and goes straight to the end state.
    _fadeInDuration = fadeIn;
    _fadeOutDuration = fadeOut;
}

Host::Routine FogObject::FadeIn() {
    if (!FogMaterial()) co_return;
    float t = 0;
    while (t < _fadeInDuration) {
        t += Host::Time::DeltaTime();
        Host::Color c = _fogColor;
        // With a colour alpha of 0.8 and a duration of 2 s, the alpha at 0.5 s is 0.8 * 0.25 =
        // 0.2. The clamp catches the last frame, where t may pass the duration.
        c.a = _fogColor.a * std::clamp(t / _fadeInDuration, 0.0f, 1.0f);
        SetColor(c);
        co_yield nullptr;
    }
    SetColor(_fogColor);
}

void FogObject::StartFade(Host::Routine fade) {
    // Two fades at once would both write the alpha each frame, so the old one is stopped before
    // the new handle replaces it.
    if (_fade.IsRunning()) StopCoroutine(_fade);
    _fade = StartCoroutine(std::move(fade));
}

Host::Routine FogObject::FadeOut() {
    if (const std::shared_ptr<Host::Material> m = FogMaterial()) {
        // Starts from the colour on screen, not _fogColor, so lifting a half-faded fog does not
        // jump. From an alpha of 0.4 over 1 s, the value at 0.25 s is 0.3.
        const Host::Color start = m->color();
        float t = 0;
        while (t < _fadeOutDuration) {
            t += Host::Time::DeltaTime();
            Host::Color c = start;
            c.a = start.a * (1 - std::clamp(t / _fadeOutDuration, 0.0f, 1.0f));
            SetColor(c);
            co_yield nullptr;
        }
    }
    // Also reached when there is no material, in which case the lift completes without waiting a
    // frame.
    FinishFadeOut();
}

void FogObject::FinishFadeOut() {
    // A renderer without a material is left as it is; the log line is written either way.
    if (FogMaterial())
        if (Host::Renderer* r = _fogRenderer.Get()) r->SetEnabled(false);
    Qor::D::Log("[FogObject] 迷雾 '" + _fogName + "' 反激活完成");
}
