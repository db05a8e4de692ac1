/*
 * Blends an object's position, rotation and scale from one transform to another over a timeline
 * clip. CreatePlayable resolves the two ends through the director and hands them to a behaviour,
 * whose ProcessFrame writes the blended pose once OnBehaviourPlay has run.
 */
#include "game/Script/Game/UI/TransformTrack.h"

#include <algorithm>

#include "host/anim/PlayableDirector.h"
#include "host/base/Quaternion.h"
#include "host/object/GameObject.h"

namespace {
const Host::TypeRegistration kAsset =
    Host::RegisterType<TransformPlayableAsset>("TransformPlayableAsset").Base<Host::PlayableAsset>();
const Host::TypeRegistration kTrack = Host::RegisterType<TransformTrack>("TransformTrack").Base<Host::PlayableAsset>();
Host::Transform* TransformOf(Host::GameObject* g) {
    return g ? g->transform() : nullptr;
}
}  // namespace

std::unique_ptr<Host::PlayableBehaviour> TransformPlayableAsset::CreatePlayable(Host::PlayableDirector& director,
                                                                                const Host::TimelineClip& clip,
                                                                                Host::GameObject*) {
    auto behaviour = std::make_unique<TransformPlayableBehaviour>();
    // An end that resolves to nothing is stored as null, and ProcessFrame then leaves the object
    // as it is.
    behaviour->Initialize(TransformOf(director.Resolve(clip, "startTransform")),
                          TransformOf(director.Resolve(clip, "endTransform")));
    return behaviour;
}

std::unique_ptr<Host::PlayableBehaviour> TransformTrack::CreatePlayable(Host::PlayableDirector& director,
                                                                        const Host::TimelineClip& clip,
                                                                        Host::GameObject* owner) {
    // A temporary asset is enough, since the behaviour it makes keeps the two transforms and no
    // link to the asset.
    TransformPlayableAsset asset;
    return asset.CreatePlayable(director, clip, owner);
}

void TransformPlayableBehaviour::Initialize(Host::Transform* start, Host::Transform* end) {
    startTransform = start;
    endTransform = end;
}

void TransformPlayableBehaviour::OnBehaviourPlay(const Host::FrameData&) {
    isPlay = true;
}

void TransformPlayableBehaviour::ProcessFrame(const Host::FrameData& info, Host::GameObject* binding) {
    if (!isPlay) return;
    // The first bound object is kept as the target; a different binding is ignored while that one
    // exists.
    if (!target && binding) target = binding->transform();
    Host::Transform* t = target.Get();
    Host::Transform* from = startTransform.Get();
    Host::Transform* to = endTransform.Get();
    if (!t || !from || !to) return;
    // At 0.5 seconds into a 2-second clip this is 0.25, so x going from 0 to 8 stands at 2. A clip
    // without length goes straight to the end pose.
    const float raw = info.duration > 0 ? static_cast<float>(info.localTime / info.duration) : 1.0f;
    const float f = std::clamp(raw, 0.0f, 1.0f);
    // Both ends are read anew each frame, so they may move while the clip plays.
    t->SetPosition(from->position() + (to->position() - from->position()) * f);
    t->SetRotation(Host::Quaternion::Lerp(from->rotation(), to->rotation(), raw));
    t->SetLocalScale(from->localScale() + (to->localScale() - from->localScale()) * f);
}
