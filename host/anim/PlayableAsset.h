// Host::PlayableAsset: a clip asset that makes the behaviour the director plays for its clip. A
// track may name a registered type deriving it in place of a behaviour type; the director then
// makes one asset per clip when it starts playing and asks it for the clip's behaviour, which
// resolves the clip's exposed references through the director. Main thread.
#pragma once

#include <memory>

namespace Host {

class GameObject;
class PlayableBehaviour;
class PlayableDirector;
struct TimelineClip;

class PlayableAsset {
public:
    virtual ~PlayableAsset() = default;

    // The behaviour to play for `clip` (none for a clip that does nothing); `owner` is the
    // director's object. Exposed references: `director.Resolve(clip, slot)`.
    virtual std::unique_ptr<PlayableBehaviour> CreatePlayable(PlayableDirector& director, const TimelineClip& clip,
                                                              GameObject* owner) = 0;
};

}  // namespace Host
