/*
 * Plays one clip of a list at a time and calls methods of the object's components as the clip
 * passes its events. The clip that plays is held as an index into the list, -1 for none, with its
 * time in seconds and a flag for a start not ticked yet. Play sets all three, Tick moves the time
 * and sends the events passed, and Stop clears the index alone.
 */
#include "host/anim/Animation.h"

#include <algorithm>

#include "host/anim/Ticker.h"
#include "host/base/Log.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"

namespace Host {

namespace {
const TypeRegistration kClip = RegisterType<AnimationClip>("Host.AnimationClip")
                                   .Module("Host")
                                   .Field("name", &AnimationClip::name)
                                   .Field("length", &AnimationClip::length)
                                   .Field("loop", &AnimationClip::loop)
                                   .Field("events", &AnimationClip::events);
}  // namespace

const TypeRegistration Animation::reflection_ = RegisterType<Animation>("Host.Animation")
                                                    .Base<Behaviour>()
                                                    .Module("Host")
                                                    .Field("clip", &Animation::clip_)
                                                    .Field("clips", &Animation::clips_)
                                                    .Field("playAutomatically", &Animation::playAutomatically_)
                                                    .Method("Play", [](Animation& a) { a.Play(); })
                                                    .Method("Stop", &Animation::Stop);

void Animation::OnEnable() {
    Ticker<Animation>::Add(this);
    // Looking the default clip up first keeps Play from warning on an object whose default clip is
    // not in its list.
    if (playAutomatically_ && Find(clip_) >= 0) Play();
}

// Stopping here means that a component enabled again does not resume: it starts its default clip
// from 0, or stays idle when playAutomatically is off.
void Animation::OnDisable() {
    Ticker<Animation>::Remove(this);
    Stop();
}

int Animation::Find(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animation::AddClip(AnimationClip clip) {
    const int at = Find(clip.name);
    if (at >= 0) {
        // The clip that plays is replaced under it: start it over.
        if (at == playing_) time_ = 0.0, fresh_ = true;
        clips_[static_cast<std::size_t>(at)] = std::move(clip);
    } else {
        // Appending leaves the positions of the other clips as they were, so playing_ still points
        // at the same clip.
        clips_.push_back(std::move(clip));
    }
}

bool Animation::Play() {
    if (clip_.empty()) return false;
    return Play(clip_);
}

bool Animation::Play(std::string_view name) {
    const int at = Find(name);
    if (at < 0) {
        Log::Warning("Animation on '" + gameObject()->name() + "': no clip '" + std::string(name) + "'");
        return false;
    }
    // Calling Play every frame with the same name is therefore harmless; to rewind a clip, call
    // Stop first.
    if (at == playing_) return true;
    playing_ = at;
    time_ = 0.0;
    fresh_ = true;
    return true;
}

void Animation::Stop() {
    playing_ = -1;
}

bool Animation::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && clips_[static_cast<std::size_t>(playing_)].name == name;
}

void Animation::Tick() {
    if (playing_ < 0) return;
    const AnimationClip& c = clips_[static_cast<std::size_t>(playing_)];
    const double from = time_;
    double to = time_ + Time::DeltaTime();
    const bool ends = !c.loop && to >= c.length;
    // A clip that ends is clamped to its length, so that an event placed exactly there is still
    // passed: with length 1.0, a step from 0.95 by 0.1 covers (0.95, 1.0].
    if (ends) to = std::max<double>(c.length, from);
    time_ = to;
    std::vector<std::size_t> due;
    ForEachEventBetween(c.events, c.length, c.loop, from, to, fresh_, [&](std::size_t i) { due.push_back(i); });
    fresh_ = false;
    // Cleared before the events are sent, so that a method called by the end event can Play the
    // same clip again; otherwise Play would take it as still playing and do nothing.
    if (ends) playing_ = -1;
    if (due.empty()) return;
    // Called methods may replace or add clips: deliver from a copy of this one.
    const AnimationClip clip = c;
    const Ref<Animation> self(this);
    for (std::size_t i : due) {
        if (!self || !IsAlive(gameObject())) return;
        sender_.Send(*gameObject(), clip.events[i], clip.name, i);
    }
}

}  // namespace Host
