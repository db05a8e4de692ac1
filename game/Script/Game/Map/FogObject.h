// FogObject: a fog volume on a map object, found by the map registry by name or id. It registers
// with the map when it is created and leaves when it is destroyed; the trigger rules lift it. Its
// renderer's colour fades in when it stands again and out when it lifts; its navigation obstacle
// keeps agents out while it stands and goes at once when it lifts, so that the way is free while
// the bank still fades. Main thread.
#pragma once

#include <memory>
#include <string>

#include "host/base/Color.h"
#include "host/nav/NavMeshObstacle.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Material.h"
#include "host/render/Renderer.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"

class FogObject : public Host::Behaviour {
public:
    const std::string& FogName() const { return _fogName; }
    int FogID() const { return _fogId; }
    bool IsActive() const { return _isActive; }
    bool AffectNavigation() const { return _affectNavigation; }

    // Nothing when it already stands; else it stands again, fading in, and logs.
    void Activate();
    // Nothing when it is already lifted; else a type above 0 unlocks that navigation area for the
    // hero and the obstacle goes off at once, and the fog fades out, its renderer going off after
    // the fade.
    void Deactivate(int navAgentType);
    // The state at once, without a fade (a running one stops).
    void ForceSetActive(bool active);
    // Store only: the map keeps the keys it registered.
    void SetFogName(std::string name) { _fogName = std::move(name); }
    void SetFogId(int id) { _fogId = id; }
    // The obstacle is on exactly while the flag is set and the fog stands.
    void SetAffectNavigation(bool flag);
    // Applied at once while the fog stands.
    void SetFogColor(Host::Color color);
    // Seconds.
    void SetFadeDuration(float fadeIn, float fadeOut);

    // Set per scene object.
    std::string _fogName = "DefaultFog";
    int _fogId = 0;
    Host::Ref<Host::Renderer> _fogRenderer;  // the object's own when unset
    std::shared_ptr<Host::Material> _fogMaterial;
    Host::Color _fogColor{0.5f, 0.5f, 0.5f, 0.8f};
    bool _isActive = true;
    float _fadeInDuration = 1;
    float _fadeOutDuration = 1;
    Host::Ref<Host::NavMeshObstacle> _navMeshObstacle;  // the object's own, or one added
    bool _affectNavigation = true;

protected:
    // Finds its renderer and obstacle, hands the renderer its material and registers with the map.
    void Awake() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    Host::Routine FadeIn();
    Host::Routine FadeOut();
    // The renderer's own material, or none without a renderer or material.
    std::shared_ptr<Host::Material> FogMaterial() const;
    void SetColor(Host::Color color) const;
    // Stops a running fade, then starts `fade` (the one of a stand or a lift).
    void StartFade(Host::Routine fade);
    // The end of a lift's fade: the renderer off, and the line.
    void FinishFadeOut();

    Host::RoutineHandle _fade;
};
