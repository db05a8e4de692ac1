// Host::PlayableDirector: plays a timeline asset on scaled time at its graph's speed (play, pause,
// resume, stop, time, hold/loop/stop at the end), binds tracks and references to scene objects,
// fires signals at their marker times and raises played/paused/stopped. Advanced at
// HookOrder::Animation. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/anim/AnimationEvent.h"
#include "host/anim/PlayableBehaviour.h"
#include "host/anim/PlayableGraph.h"
#include "host/anim/TimelineAsset.h"
#include "host/base/EnumNames.h"
#include "host/base/Event.h"
#include "host/loop/PlayerLoop.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

// At the end: Hold keeps the last frame (and goes on playing), Loop starts over, None stops.
enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };
HOST_ENUM_NAMES(DirectorWrapMode, Hold, Loop, None);
// A stopped director reads as paused.
enum class PlayState { Paused = 0, Playing = 1 };
HOST_ENUM_NAMES(PlayState, Paused, Playing);

// A name on the director that leads to a scene object: track bindings and exposed references.
struct DirectorBinding {
    std::string name;
    Ref<GameObject> target;
};

class PlayableDirector : public Behaviour {
public:
    static constexpr LoopPhase kTickPhase = LoopPhase::Update;
    static constexpr int kTickOrder = HookOrder::Animation;

    const std::shared_ptr<TimelineAsset>& playableAsset() const { return asset_; }
    // Stops what plays first.
    void SetPlayableAsset(std::shared_ptr<TimelineAsset> asset);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }
    DirectorWrapMode extrapolationMode() const { return wrapMode_; }
    void SetExtrapolationMode(DirectorWrapMode mode) { wrapMode_ = mode; }
    // Where Play starts, in seconds.
    double initialTime() const { return initialTime_; }
    void SetInitialTime(double seconds) { initialTime_ = seconds; }

    // Starts from the initial time, or resumes when paused.
    void Play();
    void Play(std::shared_ptr<TimelineAsset> asset);
    void Pause();
    void Resume();
    // Ends playing, back to time 0; raises `stopped` when it was playing or paused.
    void Stop();
    PlayState state() const { return state_; }
    // Between Play and Stop (playing or paused).
    bool IsStarted() const { return started_; }

    // Seconds on the timeline; setting it does not fire the markers passed over.
    double time() const { return time_; }
    void SetTime(double seconds);
    double duration() const { return asset_ ? asset_->duration : 0.0; }
    // The graph built by Play, which lives until Stop; an invalid handle while stopped.
    PlayableGraph playableGraph() const;

    void SetGenericBinding(std::string_view track, GameObject* target);
    GameObject* GetGenericBinding(std::string_view track) const;
    void SetReferenceValue(std::string_view name, GameObject* target);
    // The object of the exposed reference `name`, or none.
    GameObject* GetReferenceValue(std::string_view name) const;
    // The object the clip's reference slot `slot` leads to through this director, or none.
    GameObject* Resolve(const TimelineClip& clip, std::string_view slot) const;

    Event<PlayableDirector*> played;
    Event<PlayableDirector*> paused;
    Event<PlayableDirector*> stopped;
    Event<PlayableDirector*, const SignalMarker&> signalEmitted;

    void Tick();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Playable;
    struct ClipRun {
        std::size_t track;
        std::size_t clip;
        std::unique_ptr<PlayableBehaviour> behaviour;
        bool active = false;
    };

    void StartGraph();
    // Plays or leaves each clip at time_; `ending` counts the very end as inside the last clips.
    void ProcessClips(bool ending);
    FrameData Frame(const ClipRun& run) const;
    static GameObject* Lookup(const std::vector<DirectorBinding>& list, std::string_view name);
    static void Assign(std::vector<DirectorBinding>& list, std::string_view name, GameObject* target);

    std::shared_ptr<TimelineAsset> asset_;
    bool playOnAwake_ = true;
    DirectorWrapMode wrapMode_ = DirectorWrapMode::None;
    double initialTime_ = 0.0;
    std::vector<DirectorBinding> bindings_;
    std::vector<DirectorBinding> references_;

    PlayState state_ = PlayState::Paused;
    bool started_ = false;
    double time_ = 0.0;
    double elapsed_ = 0.0;  // timeline seconds since the start, not wrapped by loops
    bool fresh_ = false;
    std::shared_ptr<TimelineAsset> graphAsset_;  // the asset the running clips belong to
    std::vector<ClipRun> clips_;
    std::uint64_t graph_ = 0;  // counts the graphs built, so a handle knows its own
    double speed_ = 1.0;       // the graph's root speed (Playable::SetSpeed)
    AnimationEventSender sender_;
    HOST_REFLECTED;
};

}  // namespace Host
