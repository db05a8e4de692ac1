/*
 * Registers the timeline types with their fields during static initialisation, and finds tracks by
 * name. An asset holds tracks, tracks hold clips and clips hold references, and each level is
 * registered in its own right. The strings given to Field are the keys an asset's JSON uses, so
 * changing one cuts off content written with the old key.
 */
#include "host/anim/TimelineAsset.h"

namespace Host {

namespace {
const TypeRegistration kReference = RegisterType<ClipReference>("Host.ClipReference")
                                        .Module("Host")
                                        .Field("name", &ClipReference::name)
                                        .Field("exposedName", &ClipReference::exposedName);
const TypeRegistration kClip = RegisterType<TimelineClip>("Host.TimelineClip")
                                   .Module("Host")
                                   .Field("displayName", &TimelineClip::displayName)
                                   .Field("start", &TimelineClip::start)
                                   .Field("duration", &TimelineClip::duration)
                                   .Field("references", &TimelineClip::references);
const TypeRegistration kTrack = RegisterType<TimelineTrack>("Host.TimelineTrack")
                                    .Module("Host")
                                    .Field("name", &TimelineTrack::name)
                                    .Field("behaviour", &TimelineTrack::behaviour)
                                    .Field("clips", &TimelineTrack::clips);
// Lists just what SignalMarker adds; inherited members are left to the AnimationEvent base.
const TypeRegistration kMarker = RegisterType<SignalMarker>("Host.SignalMarker")
                                     .Base<AnimationEvent>()
                                     .Module("Host")
                                     .Field("signal", &SignalMarker::signal)
                                     .Field("track", &SignalMarker::track);
}  // namespace

// Defines the static member HOST_REFLECTED declares, so it has to stand outside the unnamed
// namespace.
const TypeRegistration TimelineAsset::reflection_ = RegisterType<TimelineAsset>("Host.TimelineAsset")
                                                        .Base<DataAsset>()
                                                        .Module("Host")
                                                        .Field("duration", &TimelineAsset::duration)
                                                        .Field("tracks", &TimelineAsset::tracks)
                                                        .Field("markers", &TimelineAsset::markers);

// Compares names exactly, in track order, so the first of two equal names wins: with tracks A, B,
// B the name B gives 1.
int TimelineAsset::FindTrack(std::string_view trackName) const {
    for (std::size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].name == trackName) return static_cast<int>(i);
    return -1;
}

}  // namespace Host
