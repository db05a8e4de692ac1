/*
 * Passes the end of a panel animation on to DisplayNextPiece, which lets clicks through again and
 * starts typing the line; an empty dialogue reference makes it do nothing.
 */
#include "game/Script/Game/UI/AnimationCallback.h"

#include "game/Script/Game/UI/DialogueSystem.h"

const Host::TypeRegistration AnimationCallback::reflection_ =
    Host::RegisterType<AnimationCallback>("AnimationCallback")
        .Base<Host::Behaviour>()
        .Field("dialogueSystem", &AnimationCallback::dialogueSystem)
        .Method("OnAnimationFinished", &AnimationCallback::OnAnimationFinished);

void AnimationCallback::OnAnimationFinished() {
    if (DialogueSystem* dialogue = dialogueSystem.Get()) dialogue->DisplayNextPiece();
}
