/*
 * Draws images with materials shared across one host and moves the fill amount at once or by a
 * tween. Reading the material takes the image's own one first, then asks the current provider for
 * the one of the blend type, then falls back to the base image's. Mask settings are written to
 * whichever material that read returns. The fill setter stores a limited target, and the progress
 * test compares the current amount with it.
 */
#include "core/Runtime/UI/QorImage.h"

#include <cmath>
#include <limits>

#include "core/Runtime/UI/QorThinWidgets.h"
#include "host/loop/EngineLocal.h"
#include "host/render/ShaderProperties.h"

namespace Qor::UI {

namespace {

// The materials every image of one host shares, and the provider that hands them out.
struct SharedMaterials {
    explicit SharedMaterials(Host::EngineContext&) {}
    std::shared_ptr<Host::Material> grey, overlay, multiply;
    QorImage::MaterialFunc getMaterialFunc = &QorImage::GetMaterial;
};
Host::EngineLocal<SharedMaterials> g_shared;

// The shader property identifiers, taken on first use.
int MaskId() {
    static const int m_MaskId = Host::ShaderProperties::PropertyToID("_Mask");
    return m_MaskId;
}
int MaskColorId() {
    static const int m_MaskColorId = Host::ShaderProperties::PropertyToID("_MaskColor");
    return m_MaskColorId;
}

// Makes the material on first use, and again when the one in the slot is no longer alive. The
// result is the slot itself, so later requests share the new material.
std::shared_ptr<Host::Material>& Made(std::shared_ptr<Host::Material>& slot, const char* shader) {
    if (!slot || !Host::IsAlive(slot.get())) slot = std::make_shared<Host::Material>(shader);
    return slot;
}

}  // namespace

QorImage::QorImage() {
    m_FillAmountTweenRunner.Init(this);
}

std::shared_ptr<Host::Material> QorImage::GetMaterial(MaterialType type) {
    SharedMaterials* s = g_shared.Get();
    if (!s) return nullptr;
    switch (type) {
        case MaterialType::Grey: {
            // Noted before Made fills the slot, because afterwards a new material cannot be told
            // from an old one. The flags are then set once per material.
            const bool fresh = !s->grey || !Host::IsAlive(s->grey.get());
            auto& m = Made(s->grey, "Qor/ImageGray");
            if (fresh) m->SetHideFlags(Host::HideFlags::HideAndDontSave);
            return m;
        }
        case MaterialType::Overlay: {
            auto& m = Made(s->overlay, "Tolm/UI/Image");
            // Overlay and multiply use one shader and differ by keyword, so each needs its own
            // slot; in a common slot the last request would switch the blending of both kinds.
            m->EnableKeyword("OVERLAY");
            m->DisableKeyword("MULTIPLY");
            return m;
        }
        case MaterialType::Multiply: {
            auto& m = Made(s->multiply, "Tolm/UI/Image");
            m->EnableKeyword("MULTIPLY");
            m->DisableKeyword("OVERLAY");
            return m;
        }
    }
    return nullptr;
}

std::shared_ptr<Host::Material> QorImage::Provided(MaterialType type) {
    SharedMaterials* s = g_shared.Get();
    // An empty provider function yields no material, which sends material() on to the base
    // image's.
    return s && s->getMaterialFunc ? s->getMaterialFunc(type) : nullptr;
}

void QorImage::AssignMaterialPipeline(MaterialFunc func) {
    if (SharedMaterials* s = g_shared.Get()) s->getMaterialFunc = std::move(func);
}

std::shared_ptr<Host::Material> QorImage::material() const {
    if (const auto& own = ownMaterial(); own && Host::IsAlive(own.get())) return own;
    if (auto m = Provided(m_BlendType != BlendType::Multiply ? MaterialType::Overlay : MaterialType::Multiply))
        return m;
    return Image::material();
}

void QorImage::SetBlendType(BlendType type) {
    if (type == m_BlendType) return;
    m_BlendType = type;
    SetVerticesDirty();
}

void QorImage::SetGreyOn(Host::Graphic* graphic) {
    if (Host::IsAlive(graphic)) graphic->SetMaterial(Provided(MaterialType::Grey));
}

void QorImage::SetNormalOn(Host::Graphic* graphic) {
    if (Host::IsAlive(graphic)) graphic->SetMaterial(Host::Graphic::defaultGraphicMaterial());
}

void QorImage::SetSpriteGrey(Host::Image* image) {
    SetGreyOn(image);
}

void QorImage::SetSpriteGrey(QorRawImage* image) {
    SetGreyOn(image);
}

void QorImage::SetSpriteNormal(Host::Image* image) {
    SetNormalOn(image);
}

void QorImage::SetSpriteNormal(QorRawImage* image) {
    SetNormalOn(image);
}

void QorImage::SetGrey(bool value) {
    if (value == m_Grey) return;
    m_Grey = value;
    if (value)
        SetSpriteGrey(this);
    else
        SetSpriteNormal(this);
}

void QorImage::SetMaskSprite(const std::shared_ptr<Host::Sprite>& sprite) {
    const std::shared_ptr<Host::Material> m = material();
    if (!m) return;
    m->SetTexture(Host::ShaderProperties::IdToName(MaskId()), sprite ? sprite->texture() : nullptr);
    m->SetMainTexture(this->sprite() ? this->sprite()->texture() : nullptr);
}

void QorImage::SetMaskColor(Host::Color color) {
    if (const std::shared_ptr<Host::Material> m = material()) m->SetColor(MaskColorId(), color);
}

QorImage::FillAmountTweenEvent& QorImage::FillAmountTweenChanged() {
    if (!m_FillAmountTweenEvent) m_FillAmountTweenEvent = std::make_unique<FillAmountTweenEvent>();
    return *m_FillAmountTweenEvent;
}

void QorImage::SetTargetFillAmount(float value) {
    // 1.4 becomes 1 and -0.2 becomes 0.
    m_TargetFillAmount = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    if (!m_TweenFillAmount) {
        SetFillAmount(m_TargetFillAmount);
        return;
    }
    Qor::Utility::FloatTween tween;
    // Starting at the current amount lets a new target given in mid-tween take over without a
    // jump.
    tween.SetStartValue(fillAmount());
    tween.SetTargetValue(m_TargetFillAmount);
    tween.SetDuration(TweenTime);
    tween.SetIgnoreTimeScale(true);
    tween.AddOnChangedCallback([this](float v) {
        // Set before the event is raised, so that listeners reading the image find the new amount.
        SetFillAmount(v);
        FillAmountTweenChanged().Raise(v);
    });
    m_FillAmountTweenRunner.StartTween(tween);
}

bool QorImage::InProgress() const {
    // Compares the two values, not the state of the tween. The bound is the smallest positive
    // float, so in practice unequal amounts count as under way.
    return std::fabs(fillAmount() - m_TargetFillAmount) > std::numeric_limits<float>::denorm_min();
}

}  // namespace Qor::UI
