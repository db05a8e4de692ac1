/*
 * Makes the controller's enums, structs and the asset class known to the type registry by name,
 * and checks that the names inside a controller lead somewhere. Layers, transitions and conditions
 * refer to states and parameters by string, so a typing mistake compiles and loads without
 * complaint. FindState turns such a string into an index within one layer, and CheckNames uses it
 * to log a warning for a dangling name. The check reports and changes nothing in the data.
 */
#include "host/anim/AnimatorController.h"

#include "host/base/Log.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

namespace {
using PType = AnimatorControllerParameterType;
using CMode = AnimatorConditionMode;

// The quoted strings here and below are independent of the C++ identifiers: renaming a member
// leaves its registered name as it was, while editing a string changes the name the registry
// knows.
const EnumRegistration kParameterType = RegisterEnum<PType>("Host.AnimatorControllerParameterType");
const EnumRegistration kConditionMode = RegisterEnum<CMode>("Host.AnimatorConditionMode");

// All three defaults are registered whatever the parameter's type is, so a Float parameter also
// carries an int and a bool default.
const TypeRegistration kParameter = RegisterType<AnimatorControllerParameter>("Host.AnimatorControllerParameter")
                                        .Module("Host")
                                        .Field("name", &AnimatorControllerParameter::name)
                                        .Field("type", &AnimatorControllerParameter::type)
                                        .Field("defaultFloat", &AnimatorControllerParameter::defaultFloat)
                                        .Field("defaultInt", &AnimatorControllerParameter::defaultInt)
                                        .Field("defaultBool", &AnimatorControllerParameter::defaultBool);
const TypeRegistration kCondition = RegisterType<AnimatorCondition>("Host.AnimatorCondition")
                                        .Module("Host")
                                        .Field("parameter", &AnimatorCondition::parameter)
                                        .Field("mode", &AnimatorCondition::mode)
                                        .Field("threshold", &AnimatorCondition::threshold);
// The endpoints are state names, not indices, so reordering a layer's states leaves its
// transitions intact, while renaming a state breaks those that name it.
const TypeRegistration kTransition = RegisterType<AnimatorStateTransition>("Host.AnimatorStateTransition")
                                         .Module("Host")
                                         .Field("from", &AnimatorStateTransition::from)
                                         .Field("to", &AnimatorStateTransition::to)
                                         .Field("conditions", &AnimatorStateTransition::conditions)
                                         .Field("hasExitTime", &AnimatorStateTransition::hasExitTime)
                                         .Field("exitTime", &AnimatorStateTransition::exitTime)
                                         .Field("duration", &AnimatorStateTransition::duration);
const TypeRegistration kState = RegisterType<AnimatorState>("Host.AnimatorState")
                                    .Module("Host")
                                    .Field("name", &AnimatorState::name)
                                    .Field("tag", &AnimatorState::tag)
                                    .Field("length", &AnimatorState::length)
                                    .Field("loop", &AnimatorState::loop)
                                    .Field("speed", &AnimatorState::speed)
                                    .Field("events", &AnimatorState::events);
const TypeRegistration kLayer = RegisterType<AnimatorControllerLayer>("Host.AnimatorControllerLayer")
                                    .Module("Host")
                                    .Field("name", &AnimatorControllerLayer::name)
                                    .Field("defaultWeight", &AnimatorControllerLayer::defaultWeight)
                                    .Field("defaultState", &AnimatorControllerLayer::defaultState)
                                    .Field("states", &AnimatorControllerLayer::states)
                                    .Field("transitions", &AnimatorControllerLayer::transitions);
}  // namespace

// Linear search with exact, case-sensitive comparison. The first match wins: with states Idle,
// Run, Run, "Run" gives 1 and the last state cannot be reached by name. An empty name gets no
// special meaning here, so callers that read "" as a default must test for it first.
int AnimatorControllerLayer::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

const TypeRegistration AnimatorController::reflection_ = RegisterType<AnimatorController>("Host.AnimatorController")
                                                             .Base<DataAsset>()
                                                             .Module("Host")
                                                             .Field("parameters", &AnimatorController::parameters)
                                                             .Field("layers", &AnimatorController::layers);

// Walks every layer and logs each dangling name separately: a transition with a bad source, a bad
// target and two unknown parameters gives four warnings.
void AnimatorController::CheckNames() {
    if (checked_) return;
    // Set before the walk and never cleared here, so names edited after the first call are not
    // checked again.
    checked_ = true;
    const auto warn = [this](const std::string& what) {
        Log::Warning("Animator controller '" + name() + "': " + what);
    };
    // Compares names only; whether the condition's mode suits the parameter's type is not looked
    // at.
    const auto hasParameter = [this](const std::string& n) {
        for (const auto& p : parameters)
            if (p.name == n) return true;
        return false;
    };
    for (const auto& l : layers) {
        // An empty default state is valid, meaning the first listed one, so it must not reach
        // FindState, which would answer -1.
        if (!l.defaultState.empty() && l.FindState(l.defaultState) < 0)
            warn("layer '" + l.name + "' starts from '" + l.defaultState + "', which is no state of it");
        for (const auto& t : l.transitions) {
            // States are looked up in the transition's own layer only, so naming a state of
            // another layer warns too. The any-state spellings are exempt as a source.
            if (!t.FromAnyState() && l.FindState(t.from) < 0)
                warn("a transition leaves '" + t.from + "', which is no state");
            // A target has no such exemption: "" or "Any State" warns here unless a state really
            // has that name.
            if (l.FindState(t.to) < 0) warn("a transition leads to '" + t.to + "', which is no state");
            for (const auto& c : t.conditions)
                if (!hasParameter(c.parameter)) warn("a transition tests '" + c.parameter + "', which is no parameter");
        }
    }
}

}  // namespace Host
