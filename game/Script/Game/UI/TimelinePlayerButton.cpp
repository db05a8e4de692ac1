/*
 * Restarts the director on the chosen timeline, or logs an error and leaves the director untouched
 * when either of the two is not set.
 */
#include "game/Script/Game/UI/TimelinePlayerButton.h"

#include "common/Runtime/Debug/D.h"

const Host::TypeRegistration TimelinePlayerButton::reflection_ =
    Host::RegisterType<TimelinePlayerButton>("TimelinePlayerButton")
        .Base<Host::Behaviour>()
        .Field("targetDirector", &TimelinePlayerButton::targetDirector)
        .Field("timelineToPlay", &TimelinePlayerButton::timelineToPlay)
        .Method("PlayTimeline", &TimelinePlayerButton::PlayTimeline);

void TimelinePlayerButton::PlayTimeline() {
    Host::PlayableDirector* director = targetDirector.Get();
    if (!director) {
        Qor::D::Error("����Ŀ��Playable Directorδ���ã�");
        return;
    }
    if (!timelineToPlay) {
        Qor::D::Error("����Ҫ���ŵ�Timeline�ʲ�δ���ã�");
        return;
    }
    director->SetPlayableAsset(timelineToPlay);
    // The time is reset after the asset is set and before Play, so a director stopped halfway does
    // not resume from there.
    director->SetTime(0);
    director->Play();
    Qor::D::Log("���ڲ���Timeline: " + timelineToPlay->name());
}
