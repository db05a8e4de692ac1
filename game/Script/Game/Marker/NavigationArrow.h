// NavigationArrow: one pooled guide arrow on the ground. A run places it on the first path point,
// waits its start delay, grows and fades in while it glides along the points facing its way, then
// fades (and shrinks) out at the end and switches its own object off. All on the scaled game
// clock, so it freezes while the game is paused. The navigation manager owns and recycles it.
// Main thread.
#pragma once

#include <memory>
#include <vector>

#include "host/base/Color.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Material.h"
#include "host/routine/Routine.h"

class NavigationArrow : public Host::Behaviour {
public:
    // The resting colour, given to the material at once when there is one.
    void SetArrowColor(Host::Color color);
    void SetArrowColor(float r, float g, float b, float a) { SetArrowColor(Host::Color(r, g, b, a)); }
    // The resting local scale (scale, scale, scale), applied at once.
    void SetArrowScale(float scale);
    void SetScaleAnimation(bool enable) { _enableScaleAnimation = enable; }
    void SetMoveSpeed(float speed) { _moveSpeed = speed; }  // world units per second
    void SetAppearDuration(float seconds) { _appearDuration = seconds; }
    void SetDisappearDuration(float seconds) { _disappearDuration = seconds; }

    // Starts a run along `points` (world space) after `delay` seconds, `heightOffset` above them.
    void StartMove(const std::vector<Host::Vector3>& points, float delay, float heightOffset);
    void StartDisappear();
    // The object is off, or nothing is pending or running.
    bool IsAnimationComplete() const;
    // Back to rest: nothing pending or running, the resting colour and scale.
    void ResetArrow();

    bool IsWaitingForDelay() const { return _isWaitingForDelay; }
    bool IsMoving() const { return _isMoving; }
    bool IsAppearing() const { return _isAppearing; }
    bool IsDisappearing() const { return _isDisappearing; }
    Host::Color OriginalColor() const { return _originalColor; }
    Host::Vector3 OriginalScale() const { return _originalScale; }

protected:
    // Finds the renderer and its material, and takes the resting colour and scale.
    void Awake() override;
    void Update() override;

private:
    static const Host::TypeRegistration reflection_;
    Host::Routine DelayedStart(float delay);
    void StartAppearAndMove();
    void UpdateAppear();
    void UpdateMove();
    void UpdateDisappear();
    // The material's colour: the resting one with alpha `alpha`.
    void SetAlpha(float alpha);
    // Seconds since the current appear or disappear began over `duration`, within 0 to 1.
    float Phase(float duration) const;

    std::shared_ptr<Host::Material> _material;
    Host::Color _originalColor{1, 1, 1, 1};
    Host::Vector3 _originalScale{1, 1, 1};
    bool _enableScaleAnimation = true;
    std::vector<Host::Vector3> _pathPoints;
    float _moveSpeed = 5;
    float _progress = 0;
    bool _isMoving = false, _isAppearing = false, _isDisappearing = false;
    float _appearDuration = 0.5f, _disappearDuration = 0.5f;
    float _animationStartTime = 0;
    float _heightOffset = 0.5f;
    bool _isWaitingForDelay = false;
};
