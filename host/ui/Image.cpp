#include "host/ui/Image.h"

#include "host/base/Mathf.h"
#include "host/ui/RectTransform.h"

namespace Host {

const TypeRegistration Image::reflection_ = RegisterType<Image>("Host.Image")
                                                .Base<Graphic>()
                                                .Module("Host")
                                                .Field("sprite", &Image::sprite_)
                                                .Field("type", &Image::type_)
                                                .Field("fillMethod", &Image::fillMethod_)
                                                .Field("fillAmount", &Image::fillAmount_)
                                                .Field("preserveAspect", &Image::preserveAspect_);

const TypeRegistration RawImage::reflection_ =
    RegisterType<RawImage>("Host.RawImage").Base<Graphic>().Module("Host").Field("texture", &RawImage::texture_);

namespace {
const EnumRegistration kType = RegisterEnum<Image::Type>("Host.Image.Type")
                                   .Value("Simple", Image::Type::Simple)
                                   .Value("Sliced", Image::Type::Sliced)
                                   .Value("Tiled", Image::Type::Tiled)
                                   .Value("Filled", Image::Type::Filled);
const EnumRegistration kFillMethod = RegisterEnum<Image::FillMethod>("Host.Image.FillMethod")
                                         .Value("Horizontal", Image::FillMethod::Horizontal)
                                         .Value("Vertical", Image::FillMethod::Vertical)
                                         .Value("Radial90", Image::FillMethod::Radial90)
                                         .Value("Radial180", Image::FillMethod::Radial180)
                                         .Value("Radial360", Image::FillMethod::Radial360);
}  // namespace

void Image::SetFillAmount(float f) { fillAmount_ = Mathf::Clamp01(f); }

float Image::preferredWidth() const { return sprite_ ? sprite_->rect().width : 0.0f; }

float Image::preferredHeight() const { return sprite_ ? sprite_->rect().height : 0.0f; }

void Image::SetNativeSize() {
    if (!sprite_) return;
    if (RectTransform* rt = rectTransform()) {
        rt->SetAnchorMax(rt->anchorMin());
        rt->SetSizeDelta({preferredWidth(), preferredHeight()});
    }
}

}  // namespace Host
