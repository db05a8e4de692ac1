#include "host/ui/Image.h"

#include "host/base/Mathf.h"
#include "host/ui/RectTransform.h"

namespace Host {

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    if (s == sprite_) return;
    sprite_ = std::move(s);
    SetAllDirty();
}

void Image::SetFillAmount(float f) {
    f = Mathf::Clamp01(f);
    if (f == fillAmount_) return;
    fillAmount_ = f;
    SetVerticesDirty();
}

float Image::preferredWidth() const {
    return sprite_ ? sprite_->rect().width : 0.0f;
}

float Image::preferredHeight() const {
    return sprite_ ? sprite_->rect().height : 0.0f;
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    if (RectTransform* rt = rectTransform()) {
        rt->SetAnchorMax(rt->anchorMin());
        rt->SetSizeDelta({preferredWidth(), preferredHeight()});
    }
}

void RawImage::SetTexture(std::shared_ptr<Texture> t) {
    if (t == texture_) return;
    texture_ = std::move(t);
    SetMaterialDirty();
}

void RawImage::SetUvRect(Rect r) {
    if (r == uvRect_) return;
    uvRect_ = r;
    SetVerticesDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    if (const RectTransform* rt = rectTransform()) AddQuad(vh, rt->rect(), Color32(color()), uvRect_);
}

}  // namespace Host
