// PreviewCamera: shows the player a point of the map and brings the view back. It switches the
// rig to the Preview virtual camera, glides that camera's follow target to the point, holds there,
// glides back to the play camera's target and switches back to the Game camera. Requests made
// while one runs wait and are shown in turn without returning in between. Static state of the
// running host; the glides and the holds advance with the host's tweens. Main thread.
#pragma once

#include <functional>
#include <memory>

#include "host/base/Vector3.h"
#include "host/object/Component.h"

class PreviewCamera : public Host::Behaviour {
public:
    using Callback = std::function<void()>;

    static constexpr float CAMERA_MOVEMENT_SPEED = 50;  // world units per second
    static constexpr float MIN_MOVEMENT_TIME = 0.5f;    // seconds

    // One request and the four moments a caller can hook.
    struct CameraCase {
        Host::Vector3 targetPosition;
        // Seconds of real time held at the point; negative: until Unfreeze.
        float freezeTime = 0;
        // The glide's length each way, set when the case starts.
        float moveDuration = 0;
        // Where the way back ends: the play camera's target when the case starts.
        Host::Vector3 returnPosition;
        Callback onStart, onFocused, onFreezeTimeEnded, onFinished;
    };

    // The optional parts of a request.
    struct FocusOptions {
        Callback onStart, onFocused, onFreezeTimeEnded, onFinished;
        // Calls onStart now and the other three on the next tween pass, moving nothing.
        bool isDebug = false;
    };

    // Run by the rig when it is created: takes its Preview entry and that camera's follow target.
    static void Initialise();
    static void Focus(Host::Vector3 targetPosition, float freezeTime, FocusOptions options);
    static void Focus(Host::Vector3 targetPosition, float freezeTime);
    // Ends the hold of the case whose freeze time is negative (nothing while none holds so).
    static void Unfreeze();
    // Pause and resume the glides; a hold's wait runs on.
    static void Pause();
    static void Resume();
    // Ends everything at once, calling nothing, and switches back to the Game camera.
    static void Unload();
    static bool IsActive();
    // The position of the Game virtual camera's follow target (the origin without one).
    static Host::Vector3 GetMainTargetPos();
    // Puts the preview target on the rig's main target (the Game camera's target without one).
    static void ResetTargetPosition();
    static void SetTargetPosition(Host::Vector3 position);

private:
    static void StartCase(const std::shared_ptr<CameraCase>& c);
    static void OnFocused(const std::shared_ptr<CameraCase>& c);
    static void EndHold(const std::shared_ptr<CameraCase>& c);
    static void OnReturned(const std::shared_ptr<CameraCase>& c);
    static void Glide(Host::Vector3 to, float duration, Callback onArrived);
};
