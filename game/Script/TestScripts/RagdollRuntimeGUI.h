// RagdollRuntimeGUI: two test buttons over the game: "Enable Ragdoll" switches the listed ragdolls
// on and pushes their bones apart 0.25 s later; "Enable Animator" switches them back. Main thread.
#pragma once

#include <vector>

#include "game/Script/TestScripts/RagdollEnabler.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/Gui.h"

class RagdollRuntimeGUI : public Host::GuiBehaviour {
public:
    std::vector<Host::Ref<RagdollEnabler>> Ragdolls;
    float ExplosiveForce = 5000.0f;
    float UpwardModifier = 2.0f;
    float ExplosiveRadius = 2.0f;
    int guiButtonFontSize = 30;

    // Pushes every bone of every ragdoll away from its ragdoll's position.
    void Explode();
    HOST_REFLECTED;

protected:
    void OnGUI() override;

private:
    bool defaultSkinAltered = false;
    int originalButtonFontSize = 0;
};
