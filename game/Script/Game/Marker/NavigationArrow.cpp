/*
 * Runs an arrow as a small state machine of flags that Update reads each frame. StartMove shrinks
 * the arrow to nothing at the path's start and goes, directly or through DelayedStart, to
 * StartAppearAndMove; UpdateMove then carries it along and calls StartDisappear at the end, and
 * UpdateDisappear switches the object off. Appearing and moving overlap, and the appear and
 * disappear phases share one start time. The resting colour and scale are kept apart from the
 * animated values, so that each phase is computed from them and ResetArrow can restore them.
 */
#include "game/Script/Game/Marker/NavigationArrow.h"

#include <algorithm>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Marker/MarkerPatchNumbers.h"
#include "host/base/Quaternion.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/render/Renderer.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration NavigationArrow::reflection_ =
    Host::RegisterType<NavigationArrow>("NavigationArrow")
        .Base<Host::Behaviour>()
        .Field("_enableScaleAnimation", &NavigationArrow::_enableScaleAnimation, Host::Visibility::Private)
        .Field("_moveSpeed", &NavigationArrow::_moveSpeed, Host::Visibility::Private)
        .Field("_appearDuration", &NavigationArrow::_appearDuration, Host::Visibility::Private)
        .Field("_disappearDuration", &NavigationArrow::_disappearDuration, Host::Visibility::Private)
        .Field("_heightOffset", &NavigationArrow::_heightOffset, Host::Visibility::Private);

namespace {
// Segments shorter than this give no direction to face.
constexpr float kShortSegment = 0.00001f;
}  // namespace

void NavigationArrow::Awake() {
    Host::Renderer* renderer = GetComponent<Host::Renderer>();
    if (!renderer) renderer = GetComponentInChildren<Host::Renderer>();
    if (renderer) {
        renderer->SetEnabled(true);
        _material = renderer->material();
        if (_material) _originalColor = _material->color();
    }
    _originalScale = transform()->localScale();
}

void NavigationArrow::SetArrowColor(Host::Color color) {
    _originalColor = color;
    if (_material) _material->SetColor(color);
}

void NavigationArrow::SetArrowScale(float scale) {
    _originalScale = Host::Vector3(scale, scale, scale);
    transform()->SetLocalScale(_originalScale);
}

void NavigationArrow::StartMove(const std::vector<Host::Vector3>& points, float delay, float heightOffset) {
    BRASK_PATCH_HOOK_VOID(PatchNo::NavigationArrow_StartMove, delay, heightOffset);
    _pathPoints = points;
    _progress = 0;
    _isMoving = _isAppearing = _isDisappearing = false;
    _heightOffset = heightOffset;
    if (!_pathPoints.empty()) {
        transform()->SetPosition(_pathPoints.front() + Host::Vector3(0, _heightOffset, 0));
        // Scale zero keeps the arrow out of sight during the delay; UpdateAppear grows it from
        // there.
        transform()->SetLocalScale(Host::Vector3::zero());
    }
    if (delay > 0) {
        _isWaitingForDelay = true;
        StartCoroutine(DelayedStart(delay));
        return;
    }
    StartAppearAndMove();
}

Host::Routine NavigationArrow::DelayedStart(float delay) {
    co_yield Host::WaitForSeconds(delay);
    _isWaitingForDelay = false;
    // An arrow switched off during the delay does not start; its wait flag is already down.
    if (gameObject()->activeInHierarchy()) StartAppearAndMove();
}

void NavigationArrow::StartAppearAndMove() {
    // Growth and travel start together: at the default 5 units per second and 0.5 s the arrow is
    // about 2.5 units along when it reaches full size.
    _isMoving = _isAppearing = true;
    _isDisappearing = false;
    _animationStartTime = Host::Time::time();
}

void NavigationArrow::StartDisappear() {
    _isDisappearing = true;
    _animationStartTime = Host::Time::time();
}

bool NavigationArrow::IsAnimationComplete() const {
    // The object test is needed because UpdateDisappear leaves _isDisappearing set when it
    // switches the object off. A pending delay counts as busy.
    return !gameObject()->activeInHierarchy() || !(_isWaitingForDelay || _isAppearing || _isMoving || _isDisappearing);
}

void NavigationArrow::ResetArrow() {
    BRASK_PATCH_HOOK_VOID(PatchNo::NavigationArrow_ResetArrow);
    _isWaitingForDelay = false;
    _progress = 0;
    _isMoving = _isAppearing = _isDisappearing = false;
    // Ends a pending DelayedStart, which would otherwise start a run on the reset arrow.
    StopAllCoroutines();
    if (_material) _material->SetColor(_originalColor);
    transform()->SetLocalScale(_originalScale);
}

void NavigationArrow::Update() {
    if (_isAppearing) UpdateAppear();
    // UpdateMove can raise _isDisappearing, and the fade-out then begins in this same frame.
    if (_isMoving) UpdateMove();
    if (_isDisappearing) UpdateDisappear();
}

float NavigationArrow::Phase(float duration) const {
    // A zero duration is over at once.
    if (!(duration > 0)) return 1;
    // 0.2 s into a 0.5 s phase gives 0.4; the clamp stops a long frame from scaling past rest.
    return std::clamp((Host::Time::time() - _animationStartTime) / duration, 0.0f, 1.0f);
}

void NavigationArrow::SetAlpha(float alpha) {
    if (!_material) return;
    Host::Color c = _originalColor;
    c.a = alpha;
    _material->SetColor(c);
}

void NavigationArrow::UpdateAppear() {
    const float t = Phase(_appearDuration);
    transform()->SetLocalScale(_originalScale * t);
    SetAlpha(t);
    if (t >= 1) _isAppearing = false;
}

void NavigationArrow::UpdateMove() {
    if (_pathPoints.size() < 2) return;
    float total = 0;
    for (std::size_t i = 1; i < _pathPoints.size(); ++i)
        total += Host::Vector3::Distance(_pathPoints[i - 1], _pathPoints[i]);
    // Distance travelled from the first point, in world units. For points at x = 0, 3 and 7 and a
    // progress of 5, the first segment ends at 3, so the second gives f = (5 - 3) / 4 = 0.5 and x
    // = 5.
    _progress += _moveSpeed * Host::Time::DeltaTime();
    float before = 0;
    for (std::size_t i = 1; i < _pathPoints.size(); ++i) {
        const Host::Vector3 from = _pathPoints[i - 1], to = _pathPoints[i];
        const float length = Host::Vector3::Distance(from, to);
        if (before + length >= _progress) {
            // A zero-length segment has nothing to divide by, so its end point is taken.
            const float f = length > 0 ? std::clamp((_progress - before) / length, 0.0f, 1.0f) : 1.0f;
            transform()->SetPosition(from + (to - from) * f + Host::Vector3(0, _heightOffset, 0));
            // Across a segment too short to give a direction the arrow keeps its rotation.
            if (length >= kShortSegment)
                transform()->SetRotation(Host::Quaternion::LookRotation((to - from).Normalized()));
            break;
        }
        before += length;
    }
    if (_progress >= total) {
        _isMoving = false;
        StartDisappear();
    }
}

void NavigationArrow::UpdateDisappear() {
    const float t = Phase(_disappearDuration);
    if (_enableScaleAnimation) transform()->SetLocalScale(_originalScale * (1 - t));
    SetAlpha(1 - t);
    if (t >= 1) gameObject()->SetActive(false);
}
