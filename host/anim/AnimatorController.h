// Host::AnimatorController: the data that drives an animator: parameters with their defaults and
// layers of states (name, tag, clip length, loop, speed, events) joined by transitions on
// parameter conditions. A data asset (content/README.md "Animator controllers"). Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/anim/AnimationEvent.h"
#include "host/assets/DataAsset.h"
#include "host/base/EnumNames.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
HOST_ENUM_NAMES(AnimatorControllerParameterType, Float, Int, Bool, Trigger);

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If / IfNot test a bool or trigger; Greater / Less a float or int; Equals / NotEqual an int.
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
HOST_ENUM_NAMES(AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEqual);

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorStateTransition {
    // The state it leaves; "" (or "Any State") for a transition from any state.
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    // With an exit time the transition waits until the source state's normalised time reaches it.
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Seconds of blending, during which both states play (and both fire their events).
    float duration = 0.0f;

    bool FromAnyState() const { return from.empty() || from == "Any State"; }
};

struct AnimatorState {
    std::string name;
    std::string tag;
    float length = 1.0f;  // seconds of the state's clip at speed 1
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationEvent> events;
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;
    // The state entered first; "" for the first listed.
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> transitions;

    // The index of the named state, or -1.
    int FindState(std::string_view stateName) const;
};

class AnimatorController : public DataAsset {
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    // Warns, the first time only, about names that lead nowhere (such transitions are never
    // taken). Animators call it when they start playing the controller.
    void CheckNames();

private:
    bool checked_ = false;
    HOST_REFLECTED;
};

}  // namespace Host
