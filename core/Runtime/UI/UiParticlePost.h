// UiParticlePost: shows copies of UI objects (particle effects placed on the UI) through a private
// orthographic camera that draws only the "UI" layer into a temporary 1920 x 1080 texture, which a
// raw image displays with a distortion material whose strengths and alpha it sets every frame.
// It owns the camera, its canvas, the copies and the texture from enabling to disabling.
// Main thread.
#pragma once

#include <memory>
#include <vector>

#include "host/object/Component.h"
#include "host/object/GameObject.h"

namespace Host {
class Camera;
class Canvas;
class Material;
class RawImage;
class RenderTexture;
class Transform;
}  // namespace Host

class UiParticlePost : public Host::Behaviour {
public:
    std::vector<Host::Ref<Host::Transform>> DrawTargets;
    float StrengthX = 0.0f;
    float StrengthY = 0.89f;
    float Alpha = 0.0f;
    Host::Ref<Host::RawImage> Img;
    // Kept for the templates; the component does not read it.
    std::shared_ptr<Host::Material> Mat;

    Host::Camera* cacheCamera() const { return _cacheCamera.Get(); }
    Host::Canvas* cacheCanvas() const { return _cacheCanvas.Get(); }
    const std::shared_ptr<Host::RenderTexture>& renderTexture() const { return _rt; }

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    std::shared_ptr<Host::RenderTexture> _rt;
    Host::Ref<Host::Canvas> _canvas;
    Host::Ref<Host::Canvas> _cacheCanvas;
    Host::Ref<Host::Camera> _cacheCamera;
};
