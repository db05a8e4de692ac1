#include "game/Script/Game/Unit/HitFeedback.h"

#include "game/HotFix/Runtime/PatchHook.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration HitFeedback::reflection_ = Host::RegisterType<HitFeedback>("HitFeedback")
                                                            .Base<Host::Behaviour>()
                                                            .Field("shakeDuration", &HitFeedback::shakeDuration)
                                                            .Field("shakeMagnitude", &HitFeedback::shakeMagnitude);

void HitFeedback::Play() {
    BRASK_PATCH_HOOK_VOID(PatchNo::HitFeedback_Play);
    ++playCount;
}
