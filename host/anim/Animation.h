// Host::Animation: the simple clip player: a list of named clips, one of them the default, played
// one at a time on scaled time; their events call methods of the object's components (an event at
// a clip's length is its end event). Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/anim/AnimationEvent.h"
#include "host/loop/PlayerLoop.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;
};

class Animation : public Behaviour {
public:
    static constexpr LoopPhase kTickPhase = LoopPhase::Update;
    static constexpr int kTickOrder = HookOrder::Animation;

    // The default clip's name.
    const std::string& clip() const { return clip_; }
    void SetClip(std::string name) { clip_ = std::move(name); }
    const std::vector<AnimationClip>& clips() const { return clips_; }
    // Adds or replaces the clip of that name.
    void AddClip(AnimationClip clip);
    int GetClipCount() const { return static_cast<int>(clips_.size()); }
    // Plays the default clip when the component is enabled.
    bool playAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool value) { playAutomatically_ = value; }

    // Plays the default clip; false when there is none.
    bool Play();
    // Plays the named clip, stopping another; a clip that already plays goes on without rewinding.
    // False (and a warning naming the object and the clip) when there is no such clip.
    bool Play(std::string_view name);
    void Stop();
    bool isPlaying() const { return playing_ >= 0; }
    bool IsPlaying(std::string_view name) const;
    // Seconds into the clip that plays (0 when none).
    float time() const { return playing_ >= 0 ? static_cast<float>(time_) : 0.0f; }

    void Tick();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int Find(std::string_view name) const;

    std::string clip_;
    std::vector<AnimationClip> clips_;
    bool playAutomatically_ = true;

    int playing_ = -1;
    double time_ = 0.0;
    bool fresh_ = false;
    AnimationEventSender sender_;
    HOST_REFLECTED;
};

}  // namespace Host
