/*
 * Grows and fades a shield by driving its object's scale and a private copy of its material.
 * PlayShieldAppear() and PlayShieldDisappear() each start a coroutine that steps both values once
 * per frame, and the latter ends by switching the object off. The _isActive flag they set also
 * decides whether Update() pulses the scale and whether the setters touch the material at once.
 */
#include "game/Script/Game/Effect/AthenaShieldEffect.h"

#include <algorithm>
#include <cmath>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Effect/EffectPatchNumbers.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration AthenaShieldEffect::reflection_ =
    Host::RegisterType<AthenaShieldEffect>("AthenaShieldEffect")
        .Base<Host::Behaviour>()
        .Field("_appearDuration", &AthenaShieldEffect::_appearDuration)
        .Field("_disappearDuration", &AthenaShieldEffect::_disappearDuration)
        .Field("_pulseSpeed", &AthenaShieldEffect::_pulseSpeed)
        .Field("_pulseIntensity", &AthenaShieldEffect::_pulseIntensity)
        .Field("_shieldRenderer", &AthenaShieldEffect::_shieldRenderer)
        .Field("_shieldMaterial", &AthenaShieldEffect::_shieldMaterial)
        .Field("_shieldColor", &AthenaShieldEffect::_shieldColor)
        .Field("_shieldAlpha", &AthenaShieldEffect::_shieldAlpha, Host::Visibility::Private);

void AthenaShieldEffect::Awake() {
    // The animations multiply this resting scale rather than the current one, so repeated effects
    // do not drift.
    _originalScale = transform()->localScale();
    if (!_shieldMaterial) return;
    // The copy keeps colour changes away from other users of _shieldMaterial. Without a source
    // material only the scale animates.
    _instanceMaterial = std::make_shared<Host::Material>(*_shieldMaterial);
    if (Host::Renderer* r = _shieldRenderer.Get()) r->SetMaterial(_instanceMaterial);
}

void AthenaShieldEffect::Start() {
    gameObject()->SetActive(false);
}

void AthenaShieldEffect::OnDestroy() {
    if (_instanceMaterial && Host::IsAlive(_instanceMaterial.get()))
        if (Host::World* world = Host::World::Current()) world->DestroyImmediate(_instanceMaterial.get());
    _instanceMaterial.reset();
}

void AthenaShieldEffect::SetColor(Host::Color rgb, float alpha) const {
    if (!_instanceMaterial) return;
    rgb.a = alpha;
    _instanceMaterial->SetColor(rgb);
}

void AthenaShieldEffect::Update() {
    if (!_isActive) return;
    // The sine runs from -1 to 1, so an intensity of 0.1 swings the scale between 0.9 and 1.1
    // times the resting one.
    transform()->SetLocalScale(_originalScale * (1 + _pulseIntensity * std::sin(Host::Time::time() * _pulseSpeed)));
}

void AthenaShieldEffect::PlayShieldAppear() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AthenaShieldEffect_PlayShieldAppear);
    gameObject()->SetActive(true);
    _isActive = true;
    // Starting from zero scale and zero alpha keeps the full-size shield from showing before the
    // first step.
    transform()->SetLocalScale(Host::Vector3::zero());
    SetColor(_shieldColor, 0);
    StartCoroutine(Appear());
}

Host::Routine AthenaShieldEffect::Appear() {
    float elapsed = 0;
    // A duration of zero or less skips the loop, and with it the division, and goes straight to
    // the final values.
    while (elapsed < _appearDuration) {
        elapsed += Host::Time::DeltaTime();
        // The last step usually overshoots: 0.52 of a 0.5 second duration gives 1.04, which is
        // held at 1.
        const float p = std::clamp(elapsed / _appearDuration, 0.0f, 1.0f);
        transform()->SetLocalScale(_originalScale * p);
        SetColor(_shieldColor, p * _shieldAlpha);
        co_yield nullptr;
    }
    transform()->SetLocalScale(_originalScale);
    SetColor(_shieldColor, _shieldAlpha);
}

void AthenaShieldEffect::PlayShieldDisappear() {
    BRASK_PATCH_HOOK_VOID(PatchNo::AthenaShieldEffect_PlayShieldDisappear);
    if (!_isActive) return;
    // Clearing the flag stops the pulse from competing with the shrinking scale, and makes a
    // second call return early.
    _isActive = false;
    StartCoroutine(Disappear());
}

Host::Routine AthenaShieldEffect::Disappear() {
    // The colour is read once, so a later SetShieldColor() does not alter a fade under way. Its
    // alpha is replaced at each step: with _shieldAlpha at 0.8 and p at 0.25 it is 0.6.
    const Host::Color start = _instanceMaterial ? _instanceMaterial->color() : _shieldColor;
    float elapsed = 0;
    while (elapsed < _disappearDuration) {
        elapsed += Host::Time::DeltaTime();
        const float p = std::clamp(elapsed / _disappearDuration, 0.0f, 1.0f);
        transform()->SetLocalScale(_originalScale * (1 - p));
        SetColor(start, _shieldAlpha * (1 - p));
        co_yield nullptr;
    }
    gameObject()->SetActive(false);
}

void AthenaShieldEffect::SetShieldColor(Host::Color color) {
    _shieldColor = color;
    // Keeping the material's current alpha lets the colour change midway through a fade-in without
    // a jump. On an inactive shield only the field changes, and the next appearance uses it.
    if (_isActive && _instanceMaterial) SetColor(color, _instanceMaterial->color().a);
}

void AthenaShieldEffect::SetShieldAlpha(float alpha) {
    _shieldAlpha = std::clamp(alpha, 0.0f, 1.0f);
    if (_isActive && _instanceMaterial) SetColor(_instanceMaterial->color(), _shieldAlpha);
}
