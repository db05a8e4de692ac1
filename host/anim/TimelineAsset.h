// Host::TimelineAsset: a cutscene's data: duration, tracks of clips (bound to scene objects by
// the director, clips optionally driving behaviours of a registered type) and signal markers. A
// data asset (content/README.md "Timelines"). Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/anim/AnimationEvent.h"
#include "host/assets/DataAsset.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

// A clip's named slot for a scene object, filled by the director's reference of `exposedName`.
struct ClipReference {
    std::string name;
    std::string exposedName;
};

struct TimelineClip {
    std::string displayName;
    double start = 0.0;     // seconds on the timeline
    double duration = 1.0;  // seconds
    std::vector<ClipReference> references;
};

struct TimelineTrack {
    std::string name;
    // A registered type deriving Host.PlayableBehaviour made for each clip; "" for none.
    std::string behaviour;
    std::vector<TimelineClip> clips;
};

// At `time` the director raises its signal event; a marker naming a function also calls it (with
// the event's argument) on the components of its track's bound object, or of the director's own
// object when it names no track.
struct SignalMarker : AnimationEvent {
    std::string signal;
    std::string track;
};

class TimelineAsset : public DataAsset {
public:
    double duration = 0.0;  // seconds
    std::vector<TimelineTrack> tracks;
    std::vector<SignalMarker> markers;

    // The index of the named track, or -1.
    int FindTrack(std::string_view trackName) const;
    HOST_REFLECTED;
};

}  // namespace Host
