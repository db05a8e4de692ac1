#include "host/ui/CanvasScaler.h"

#include <cmath>

#include "host/base/Mathf.h"

namespace Host {

float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const {
    if (uiScaleMode_ == ScaleMode::ConstantPixelSize || referenceResolution_.x <= 0.0f ||
        referenceResolution_.y <= 0.0f || screenWidth <= 0.0f || screenHeight <= 0.0f)
        return scaleFactor_ > 0.0f ? scaleFactor_ : 1.0f;
    // Blending in log space keeps a screen twice as wide and half as tall at scale 1 for match 0.5.
    const float logWidth = std::log2(screenWidth / referenceResolution_.x);
    const float logHeight = std::log2(screenHeight / referenceResolution_.y);
    return std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight_));
}

}  // namespace Host
