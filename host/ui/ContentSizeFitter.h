// Host::ContentSizeFitter: sizes its rectangle, per axis, to what its content asks for: the
// preferred or the minimum size the layout elements on its object give (LayoutUtility), or leaves
// the axis alone. It marks itself for the next canvas update's layout step whenever
// it is enabled, a fit mode changes or its rectangle's size changes. Main thread.
#pragma once

#include "host/base/EnumNames.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/CanvasUpdateRegistry.h"
#include "host/ui/RectTransform.h"

namespace Host {

class ContentSizeFitter : public Behaviour, public ICanvasElement, public IRectTransformDimensionsChangeHandler {
public:
    HOST_REFLECTED;
    bool IsScript() const override { return false; }
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode m);
    FitMode verticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode m);

    // Size the rectangle along one axis now.
    void SetLayoutHorizontal();
    void SetLayoutVertical();

    // The layout step of the canvas update: both axes.
    void Rebuild(CanvasUpdate executing) override;
    // The size-changed notification: marks the layout for rebuilding.
    void OnRectTransformDimensionsChange() override { SetDirty(); }

    // What the content of `rect`'s object asks for along `axis` (0 horizontal).
    static float PreferredSize(const RectTransform& rect, int axis);
    static float MinSize(const RectTransform& rect, int axis);

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    void SetDirty();

private:
    void HandleSelfFittingAlongAxis(int axis);

    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};
HOST_ENUM_NAMES(ContentSizeFitter::FitMode, Unconstrained, MinSize, PreferredSize);

}  // namespace Host
