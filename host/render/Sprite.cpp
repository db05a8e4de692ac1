#include "host/render/Sprite.h"

#include "host/reflect/TypeRegistration.h"
#include "host/render/SpriteAtlas.h"
#include "host/render/SpriteAtlasManager.h"

namespace Host {

const TypeRegistration Sprite::reflection_ = RegisterType<Sprite>("Host.Sprite")
                                                 .Base<DataAsset>()
                                                 .Module("Host")
                                                 .Field("texture", &Sprite::texture_)
                                                 .Field("rect", &Sprite::rect_)
                                                 .Field("pivot", &Sprite::pivot_)
                                                 .Field("pixelsPerUnit", &Sprite::pixelsPerUnit_)
                                                 .Field("atlasTag", &Sprite::atlasTag_);

namespace {
// Sprite files give their rectangle as {"x": .., "y": .., "width": .., "height": ..}.
const TypeRegistration kRect = RegisterType<Rect>("Host.Rect")
                                   .Module("Host")
                                   .Field("x", &Rect::x)
                                   .Field("y", &Rect::y)
                                   .Field("width", &Rect::width)
                                   .Field("height", &Rect::height);
}  // namespace

Sprite::~Sprite() = default;

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    if (s->texture_) s->SetName(s->texture_->name());
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
    return Create(std::move(texture), Rect());
}

Rect Sprite::rect() const {
    if (rect_.width > 0.0f || !texture_) return rect_;
    return {0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
}

std::shared_ptr<SpriteAtlas> Sprite::atlas() const {
    auto atlas = atlas_.lock();
    return atlas && !atlas->IsDestroyed() ? atlas : nullptr;
}

void Sprite::OnLoadedFromBundle() {
    SpriteAtlasManager::Request(*this);
}

Bounds Sprite::bounds() const {
    const float ppu = pixelsPerUnit_ > 0.0f ? pixelsPerUnit_ : 100.0f;
    const Rect r = rect();
    const Vector3 size(r.width / ppu, r.height / ppu, 0.0f);
    const Vector3 centre((0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y, 0.0f);
    return Bounds(centre, size);
}

}  // namespace Host
