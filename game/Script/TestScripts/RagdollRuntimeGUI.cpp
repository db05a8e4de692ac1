#include "game/Script/TestScripts/RagdollRuntimeGUI.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/TestScripts/TestScriptsPatchNumbers.h"

const Host::TypeRegistration RagdollRuntimeGUI::reflection_ =
    Host::RegisterType<RagdollRuntimeGUI>("RagdollRuntimeGUI")
        .Base<Host::Behaviour>()
        .Field("Ragdolls", &RagdollRuntimeGUI::Ragdolls)
        .Field("ExplosiveForce", &RagdollRuntimeGUI::ExplosiveForce)
        .Field("UpwardModifier", &RagdollRuntimeGUI::UpwardModifier)
        .Field("ExplosiveRadius", &RagdollRuntimeGUI::ExplosiveRadius)
        .Field("guiButtonFontSize", &RagdollRuntimeGUI::guiButtonFontSize);

void RagdollRuntimeGUI::OnGUI() {
    if (Host::GuiSkin* skin = Host::Gui::skin()) {
        if (!defaultSkinAltered) {
            originalButtonFontSize = skin->button.fontSize;
            skin->button.fontSize = guiButtonFontSize;
            defaultSkinAltered = true;
        } else if (skin->button.fontSize != guiButtonFontSize) {
            skin->button.fontSize = guiButtonFontSize;
        }
    }
    if (Host::Gui::Button(Host::Rect(20, 20, 300, 60), "Enable Ragdoll")) {
        for (const auto& ragdoll : Ragdolls) {
            if (!Host::IsAlive(ragdoll)) continue;
            ragdoll->EnableRagdoll();
            // One push per ragdoll, each over all of them.
            Invoke([this] { Explode(); }, 0.25f);
        }
    } else if (Host::Gui::Button(Host::Rect(20, 100, 300, 60), "Enable Animator")) {
        for (const auto& ragdoll : Ragdolls)
            if (Host::IsAlive(ragdoll)) ragdoll->EnableAnimator();
    }
}

void RagdollRuntimeGUI::Explode() {
    BRASK_PATCH_HOOK_VOID(Brask::HotFix::PatchNo::RagdollRuntimeGUI_Explode);
    for (const auto& ragdoll : Ragdolls) {
        if (!Host::IsAlive(ragdoll)) continue;
        const Host::Vector3 at = ragdoll->transform()->position();
        for (const auto& body : ragdoll->Rigidbodies())
            if (Host::IsAlive(body)) body->AddExplosionForce(ExplosiveForce, at, ExplosiveRadius, UpwardModifier);
    }
}
