// HitFeedback: what a hit looks like on a unit. Every renderer of the unit (copies spawned under it
// left out) is tinted for a moment; an "Enemy" is also frozen, slowed and jittered at its root bone,
// a "Player" only flashes, and anything else shakes its meshes. A new Play restarts the effect,
// first undoing what the running one changed. Main thread.
#pragma once

#include <string>
#include <vector>

#include "host/anim/Animator.h"
#include "host/base/Color.h"
#include "host/base/Vector3.h"
#include "host/nav/NavMeshAgent.h"
#include "host/object/Component.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/MaterialPropertyBlock.h"
#include "host/render/Renderer.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"

class HitFeedback : public Host::Behaviour {
public:
    // Restarts the feedback (initialising on first use).
    void Play();
    // Gathers the renderers once; stays uninitialised while the unit has none.
    void Initialize();
    // Every renderer's saved colour back.
    void ResetFlash();
    // The saved colour of every renderer still there and, on an enemy, the root bone's position.
    void ResetEffects();

    // True when `t` or an ancestor carries a copy's name mark ("(Clone)", "_Clone", "Clone_", ...).
    static bool IsUnderCopy(const Host::Transform* t);
    // The names from the root down to `t`, joined with "/".
    static std::string ObjectPath(const Host::Transform* t);

    int PlayCount() const { return playCount; }
    bool IsInitialized() const { return isInitialized; }
    bool IsPlaying() const { return feedbackRoutine.IsRunning(); }
    const std::vector<Host::Ref<Host::Renderer>>& Renderers() const { return meshRenderers; }

    // Set per scene object (colours RGBA, seconds, metres).
    Host::Color flashColor{1, 108.0f / 255.0f, 0, 1};
    float flashDuration = 0.15f;
    float shakeDuration = 0.15f;
    float shakeMagnitude = 0.05f;
    Host::Color enemyFlashColor{1, 0.2f, 0.2f, 1};
    float enemyFlashDuration = 0.3f;  // reported only: the enemy's flash lasts its freeze
    float enemyFreezeDuration = 0.1f;
    float enemyMoveSpeedScale = 0.3f;
    float enemyShakeMagnitude = 0.04f;
    Host::Color playerFlashColor{1, 0.1f, 0.1f, 1};
    float playerFlashDuration = 0.4f;

protected:
    // Holds the root bone at its saved position plus the jitter.
    void LateUpdate() override;

private:
    static const Host::TypeRegistration reflection_;
    Host::Routine FeedbackRoutine();
    // Puts back what the running routine changed, as its normal end would.
    void UndoRunning();
    // The jitter off, the animator and agent speeds an enemy freeze saved back.
    void EndFreeze();
    void Tint(Host::Color color);
    void RestorePositions();
    // Remembers one kept renderer; the last one decides the main shake bone.
    void Keep(Host::Renderer* renderer, Host::Transform* rootBone);

    Host::MaterialPropertyBlock propBlock;
    std::vector<Host::Ref<Host::Renderer>> meshRenderers;
    std::vector<Host::Color> originalColors;
    std::vector<Host::Vector3> originalPositions;
    std::vector<Host::Ref<Host::Transform>> modelTransforms;
    Host::Ref<Host::Transform> mainShakeBone;
    Host::Vector3 mainShakeBoneOriginalPos;
    Host::Vector3 mainShakeOffset;
    Host::RoutineHandle feedbackRoutine;
    bool isInitialized = false;
    int playCount = 0;
    // What an enemy freeze changed, for its end or an early stop.
    Host::Ref<Host::Animator> frozenAnimator;
    float savedAnimatorSpeed = 1;
    Host::Ref<Host::NavMeshAgent> slowedAgent;
    float savedAgentSpeed = 0;
};
