#include "host/ui/Image.h"

#include "host/base/Mathf.h"
#include "host/ui/RectTransform.h"

namespace Host {

void Image::SetFillAmount(float f) {
    fillAmount_ = Mathf::Clamp01(f);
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

}  // namespace Host
