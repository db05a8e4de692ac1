// The timeline's transform track: each clip (TransformPlayableAsset) moves the track's bound object
// from a start transform to an end transform over the clip's length, both exposed references the
// director resolves. TransformTrack is the track type; its clips do the work. Main thread.
#pragma once

#include <memory>

#include "host/anim/PlayableAsset.h"
#include "host/anim/PlayableBehaviour.h"
#include "host/object/Object.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"

// The clip's behaviour: moves `target` (the bound object, taken at the first processed frame).
class TransformPlayableBehaviour : public Host::PlayableBehaviour {
public:
    void Initialize(Host::Transform* start, Host::Transform* end);

    void OnBehaviourPlay(const Host::FrameData& info) override;
    void ProcessFrame(const Host::FrameData& info, Host::GameObject* binding) override;

    Host::Ref<Host::Transform> target;
    Host::Ref<Host::Transform> startTransform;
    Host::Ref<Host::Transform> endTransform;
    bool isPlay = false;
};

// The clip asset: its two exposed references are the clip's slots "startTransform" and
// "endTransform".
class TransformPlayableAsset : public Host::PlayableAsset {
public:
    std::unique_ptr<Host::PlayableBehaviour> CreatePlayable(Host::PlayableDirector& director,
                                                            const Host::TimelineClip& clip,
                                                            Host::GameObject* owner) override;
    bool IsValid() const { return true; }
    Host::Transform* GetStartTransform() const { return nullptr; }
    Host::Transform* GetEndTransform() const { return nullptr; }
};

// The track type a timeline names for its transform clips ("TransformTrack"): each of its clips is
// a TransformPlayableAsset; the track has no behaviour of its own.
class TransformTrack : public Host::PlayableAsset {
public:
    std::unique_ptr<Host::PlayableBehaviour> CreatePlayable(Host::PlayableDirector& director,
                                                            const Host::TimelineClip& clip,
                                                            Host::GameObject* owner) override;
};
