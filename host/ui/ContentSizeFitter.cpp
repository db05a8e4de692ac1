/*
 * Turns fit modes into rectangle sizes during the layout pass of the canvas update. A changed mode
 * queues the component through SetDirty; the registry later calls Rebuild, whose Layout step sizes
 * the horizontal axis and then the vertical one from LayoutUtility's figures. Disabling takes it
 * out of the queue.
 */
#include "host/ui/ContentSizeFitter.h"

#include <algorithm>

#include "host/ui/LayoutElement.h"

namespace Host {

const TypeRegistration ContentSizeFitter::reflection_ = RegisterType<ContentSizeFitter>("Host.ContentSizeFitter")
                                                            .Base<Behaviour>()
                                                            .Module("Host")
                                                            .Field("horizontalFit", &ContentSizeFitter::horizontalFit_)
                                                            .Field("verticalFit", &ContentSizeFitter::verticalFit_);

float ContentSizeFitter::PreferredSize(const RectTransform& rect, int axis) {
    return LayoutUtility::GetPreferredSize(rect, axis);
}

float ContentSizeFitter::MinSize(const RectTransform& rect, int axis) {
    return LayoutUtility::GetMinSize(rect, axis);
}

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    if (m == horizontalFit_) return;
    horizontalFit_ = m;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
    if (m == verticalFit_) return;
    verticalFit_ = m;
    SetDirty();
}

void ContentSizeFitter::SetDirty() {
    // While the layout queue runs the registry refuses this, so the size change a fitter causes in
    // its own Rebuild does not queue it again.
    if (isActiveAndEnabled()) CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
}

void ContentSizeFitter::OnDisable() {
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
}

void ContentSizeFitter::Rebuild(CanvasUpdate executing) {
    // The registry calls this for each of its three layout steps. The enabled test is needed
    // because unregistering does nothing during a pass, so a fitter disabled midway is still
    // called.
    if (executing != CanvasUpdate::Layout || !isActiveAndEnabled()) return;
    SetLayoutHorizontal();
    SetLayoutVertical();
}

void ContentSizeFitter::SetLayoutHorizontal() {
    HandleSelfFittingAlongAxis(0);
}

void ContentSizeFitter::SetLayoutVertical() {
    HandleSelfFittingAlongAxis(1);
}

void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    const FitMode mode = axis == 0 ? horizontalFit_ : verticalFit_;
    if (!rt || mode == FitMode::Unconstrained) return;
    const float size = mode == FitMode::MinSize ? MinSize(*rt, axis) : PreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace Host
