/*
 * Runs a controller's state machine for one object. Parameter values and each layer's play
 * position are held here, while states, transitions and events stay in the controller and are
 * referred to by index. Calls that read or set parameters, layers and states first go through
 * EnsureBuilt, so they work before the first tick and after a change of controller. Tick takes the
 * layers in order, choosing a transition, beginning it and advancing what plays, and just collects
 * the events passed. They are sent after the last layer, because the called methods may come back
 * into this class.
 */
#include "host/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "host/anim/Ticker.h"
#include "host/base/Log.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"

namespace Host {

const TypeRegistration Animator::reflection_ = RegisterType<Animator>("Host.Animator")
                                                   .Base<Behaviour>()
                                                   .Module("Host")
                                                   .Field("controller", &Animator::controller_)
                                                   .Field("speed", &Animator::speed_)
                                                   .Field("applyRootMotion", &Animator::applyRootMotion_)
                                                   .Method<std::string>("SetTrigger", [](Animator& a, const std::string& name) {
                                                       // An animation event with functionName SetTrigger
                                                       // reaches this through CallOnComponents, its
                                                       // stringParameter naming the trigger.
                                                       a.SetTrigger(name);
                                                   });

namespace {
using PType = AnimatorControllerParameterType;

// The result is not wrapped: a looping state of length 2 at time 5 gives 2.5, two full passes and
// a half.
double NormalizedTime(const AnimatorState& s, double time) {
    // A clip without length is over as soon as it starts.
    return s.length > 0.0f ? time / s.length : 1.0;
}
}  // namespace

void Animator::OnEnable() {
    Ticker<Animator>::Add(this);
}
void Animator::OnDisable() {
    // The run state is not rebuilt here but by the next call that needs it. A parameter set while
    // the component is still disabled therefore survives enabling.
    Ticker<Animator>::Remove(this);
    // Enabled again (a pooled unit coming back), it starts over from the controller's defaults.
    everBuilt_ = false;
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    built_.reset();
    // Forces a rebuild even when the same controller is set again, so this call always returns
    // parameters and layers to their defaults.
    everBuilt_ = false;
    EnsureBuilt();
}

void Animator::EnsureBuilt() {
    // built_ does not keep the controller alive, and once that controller is gone it locks to
    // null, which cannot match a new one. The flag is needed besides, since a null controller
    // would otherwise look already built before the first build.
    if (everBuilt_ && built_.lock() == controller_) return;
    everBuilt_ = true;
    built_ = controller_;
    params_.clear();
    layers_.clear();
    if (!controller_) return;
    controller_->CheckNames();
    for (const auto& p : controller_->parameters)
        params_.push_back({p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    for (const auto& l : controller_->layers) {
        LayerRun run;
        run.weight = l.defaultWeight;
        // A default state that is not there was warned about by CheckNames.
        const int first = l.defaultState.empty() ? 0 : std::max(l.FindState(l.defaultState), 0);
        // -1 marks a layer without states, which Info, ChooseTransition and Advance all check
        // before indexing. Without a default state, or with one that is not found, the layer
        // starts in its first state.
        run.current.state = l.states.empty() ? -1 : first;
        layers_.push_back(run);
    }
}

void Animator::Warn(const std::string& what) const {
    Log::Warning("Animator on '" + gameObject()->name() + "': " + what);
}

// The pointer leads into params_ and holds until the next rebuild. On null the warning has been
// given already: setters then do nothing and getters answer 0 or false. The leniency goes one way,
// as SetTrigger and ResetTrigger do not accept a bool parameter.
Animator::Param* Animator::FindParam(std::string_view name, PType type, const char* typeName) {
    EnsureBuilt();
    // Bool reads and writes reach triggers too: a trigger is a bool that transitions reset.
    for (auto& p : params_)
        if (p.name == name && (p.type == type || (type == PType::Bool && p.type == PType::Trigger))) return &p;
    Warn(std::string("no ") + typeName + " parameter '" + std::string(name) + "'");
    return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = FindParam(name, PType::Float, "float")) p->f = value;
}
float Animator::GetFloat(std::string_view name) {
    const Param* p = FindParam(name, PType::Float, "float");
    return p ? p->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = FindParam(name, PType::Int, "int")) p->i = value;
}
int Animator::GetInteger(std::string_view name) {
    const Param* p = FindParam(name, PType::Int, "int");
    return p ? p->i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = FindParam(name, PType::Bool, "bool")) p->b = value;
}
bool Animator::GetBool(std::string_view name) {
    const Param* p = FindParam(name, PType::Bool, "bool");
    return p && p->b;
}
void Animator::SetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, PType::Trigger, "trigger")) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, PType::Trigger, "trigger")) p->b = false;
}

Animator::LayerRun* Animator::FindLayer(int layer) {
    EnsureBuilt();
    if (layer >= 0 && layer < static_cast<int>(layers_.size())) return &layers_[static_cast<std::size_t>(layer)];
    Warn("no layer " + std::to_string(layer));
    return nullptr;
}

int Animator::layerCount() {
    EnsureBuilt();
    return static_cast<int>(layers_.size());
}
float Animator::GetLayerWeight(int layer) {
    const LayerRun* run = FindLayer(layer);
    return run ? run->weight : 0.0f;
}
void Animator::SetLayerWeight(int layer, float weight) {
    if (LayerRun* run = FindLayer(layer)) run->weight = weight;
}

AnimatorStateInfo Animator::Info(int layer, const Playing& p) const {
    if (p.state < 0) return {};
    const AnimatorState& s =
        controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(p.state)];
    return {s.name, s.tag, static_cast<float>(NormalizedTime(s, p.time)), s.length, s.speed, s.loop};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    const LayerRun* run = FindLayer(layer);
    return run ? Info(layer, run->current) : AnimatorStateInfo{};
}
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
    const LayerRun* run = FindLayer(layer);
    return run && run->next ? Info(layer, *run->next) : AnimatorStateInfo{};
}
bool Animator::IsInTransition(int layer) {
    const LayerRun* run = FindLayer(layer);
    return run && run->next.has_value();
}

void Animator::Play(std::string_view stateName, int layer, std::optional<float> normalizedTime) {
    EnsureBuilt();
    int state = -1;
    // A negative layer means a search through the layers in order. The first that has the state
    // wins, and layer then becomes its index for the code below.
    if (layer < 0) {
        for (std::size_t l = 0; l < layers_.size() && state < 0; ++l) {
            state = controller_->layers[l].FindState(stateName);
            if (state >= 0) layer = static_cast<int>(l);
        }
    } else if (FindLayer(layer)) {
        state = controller_->layers[static_cast<std::size_t>(layer)].FindState(stateName);
    } else {
        return;
    }
    if (state < 0) {
        Warn("no state '" + std::string(stateName) + "'" + (layer >= 0 ? " in layer " + std::to_string(layer) : ""));
        return;
    }
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const AnimatorState& s =
        controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    // Dropped before the early return below, so playing the state that a transition is leaving
    // cancels that transition and lets the state go on.
    run.next.reset();
    if (!normalizedTime && run.current.state == state) return;
    // The normalized time becomes seconds: 0.25 in a state of length 2 starts at 0.5. Being fresh,
    // the state also delivers an event lying exactly at its starting time on the next tick.
    run.current = Playing{state, normalizedTime ? static_cast<double>(*normalizedTime) * s.length : 0.0, true};
}

// The first parameter of that name decides. A mode that does not fit its type is false, even IfNot
// on an int, and so is a condition on an unknown parameter, which keeps its transition from ever
// being taken.
bool Animator::ConditionHolds(const AnimatorCondition& c) const {
    for (const Param& p : params_) {
        if (p.name != c.parameter) continue;
        using M = AnimatorConditionMode;
        const double value = p.type == PType::Float ? p.f : p.i;
        switch (c.mode) {
            case M::If: return (p.type == PType::Bool || p.type == PType::Trigger) && p.b;
            case M::IfNot: return (p.type == PType::Bool || p.type == PType::Trigger) && !p.b;
            case M::Greater: return (p.type == PType::Float || p.type == PType::Int) && value > c.threshold;
            case M::Less: return (p.type == PType::Float || p.type == PType::Int) && value < c.threshold;
            // The threshold is cut to an integer before comparing, so 2.7 tests for 2.
            case M::Equals: return p.type == PType::Int && p.i == static_cast<int>(c.threshold);
            case M::NotEqual: return p.type == PType::Int && p.i != static_cast<int>(c.threshold);
        }
    }
    return false;
}

const AnimatorStateTransition* Animator::ChooseTransition(int layer) const {
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const AnimatorControllerLayer& l = controller_->layers[static_cast<std::size_t>(layer)];
    if (run.current.state < 0) return nullptr;
    const AnimatorState& current = l.states[static_cast<std::size_t>(run.current.state)];
    const auto ready = [&](const AnimatorStateTransition& t) {
        // A transition to a missing state is passed over, so Begin can use the index it looks up
        // without checking it.
        if (l.FindState(t.to) < 0) return false;
        if (t.hasExitTime) {
            const double nt = NormalizedTime(current, run.current.time);
            // A looping state reaches an exit time below 1 again in every pass.
            const double at = current.loop && t.exitTime < 1.0f ? nt - std::floor(nt) : nt;
            // In a looping state of length 2 at time 5, an exit time of 0.4 is compared with 0.5,
            // the place in the current pass, while one of 1.5 is compared with the full 2.5.
            if (at < t.exitTime) return false;
        }
        for (const auto& c : t.conditions)
            if (!ConditionHolds(c)) return false;
        return true;
    };
    // Transitions from any state are looked at first; they do not re-enter the state that plays.
    for (const auto& t : l.transitions)
        if (t.FromAnyState() && t.to != current.name && ready(t)) return &t;
    // The first ready transition wins, so their order in the layer's list is their priority.
    for (const auto& t : l.transitions)
        if (t.from == current.name && ready(t)) return &t;
    return nullptr;
}

// Taking a transition uses up the triggers its conditions name; other triggers stay set until a
// transition names them or ResetTrigger is called. Parameters are shared by the layers, so a
// trigger used up in layer 0 is already off when layer 1 looks for its transition in the same
// tick.
void Animator::Begin(LayerRun& run, int layer, const AnimatorStateTransition& t) {
    for (const auto& c : t.conditions)
        for (Param& p : params_)
            if (p.name == c.parameter && p.type == PType::Trigger) p.b = false;
    const int to = controller_->layers[static_cast<std::size_t>(layer)].FindState(t.to);
    // Without a duration there is no blend: the target replaces the current state at once, and
    // Tick advances it by this same frame's delta.
    if (t.duration <= 0.0f) {
        run.current = Playing{to, 0.0, true};
        return;
    }
    run.next = Playing{to, 0.0, true};
    run.transitionElapsed = 0.0f;
    run.transitionDuration = t.duration;
}

void Animator::Advance(Playing& p, int layer, double clipDelta, float weight, std::vector<PendingEvent>& out) const {
    if (p.state < 0) return;
    const AnimatorState& s =
        controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(p.state)];
    const double from = p.time;
    // Time is left unwrapped in looping states too, as ForEachEventBetween and the exit times
    // expect. When the step is negative the time runs backwards and no events are delivered.
    p.time += clipDelta * s.speed;
    // Layers that weigh nothing play on silently.
    if (weight > 0.0f)
        ForEachEventBetween(s.events, s.length, s.loop, from, p.time, p.fresh, [&](std::size_t i) {
            out.push_back({layer, p.state, i});
        });
    // Cleared for a silent layer as well, so raising its weight later does not bring back the
    // event at its start.
    p.fresh = false;
}

void Animator::Tick() {
    EnsureBuilt();
    if (!controller_) return;
    const double delta = static_cast<double>(Time::DeltaTime()) * speed_;
    // The list is kept from frame to frame (a tick run from an event's method makes its own).
    std::vector<PendingEvent> events;
    events.swap(pendingScratch_);
    events.clear();
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        const int layer = static_cast<int>(l);
        LayerRun& run = layers_[l];
        // A transition in progress is not interrupted: the next one is looked for on the tick
        // after it has finished.
        if (!run.next)
            if (const AnimatorStateTransition* t = ChooseTransition(layer)) Begin(run, layer, *t);
        Advance(run.current, layer, delta, run.weight, events);
        if (run.next) {
            // During a transition both states advance, and both deliver their events.
            Advance(*run.next, layer, delta, run.weight, events);
            // The elapsed time follows the animator's speed but not that of the states: at speed 2
            // with frames of 0.1 s, a duration of 0.4 is over on the second tick.
            run.transitionElapsed += static_cast<float>(delta);
            if (run.transitionElapsed >= run.transitionDuration) {
                // The new state keeps the time it gathered during the transition, so it goes on
                // from there without starting over.
                run.current = *run.next;
                run.next.reset();
            }
        }
    }
    // Called methods may play states, set parameters or destroy the object: deliver last, and
    // stop once the animator or its object is gone.
    const std::shared_ptr<AnimatorController> keep = controller_;
    const Ref<Animator> self(this);
    for (const PendingEvent& e : events) {
        if (!self || !IsAlive(gameObject())) return;
        const AnimatorState& s =
            keep->layers[static_cast<std::size_t>(e.layer)].states[static_cast<std::size_t>(e.state)];
        // The layer is passed as the scope, so states of the same name in two layers are warned
        // about separately.
        sender_.Send(*gameObject(), s.events[e.index], s.name, e.index, e.layer);
    }
    // The list goes back for the next tick only while the animator still exists, because
    // pendingScratch_ is gone with it.
    if (self && IsAlive(gameObject())) pendingScratch_.swap(events);
}

}  // namespace Host
