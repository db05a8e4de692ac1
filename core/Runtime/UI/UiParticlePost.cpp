/*
 * Sets up an off-screen render on enable and takes it down on disable. OnEnable builds a hidden
 * camera and canvas, copies the targets under that canvas, then joins the camera to Img through
 * the texture; LateUpdate feeds the image's material, and OnDisable releases what OnEnable made.
 */
#include "core/Runtime/UI/UiParticlePost.h"

#include "host/object/Layers.h"
#include "host/object/World.h"
#include "host/render/Camera.h"
#include "host/render/Material.h"
#include "host/render/RenderTexture.h"
#include "host/scene/Instantiate.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"

void UiParticlePost::OnEnable() {
    Host::World* world = Host::World::Current();
    if (!world) return;
    _canvas = GetComponent<Host::Canvas>();
    // Without a canvas of its own the copies are drawn in front of the default order, from here.
    Host::Canvas* own = _canvas.Get();
    const Host::Transform* at = own ? own->transform() : transform();

    Host::GameObject* cameraObject = world->CreateGameObject("cacheCamera");
    // The helper objects are created without a parent, so they do not go away with this object and
    // OnDisable has to destroy them.
    cameraObject->SetHideFlags(Host::HideFlags::HideAndDontSave);
    cameraObject->transform()->SetPosition(at->position());
    auto* camera = cameraObject->AddComponent<Host::Camera>();
    camera->SetCullingMask(Host::Layers::GetMask({"UI"}));
    camera->SetOrthographic(true);
    camera->SetClearFlags(Host::Camera::ClearFlags::SolidColor);
    // Zero alpha keeps the texture transparent where no copy is drawn.
    camera->SetBackgroundColor({1, 1, 1, 0});
    _cacheCamera = camera;

    Host::GameObject* canvasObject = world->CreateGameObject("cacheCanvas");
    canvasObject->SetHideFlags(Host::HideFlags::HideAndDontSave);
    // The camera's mask lets only the "UI" layer through, so the canvas object must be on it.
    canvasObject->SetLayer(Host::Layers::NameToLayer("UI"));
    auto* canvas = canvasObject->AddComponent<Host::Canvas>();
    canvas->SetSortingOrder(own ? own->sortingOrder() : 0);
    canvas->SetRenderMode(Host::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    auto* scaler = canvasObject->AddComponent<Host::CanvasScaler>();
    // Equal to the size of the texture below; changing one alone would change the copies' scale in
    // it.
    scaler->SetReferenceResolution({1920, 1080});
    scaler->SetMatchWidthOrHeight(0.0f);
    _cacheCanvas = canvas;

    for (const auto& ref : DrawTargets) {
        Host::Transform* target = ref.Get();
        if (!target) continue;
        // Parented to the private canvas, so destroying the canvas object removes the copies too.
        Host::GameObject* copy = Host::Instantiate(target->gameObject(), {.parent = canvasObject->transform()});
        const auto* from = dynamic_cast<const Host::RectTransform*>(target);
        auto* to = copy ? dynamic_cast<Host::RectTransform*>(copy->transform()) : nullptr;
        // The copy has a new parent, so the source's anchored position is set again.
        if (from && to) to->SetAnchoredPosition(from->anchoredPosition());
    }

    // Two bytes a texel: 1920 x 1080 x 2 = 4,147,200 bytes, at the price of 16 levels per channel.
    _rt = Host::RenderTexture::GetTemporary(1920, 1080, 0, Host::GraphicsFormat::R4G4B4A4_UNormPack16);
    camera->SetTargetTexture(_rt);
    if (Host::RawImage* img = Img.Get()) {
        img->SetTexture(_rt);
        img->gameObject()->SetActive(true);
    }
}

void UiParticlePost::LateUpdate() {
    const Host::RawImage* img = Img.Get();
    // One positive value is enough to go on, as with the defaults 0, 0.89 and 0.
    if (!img || (StrengthX <= 0.0f && StrengthY <= 0.0f && Alpha <= 0.0f)) return;
    // The values go to the material the image renders with, not to Mat.
    const std::shared_ptr<Host::Material> m = img->materialForRendering();
    if (!m) return;
    m->SetFloat("_IndensityX", StrengthX);
    m->SetFloat("_IndensityY", StrengthY);
    m->SetFloat("_Alpha", Alpha);
}

void UiParticlePost::OnDisable() {
    if (Host::World* world = Host::World::Current()) {
        if (Host::Camera* camera = _cacheCamera.Get()) world->Destroy(camera->gameObject());
        if (Host::Canvas* canvas = _cacheCanvas.Get()) world->Destroy(canvas->gameObject());
    }
    _cacheCamera = nullptr;
    _cacheCanvas = nullptr;
    Host::RenderTexture::ReleaseTemporary(_rt);
    _rt = nullptr;
    if (Host::RawImage* img = Img.Get()) {
        img->SetTexture(nullptr);
        img->gameObject()->SetActive(false);
    }
}
