/*
 * Plays a timeline: each frame it moves the time forward, starts, runs and pauses the behaviours
 * of the clips under that time, then sends the markers that were passed. StartGraph builds one run
 * per clip from the asset, Tick advances the time and hands over to ProcessClips, and Stop tears
 * the runs down. The playing asset is held in graphAsset_, apart from the assigned one, because
 * runs store track and clip indices into it. Behaviours and event handlers may stop or destroy the
 * director, so the code tests a Ref to itself and started_ again after calling out.
 */
#include "host/anim/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "host/anim/PlayableAsset.h"
#include "host/anim/Ticker.h"
#include "host/base/Log.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"

namespace Host {

namespace {
const EnumRegistration kWrapMode = RegisterEnum<DirectorWrapMode>("Host.DirectorWrapMode");
const EnumRegistration kPlayState = RegisterEnum<PlayState>("Host.PlayState");
const TypeRegistration kBinding = RegisterType<DirectorBinding>("Host.DirectorBinding")
                                      .Module("Host")
                                      .Field("name", &DirectorBinding::name)
                                      .Field("target", &DirectorBinding::target);
// StartGraph tests a track's named type against these two bases to decide how its behaviours are
// made.
const TypeRegistration kBehaviour = RegisterType<PlayableBehaviour>("Host.PlayableBehaviour").Module("Host");
const TypeRegistration kClipAsset = RegisterType<PlayableAsset>("Host.PlayableAsset").Module("Host");
}  // namespace

// Only the settings are registered; running state such as the time and the clip runs is not. Play
// needs the lambda because it is overloaded.
const TypeRegistration PlayableDirector::reflection_ = RegisterType<PlayableDirector>("Host.PlayableDirector")
                                                           .Base<Behaviour>()
                                                           .Module("Host")
                                                           .Field("playableAsset", &PlayableDirector::asset_)
                                                           .Field("playOnAwake", &PlayableDirector::playOnAwake_)
                                                           .Field("extrapolationMode", &PlayableDirector::wrapMode_)
                                                           .Field("initialTime", &PlayableDirector::initialTime_)
                                                           .Field("bindings", &PlayableDirector::bindings_)
                                                           .Field("references", &PlayableDirector::references_)
                                                           .Method("Play", [](PlayableDirector& d) { d.Play(); })
                                                           .Method("Stop", &PlayableDirector::Stop);

void PlayableDirector::OnEnable() {
    Ticker<PlayableDirector>::Add(this);
    // OnDisable stops the graph, so enabling again begins at the initial time instead of resuming.
    if (playOnAwake_ && asset_) Play();
}

void PlayableDirector::OnDisable() {
    Ticker<PlayableDirector>::Remove(this);
    Stop();
}

void PlayableDirector::SetPlayableAsset(std::shared_ptr<TimelineAsset> asset) {
    // Assigning the same asset leaves a running graph alone; a different one, or null, stops it
    // first.
    if (asset == asset_) return;
    Stop();
    asset_ = std::move(asset);
}

void PlayableDirector::Play(std::shared_ptr<TimelineAsset> asset) {
    SetPlayableAsset(std::move(asset));
    Play();
}

// Starts, resumes or does nothing: when already playing, Resume returns early, so the time is not
// reset.
void PlayableDirector::Play() {
    if (!asset_) return;
    if (started_) {
        Resume();
        return;
    }
    StartGraph();
    const Ref<PlayableDirector> self(this);
    played.Raise(this);
    // Clips at the initial time begin now instead of waiting for the next Tick. The tests are
    // needed because a handler of played may have destroyed, stopped or paused the director.
    // Markers wait for Tick.
    if (self && started_ && state_ == PlayState::Playing) ProcessClips(false);
}

void PlayableDirector::StartGraph() {
    started_ = true;
    // Gives each start its own number, which playableGraph puts in its handle.
    ++graph_;
    speed_ = 1.0;
    state_ = PlayState::Playing;
    // Overwrites anything SetTime stored while stopped, so a seek has to come after Play.
    time_ = elapsed_ = initialTime_;
    fresh_ = true;
    graphAsset_ = asset_;
    clips_.clear();
    for (std::size_t t = 0; t < asset_->tracks.size(); ++t) {
        const TimelineTrack& track = asset_->tracks[t];
        const TypeInfo* type = nullptr;
        bool clipAsset = false;
        if (!track.behaviour.empty()) {
            type = TypeRegistry::Find(track.behaviour);
            clipAsset = type && type->IsAssignableTo(*TypeRegistry::Of<PlayableAsset>());
            const TypeInfo* base = TypeRegistry::Of<PlayableBehaviour>();
            if (!type || !(clipAsset || type->IsAssignableTo(*base)) || !type->CanCreate()) {
                Log::Warning("PlayableDirector on '" + gameObject()->name() + "': track '" + track.name + "' names '" +
                             track.behaviour + "', which is no behaviour type");
                // The track's clips still get runs, only without a behaviour, so a bad type name
                // silences one track and the rest of the timeline plays.
                type = nullptr;
            }
        }
        for (std::size_t c = 0; c < track.clips.size(); ++c) {
            std::unique_ptr<PlayableBehaviour> behaviour;
            // The asset is only used to make the behaviour and is not stored in the run.
            if (type && clipAsset)
                behaviour = type->CreateAs<PlayableAsset>()->CreatePlayable(*this, track.clips[c], gameObject());
            else if (type)
                behaviour = type->CreateAs<PlayableBehaviour>();
            clips_.push_back({t, c, std::move(behaviour), false});
        }
    }
    // A separate pass, so each behaviour of the graph exists before the first OnGraphStart is
    // called.
    for (auto& run : clips_)
        if (run.behaviour) run.behaviour->OnGraphStart(*this);
}

// The runs keep their active flag, which is how Resume knows which clips to start again. The state
// changes before the callbacks, so they already see the director paused.
void PlayableDirector::Pause() {
    if (!started_ || state_ != PlayState::Playing) return;
    state_ = PlayState::Paused;
    for (auto& run : clips_)
        if (run.active && run.behaviour) run.behaviour->OnBehaviourPause(Frame(run));
    paused.Raise(this);
}

void PlayableDirector::Resume() {
    if (!started_ || state_ != PlayState::Paused) return;
    state_ = PlayState::Playing;
    for (auto& run : clips_)
        if (run.active && run.behaviour) run.behaviour->OnBehaviourPlay(Frame(run));
    played.Raise(this);
}

void PlayableDirector::Stop() {
    if (!started_) return;
    started_ = false;
    state_ = PlayState::Paused;
    // The behaviours leave first; what they call back finds the director stopped.
    std::vector<ClipRun> ending = std::move(clips_);
    clips_.clear();
    for (auto& run : ending) {
        if (!run.behaviour) continue;
        if (run.active) run.behaviour->OnBehaviourPause(Frame(run));
        run.behaviour->OnGraphStop(*this);
    }
    // Must come after the loop: Frame reads graphAsset_ and time_ for the final OnBehaviourPause
    // calls.
    graphAsset_.reset();
    time_ = elapsed_ = 0.0;
    stopped.Raise(this);
}

// Processes no clips itself. The next Tick continues from here, so while paused a seek shows only
// after resuming.
void PlayableDirector::SetTime(double seconds) {
    time_ = elapsed_ = seconds;
    fresh_ = true;
}

// Needs graphAsset_ set. At time 3.5 a clip starting at 2 gets local time 1.5. For a clip being
// left, the time has already moved on, so the local time can exceed the duration, or be negative
// after a loop wraps.
FrameData PlayableDirector::Frame(const ClipRun& run) const {
    const TimelineClip& clip = graphAsset_->tracks[run.track].clips[run.clip];
    return {time_ - clip.start, clip.duration, &clip, const_cast<PlayableDirector*>(this)};
}

void PlayableDirector::ProcessClips(bool ending) {
    const Ref<PlayableDirector> self(this);
    // Keeps the tracks and clips referenced below alive even if a callback stops the director and
    // drops graphAsset_.
    const std::shared_ptr<TimelineAsset> keep = graphAsset_;
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (!self || !started_ || graphAsset_ != keep) return;
        ClipRun& run = clips_[i];
        const TimelineTrack& track = keep->tracks[run.track];
        const TimelineClip& clip = track.clips[run.clip];
        const double end = clip.start + clip.duration;
        // The end is exclusive: a clip at 2 lasting 3 covers 2 up to but not including 5, so one
        // starting at 5 takes over without overlap. With ending set, time 5 exactly still counts,
        // which lets a clip reaching the timeline's end show its last frame.
        const bool inside = time_ >= clip.start && (time_ < end || (ending && time_ == end));
        if (!run.behaviour) {
            run.active = inside;
            continue;
        }
        PlayableBehaviour* b = run.behaviour.get();
        if (inside != run.active) {
            run.active = inside;
            if (inside)
                b->OnBehaviourPlay(Frame(run));
            else
                b->OnBehaviourPause(Frame(run));
        }
        // OnBehaviourPlay may have stopped or destroyed the director, so this is tested before the
        // behaviour is touched again.
        if (!inside || !self || !started_) continue;
        b->PrepareFrame(Frame(run));
        if (self && started_) b->ProcessFrame(Frame(run), GetGenericBinding(track.name));
    }
}

// Order matters: the new time is stored first, then clips are processed, then markers are sent,
// and only then does a finished timeline stop.
void PlayableDirector::Tick() {
    if (!started_ || state_ != PlayState::Playing || !graphAsset_) return;
    const std::shared_ptr<TimelineAsset> asset = graphAsset_;
    const double length = asset->duration;
    const double from = elapsed_;
    // Timelines play forward only: a negative or not finite speed holds, like 0.
    const double speed = std::isfinite(speed_) && speed_ > 0.0 ? speed_ : 0.0;
    double to = elapsed_ + Time::DeltaTime() * speed;
    const bool loop = wrapMode_ == DirectorWrapMode::Loop && length > 0.0;
    bool ends = false;
    if (!loop && to >= length) {
        // Clamps to the length without moving backwards: with length 10, going from 9.5 by 1 gives
        // 10, but after a seek to 12 it stays at 12.
        to = std::max(length, from);
        ends = wrapMode_ == DirectorWrapMode::None;
    }
    // Indices are gathered before anything is called, so a callback that seeks cannot change which
    // markers are due this frame.
    std::vector<std::size_t> due;
    ForEachEventBetween(asset->markers, static_cast<float>(length), loop, from, to, fresh_,
                        [&](std::size_t i) { due.push_back(i); });
    fresh_ = false;
    elapsed_ = to;
    // When looping, elapsed_ keeps growing while time_ wraps: with length 10, 9.5 plus 1 stores
    // 10.5 and plays at 0.5. Marker search uses the unwrapped values, so from never exceeds to.
    time_ = loop ? std::fmod(to, length) : to;

    const Ref<PlayableDirector> self(this);
    ProcessClips(ends || wrapMode_ == DirectorWrapMode::Hold);
    for (std::size_t i : due) {
        if (!self) return;
        const SignalMarker& m = asset->markers[i];
        // Raised for each due marker, even one without a function name; only those with one go on
        // to a receiver.
        signalEmitted.Raise(this, m);
        if (!self || m.functionName.empty()) continue;
        // A marker without a track goes to the director's own object, otherwise to whatever is
        // bound under that track name.
        GameObject* receiver = m.track.empty() ? gameObject() : GetGenericBinding(m.track);
        if (!receiver) {
            const std::string where = "PlayableDirector on '" + gameObject()->name() + "': signal '" + m.signal + "' ";
            Log::Warning(asset->FindTrack(m.track) < 0
                             ? where + "names no track '" + m.track + "'"
                             : where + "goes to track '" + m.track + "', which is bound to nothing");
            continue;
        }
        sender_.Send(*receiver, m, m.signal.empty() ? m.functionName : m.signal, i);
    }
    // A handler may already have stopped the director or started another asset, and that must not
    // be stopped here.
    if (self && ends && started_ && graphAsset_ == asset) Stop();
}

PlayableGraph PlayableDirector::playableGraph() const {
    if (!started_) return {};
    return {const_cast<PlayableDirector*>(this), graph_};
}

// The first entry with the name decides, even if its target gives null; later duplicates are not
// tried.
GameObject* PlayableDirector::Lookup(const std::vector<DirectorBinding>& list, std::string_view name) {
    for (const auto& b : list)
        if (b.name == name) return b.target.Get();
    return nullptr;
}

// Changes the same first entry that Lookup reads, or appends one. A null target keeps the entry
// and leaves it unbound.
void PlayableDirector::Assign(std::vector<DirectorBinding>& list, std::string_view name, GameObject* target) {
    for (auto& b : list)
        if (b.name == name) {
            b.target = target;
            return;
        }
    list.push_back({std::string(name), target});
}

// Bindings go by track name, so tracks sharing a name share one object.
void PlayableDirector::SetGenericBinding(std::string_view track, GameObject* target) {
    Assign(bindings_, track, target);
}
GameObject* PlayableDirector::GetGenericBinding(std::string_view track) const {
    return Lookup(bindings_, track);
}
void PlayableDirector::SetReferenceValue(std::string_view name, GameObject* target) {
    Assign(references_, name, target);
}
GameObject* PlayableDirector::GetReferenceValue(std::string_view name) const {
    return Lookup(references_, name);
}

// Two lookups: the clip maps its slot to an exposed name, and the director maps that to an object.
// A slot "door" exposed as "mainDoor" returns what SetReferenceValue stored under "mainDoor", so
// clips using the same exposed name share it. Null if either step finds nothing.
GameObject* PlayableDirector::Resolve(const TimelineClip& clip, std::string_view slot) const {
    for (const auto& r : clip.references)
        if (r.name == slot) return GetReferenceValue(r.exposedName);
    return nullptr;
}

}  // namespace Host
