#include "host/ui/ContentSizeFitter.h"

#include <algorithm>

#include "host/object/GameObject.h"
#include "host/ui/HorizontalOrVerticalLayoutGroup.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

namespace Host {

const TypeRegistration ContentSizeFitter::reflection_ = RegisterType<ContentSizeFitter>("Host.ContentSizeFitter")
                                                            .Base<Behaviour>()
                                                            .Module("Host")
                                                            .Field("horizontalFit", &ContentSizeFitter::horizontalFit_)
                                                            .Field("verticalFit", &ContentSizeFitter::verticalFit_);

float ContentSizeFitter::PreferredSize(const RectTransform& rect, int axis) {
    float size = 0.0f;
    GameObject* go = rect.gameObject();
    for (const Text* t : go->GetComponents<Text>())
        if (t->isActiveAndEnabled()) size = std::max(size, axis == 0 ? t->preferredWidth() : t->preferredHeight());
    for (const Image* i : go->GetComponents<Image>())
        if (i->isActiveAndEnabled()) size = std::max(size, axis == 0 ? i->preferredWidth() : i->preferredHeight());
    for (const HorizontalOrVerticalLayoutGroup* g : go->GetComponents<HorizontalOrVerticalLayoutGroup>())
        if (g->isActiveAndEnabled()) size = std::max(size, g->LayoutSize(axis, true));
    return size;
}

float ContentSizeFitter::MinSize(const RectTransform& rect, int axis) {
    float size = 0.0f;  // texts and images ask for no minimum
    for (const HorizontalOrVerticalLayoutGroup* g : rect.gameObject()->GetComponents<HorizontalOrVerticalLayoutGroup>())
        if (g->isActiveAndEnabled()) size = std::max(size, g->LayoutSize(axis, false));
    return size;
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
    if (isActiveAndEnabled()) CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
}

void ContentSizeFitter::OnDisable() {
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
}

void ContentSizeFitter::Rebuild(CanvasUpdate executing) {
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
