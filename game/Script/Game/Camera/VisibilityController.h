// VisibilityController: switches an object's renderers off while the object is outside the main
// camera's view or hidden behind geometry of the occlusion layers, and on again when it can be
// seen. Checks every checkInterval seconds of game time, allocation-free. Main thread.
#pragma once

#include <vector>

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Camera.h"
#include "host/render/Renderer.h"

class VisibilityController : public Host::Behaviour {
public:
    // Set in the scene.
    float checkInterval = 0.2f;  // seconds
    bool includeChildren = true;
    int occlusionLayers = 0;  // layer mask of the colliders that can hide the object

    bool IsVisible() const { return isVisible; }

protected:
    void Start() override;
    void Update() override;

private:
    HOST_REFLECTED;
    void Check();
    bool InView(const Host::Camera& camera) const;
    bool Occluded(const Host::Camera& camera) const;

    Host::Ref<Host::Camera> mainCamera;
    std::vector<Host::Ref<Host::Renderer>> objectRenderers;
    float nextCheckTime = 0;
    bool isVisible = true;
};
