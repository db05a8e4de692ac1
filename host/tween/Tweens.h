// Host::Tweens: the tween library's entry points: value tweens through getters and setters, tweens
// of transforms and material colours, sequences, delayed calls, and kill by target or all.
// Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/base/Color.h"
#include "host/base/Vector3.h"
#include "host/tween/Sequence.h"
#include "host/tween/ValueTween.h"

namespace Host {

class Material;
class Transform;

// New tweens start moving on the next pass of the runner (the same frame when made before the
// Update hooks). Without a host they are made killed and never move.
class Tweens {
public:
    static std::shared_ptr<ValueTween<float>> To(std::function<float()> getter, std::function<void(float)> setter,
                                                 float end, float duration);
    static std::shared_ptr<ValueTween<Vector3>> To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                                   Vector3 end, float duration);
    static std::shared_ptr<ValueTween<Color>> To(std::function<Color()> getter, std::function<void(Color)> setter,
                                                 Color end, float duration);

    // Tweens on a transform; the transform is their target.
    static std::shared_ptr<ValueTween<Vector3>> LocalScaleTo(Transform& t, Vector3 end, float duration);
    static std::shared_ptr<ValueTween<Vector3>> PositionTo(Transform& t, Vector3 end, float duration);
    static std::shared_ptr<ValueTween<Vector3>> LocalPositionTo(Transform& t, Vector3 end, float duration);
    // A colour of a material by property name; the material is the target.
    static std::shared_ptr<ValueTween<Color>> ColorTo(const std::shared_ptr<Material>& material, Color end,
                                                      float duration, const std::string& property = "_Color");

    static std::shared_ptr<Sequence> NewSequence();
    // Calls `fn` after `delay` seconds, of unscaled time unless told otherwise; a delay of 0 calls
    // it on the next pass even while the time scale is 0.
    static std::shared_ptr<Tween> DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = true);

    // Kills the running tweens with this target; answers how many.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);

private:
    template <typename T>
    static std::shared_ptr<T> Run(std::shared_ptr<T> tween);
};

}  // namespace Host
