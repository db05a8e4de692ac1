// Qor::UI::IProgressable and Qor::UI::QorImage: an image with a shared grey material, blend
// materials (multiply or overlay) that carry mask parameters to every image drawn with them, and a
// fill amount that can move to its target as a tween on unscaled time. The shared materials and
// the material provider belong to the running host. Main thread.
#pragma once

#include <functional>
#include <memory>

#include "core/Runtime/UI/TweenRunner.h"
#include "host/base/EnumNames.h"
#include "host/base/Event.h"
#include "host/render/Material.h"
#include "host/ui/Image.h"

namespace Qor::UI {

class QorRawImage;

// A widget whose progress moves towards a target over time.
class IProgressable {
public:
    virtual ~IProgressable() = default;
    virtual float Progress() const = 0;
    virtual Host::RectTransform* FillRect() const = 0;
    // A change of progress is still under way.
    virtual bool InProgress() const = 0;
    // The component whose routines move the progress.
    virtual Host::Behaviour* CoroutineContainer() = 0;
    virtual void SetTargetProgress(float progress) = 0;
};

class QorImage : public Host::Image, public IProgressable {
public:
    enum class BlendType { Multiply = 0, Overlay = 1 };
    enum class MaterialType { Grey = -1, Multiply = 0, Overlay = 1 };
    class FillAmountTweenEvent : public Host::Event<float> {};
    using MaterialFunc = std::function<std::shared_ptr<Host::Material>(MaterialType)>;

    QorImage();

    // Seconds of a fill tween.
    float TweenTime = 0.3f;

    BlendType blendType() const { return m_BlendType; }
    // A change marks the mesh for rebuilding.
    void SetBlendType(BlendType type);
    // Enabled when false, disabled when true.
    void SetEnabledOpposite(bool value) { SetEnabled(!value); }

    bool Grey() const { return m_Grey; }
    // Grey: the provider's grey material as the own material; back: the default UI material.
    void SetGrey(bool value);
    // On the material as read: "_Mask" takes the sprite's texture, the main texture the image's
    // own sprite's. The material is shared, so every image drawn with it shows them.
    void SetMaskSprite(const std::shared_ptr<Host::Sprite>& sprite);
    void SetMaskColor(Host::Color color);

    // The own material, else the provider's blend material, else the default UI material.
    std::shared_ptr<Host::Material> material() const override;

    // Limited to 0-1; reached at once, or by a tween when TweenFillAmount is set.
    float TargetFillAmount() const { return m_TargetFillAmount; }
    void SetTargetFillAmount(float value);
    bool TweenFillAmount() const { return m_TweenFillAmount; }
    void SetTweenFillAmount(bool value) { m_TweenFillAmount = value; }
    // Raised with the fill amount on every tween step.
    FillAmountTweenEvent& FillAmountTweenChanged();
    // The fill amount stays where the tween put it.
    void StopTween() { m_FillAmountTweenRunner.StopTween(); }

    // Work on any such graphic, not only a QorImage.
    static void SetSpriteGrey(Host::Image* image);
    static void SetSpriteGrey(QorRawImage* image);
    static void SetSpriteNormal(Host::Image* image);
    static void SetSpriteNormal(QorRawImage* image);
    // Replaces the material provider of every image of this host.
    static void AssignMaterialPipeline(MaterialFunc func);
    // The default provider: the shared grey, multiply or overlay material (none for another type).
    static std::shared_ptr<Host::Material> GetMaterial(MaterialType type);

    float Progress() const override { return fillAmount(); }
    Host::RectTransform* FillRect() const override { return rectTransform(); }
    bool InProgress() const override;
    Host::Behaviour* CoroutineContainer() override { return this; }
    void SetTargetProgress(float progress) override { SetTargetFillAmount(progress); }

private:
    static void SetGreyOn(Host::Graphic* graphic);
    static void SetNormalOn(Host::Graphic* graphic);
    // The provider's material for a type (none when no host runs).
    static std::shared_ptr<Host::Material> Provided(MaterialType type);

    bool m_Grey = false;
    BlendType m_BlendType = BlendType::Multiply;
    float m_TargetFillAmount = 0.0f;
    bool m_TweenFillAmount = false;
    Qor::Utility::TweenRunner<Qor::Utility::FloatTween> m_FillAmountTweenRunner;
    std::unique_ptr<FillAmountTweenEvent> m_FillAmountTweenEvent;
};
HOST_ENUM_NAMES(QorImage::BlendType, Multiply, Overlay);
HOST_ENUM_NAMES(QorImage::MaterialType, Grey, Multiply, Overlay);

}  // namespace Qor::UI
