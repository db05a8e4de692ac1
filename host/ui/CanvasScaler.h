// Host::CanvasScaler: sets its canvas's scale factor: constant, or from the screen's size against
// a reference resolution (blending the width and height ratios logarithmically). Main thread.
#pragma once

#include "host/base/EnumNames.h"
#include "host/base/Vector2.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class CanvasScaler : public Behaviour {
public:
    HOST_REFLECTED;
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    bool IsScript() const override { return false; }

    ScaleMode uiScaleMode() const { return uiScaleMode_; }
    void SetUiScaleMode(ScaleMode m) { uiScaleMode_ = m; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
    // 0 follows the width, 1 the height.
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float m) { matchWidthOrHeight_ = m; }
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f) { scaleFactor_ = f; }

    // The scale factor for a screen of this size.
    float ScaleFor(float screenWidth, float screenHeight) const;

private:
    ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
    Vector2 referenceResolution_{800.0f, 600.0f};
    float matchWidthOrHeight_ = 0.0f;
    float scaleFactor_ = 1.0f;
};
HOST_ENUM_NAMES(CanvasScaler::ScaleMode, ConstantPixelSize, ScaleWithScreenSize);

}  // namespace Host
