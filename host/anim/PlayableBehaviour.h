// Host::PlayableBehaviour: what a clip of a timeline track does while the director plays it. A
// track names a registered type deriving this one; the director makes one per clip when it
// starts playing and drops them when it stops. Main thread.
#pragma once

namespace Host {

class GameObject;
class PlayableDirector;
struct TimelineClip;

// The clip as the director plays it this frame.
struct FrameData {
    double localTime = 0.0;  // seconds into the clip
    double duration = 0.0;   // the clip's seconds
    const TimelineClip* clip = nullptr;
    PlayableDirector* director = nullptr;
};

class PlayableBehaviour {
public:
    virtual ~PlayableBehaviour() = default;

    // The director started and stopped playing.
    virtual void OnGraphStart(PlayableDirector& /*director*/) {}
    virtual void OnGraphStop(PlayableDirector& /*director*/) {}
    // The clip started playing (entered, or resumed), and stopped (left, or paused).
    virtual void OnBehaviourPlay(const FrameData& /*info*/) {}
    virtual void OnBehaviourPause(const FrameData& /*info*/) {}
    // Each frame the clip plays: first prepare, then process with the track's bound object (none
    // when unbound).
    virtual void PrepareFrame(const FrameData& /*info*/) {}
    virtual void ProcessFrame(const FrameData& /*info*/, GameObject* /*binding*/) {}
};

}  // namespace Host
