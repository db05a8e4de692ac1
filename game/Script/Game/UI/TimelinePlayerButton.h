// TimelinePlayerButton: plays one timeline asset from its start on one director when its button
// calls PlayTimeline. Main thread.
#pragma once

#include <memory>

#include "host/anim/PlayableDirector.h"
#include "host/anim/TimelineAsset.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

class TimelinePlayerButton : public Host::Behaviour {
public:
    // Restarts `timelineToPlay` on `targetDirector` from time 0, also when it already plays.
    void PlayTimeline();

    // Set per scene object.
    Host::Ref<Host::PlayableDirector> targetDirector;
    std::shared_ptr<Host::TimelineAsset> timelineToPlay;

private:
    static const Host::TypeRegistration reflection_;
};
