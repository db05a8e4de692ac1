/*
 * Plays a short scale pulse and a green flash on an outline frame, working from the resting values
 * that Initialize recorded, so Initialize has to run first. PlayEnter and PlayExit share one path:
 * they return while _isFrameAnimating is up, start the scale pulse, then add the colour tween when
 * the material has a colour property. The colour tweens run on a private material copy, which
 * Release destroys after stopping them.
 */
#include "game/Script/Game/Map/ZoneOutlineFrame.h"

#include "common/Runtime/Debug/D.h"
#include "host/object/World.h"
#include "host/tween/Tweens.h"

namespace {
constexpr Host::Color kGreen{0, 1, 0, 1};
}  // namespace

void ZoneOutlineFrame::Initialize(Host::Object* owner, Host::Transform* frame, Host::Renderer* renderer) {
    _owner = owner;
    if (!frame) return;
    _frame = frame;
    _originalFrameScale = frame->localScale();
    std::string shader;
    if (renderer) {
        if (const std::shared_ptr<Host::Material> shared = renderer->sharedMaterial()) {
            // The tint goes to a copy, so other renderers using the shared material keep their
            // colour.
            _outlineMaterial = std::make_shared<Host::Material>(*shared);
            renderer->SetMaterial(_outlineMaterial);
            shader = _outlineMaterial->shaderName();
        }
    }
    const std::string property = ColorProperty();
    // A non-empty name implies that _outlineMaterial exists, as ColorProperty returns empty
    // without one; the dereference relies on that.
    _originalFrameColor = property.empty() ? Host::Color::white() : _outlineMaterial->GetColor(property);
    Qor::D::Log(_logPrefix + "虚线框初始化 - 材质: {0}, 原始颜色: {1}", shader, _originalFrameColor);
}

std::string ZoneOutlineFrame::ColorProperty() const {
    if (!_outlineMaterial) return {};
    if (_outlineMaterial->HasProperty("_BaseColor")) return "_BaseColor";
    if (_outlineMaterial->HasProperty("_Color")) return "_Color";
    return {};
}

void ZoneOutlineFrame::StartScalePulse(float factor, Host::Ease backEase) {
    Host::Transform* frame = _frame.Get();
    _isFrameAnimating = true;
    Host::Tweens::Kill(frame);
    // An earlier colour flash can outlast its scale pulse: after PlayEnter the colour runs 2 × 0.2
    // = 0.4 s, the scale 0.15 + 0.15 = 0.3 s.
    if (_outlineMaterial) Host::Tweens::Kill(_outlineMaterial.get());
    const auto out = Host::Tweens::LocalScaleTo(*frame, _originalFrameScale * factor, 0.15f);
    out->SetEase(Host::Ease::OutQuad);
    const auto back = Host::Tweens::LocalScaleTo(*frame, _originalFrameScale, 0.15f);
    back->SetEase(backEase);
    const std::shared_ptr<Host::Sequence> pulse = Host::Tweens::NewSequence();
    pulse->Append(out).Append(back);
    // The flag belongs to the zone: a pulse outliving it ends quietly, without this callback.
    pulse->SetTarget(_owner.Get());
    pulse->OnComplete([this] { _isFrameAnimating = false; });
}

void ZoneOutlineFrame::PlayEnter() {
    if (!_frame || _isFrameAnimating) return;
    // Has to come before the colour tween below, because it kills whatever runs on the material.
    StartScalePulse(0.9f, Host::Ease::OutBounce);
    const std::string property = ColorProperty();
    if (property.empty()) return;
    Host::Tweens::ColorTo(_outlineMaterial, kGreen, 0.2f, property)->SetLoops(2, Host::LoopType::Yoyo);
    Qor::D::Log(_logPrefix + "开始颜色闪烁动画 - 使用" + property + ": {0}", kGreen);
}

void ZoneOutlineFrame::PlayExit() {
    if (!_frame || _isFrameAnimating) return;
    StartScalePulse(1.1f, Host::Ease::OutBack);
    const std::string property = ColorProperty();
    if (property.empty()) return;
    const std::shared_ptr<Host::Sequence> flash = Host::Tweens::NewSequence();
    flash->Append(Host::Tweens::ColorTo(_outlineMaterial, kGreen, 0.15f, property));
    flash->Append(Host::Tweens::ColorTo(_outlineMaterial, _originalFrameColor, 0.25f, property));
    flash->SetTarget(_outlineMaterial.get());
    Qor::D::Log(_logPrefix + "开始退出颜色动画 - 使用" + property + ": {0} -> {1}", kGreen, _originalFrameColor);
}

void ZoneOutlineFrame::Release() {
    if (!_outlineMaterial) return;
    Host::Tweens::Kill(_outlineMaterial.get());
    if (Host::IsAlive(_outlineMaterial.get()))
        if (Host::World* world = Host::World::Current()) world->Destroy(_outlineMaterial.get());
    // With the pointer gone a second Release returns at once, and ColorProperty gives an empty
    // name.
    _outlineMaterial.reset();
}
