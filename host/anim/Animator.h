// Host::Animator: plays an animator controller's states on its object: parameters by name, layer
// weights, transitions, and clip events calling the components' methods. Advanced at
// HookOrder::Animation by scaled time times its speed; re-enabled, it starts over. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/anim/AnimationEvent.h"
#include "host/anim/AnimatorController.h"
#include "host/loop/PlayerLoop.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

// What a layer plays: read by value, it does not follow the animator afterwards.
struct AnimatorStateInfo {
    std::string name;
    std::string tag;
    // Whole passes plus the fraction of the current one (keeps growing past 1 for clips that do not loop).
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds at speed 1
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
    bool IsTag(std::string_view t) const { return !tag.empty() && tag == t; }
};

class Animator : public Behaviour {
public:
    static constexpr LoopPhase kTickPhase = LoopPhase::Update;
    static constexpr int kTickOrder = HookOrder::Animation;

    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
    // Starts over from the controller's defaults.
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);

    // 0 freezes the animator; it multiplies every state's own speed.
    float speed() const { return speed_; }
    void SetSpeed(float value) { speed_ = value; }
    bool applyRootMotion() const { return applyRootMotion_; }
    void SetApplyRootMotion(bool value) { applyRootMotion_ = value; }

    // Parameters by name. An unknown name, or one of another type, is warned about (naming the
    // object and the name); reads answer the type's zero then. Bool calls also reach triggers.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);
    // A trigger stays set until a transition that tests it is taken, or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    int layerCount();
    float GetLayerWeight(int layer);
    void SetLayerWeight(int layer, float weight);

    // The state a layer plays (the source state during a transition).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    // The state a transition leads to; empty when the layer is not in one.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
    bool IsInTransition(int layer);

    // Switches at once to the named state of `layer` (-1: the first layer that has it), ending any
    // transition. Without `normalizedTime` a state that already plays goes on, another starts at 0.
    void Play(std::string_view stateName, int layer = -1, std::optional<float> normalizedTime = std::nullopt);

    // Called by the loop once per frame.
    void Tick();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Param {
        std::string name;
        AnimatorControllerParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Playing {
        int state = -1;
        double time = 0.0;  // clip seconds since the state was entered
        bool fresh = true;  // nothing advanced yet: events at the entry time still fire
    };
    struct LayerRun {
        Playing current;
        std::optional<Playing> next;
        float transitionElapsed = 0.0f;
        float transitionDuration = 0.0f;
        float weight = 1.0f;
    };
    struct PendingEvent {
        int layer;
        int state;
        std::size_t index;
    };

    // Builds the runtime from the controller when it changed (fields may be set after Awake).
    void EnsureBuilt();
    Param* FindParam(std::string_view name, AnimatorControllerParameterType type, const char* typeName);
    LayerRun* FindLayer(int layer);
    bool ConditionHolds(const AnimatorCondition& c) const;
    const AnimatorStateTransition* ChooseTransition(int layer) const;
    void Begin(LayerRun& run, int layer, const AnimatorStateTransition& t);
    void Advance(Playing& p, int layer, double clipDelta, float weight, std::vector<PendingEvent>& out) const;
    AnimatorStateInfo Info(int layer, const Playing& p) const;
    void Warn(const std::string& what) const;

    std::shared_ptr<AnimatorController> controller_;
    float speed_ = 1.0f;
    bool applyRootMotion_ = false;

    std::weak_ptr<AnimatorController> built_;
    bool everBuilt_ = false;
    std::vector<Param> params_;
    std::vector<LayerRun> layers_;
    std::vector<PendingEvent> pendingScratch_;  // Tick's event list, kept between frames
    AnimationEventSender sender_;
    HOST_REFLECTED;
};

}  // namespace Host
