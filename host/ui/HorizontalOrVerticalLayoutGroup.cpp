/*
 * Measures and arranges the active child rectangles along one axis, with the same code serving
 * rows and columns. SetLayout sums the children's sizes, then writes their anchors, sizes and
 * positions; LayoutSize only reads. Both must pick children by the same test, or the size asked
 * for will not match the space taken.
 */
#include "host/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "host/object/GameObject.h"
#include "host/ui/RectTransform.h"

namespace Host {

namespace {
float At(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

float HorizontalOrVerticalLayoutGroup::LayoutSize(int axis, bool preferred) const {
    float along = 0.0f, across = 0.0f;
    int count = 0;
    for (Transform* t : transform()->children()) {
        const auto* rt = dynamic_cast<const RectTransform*>(t);
        if (!rt || !rt->gameObject()->activeSelf()) continue;
        ++count;
        // The count has already gone up, so gaps are asked for even at no size: three children
        // with spacing 5 give 10 plus padding.
        if (!preferred) continue;
        const float size = At(rt->rect().size(), axis);
        along += size;
        across = std::max(across, size);
    }
    const float pad = static_cast<float>(axis == 0 ? padding_.left + padding_.right : padding_.top + padding_.bottom);
    if (axis != axis_) return pad + across;
    // The floor of 0 keeps an empty group from subtracting one spacing.
    return pad + along + spacing_ * static_cast<float>(std::max(count - 1, 0));
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto* own = dynamic_cast<RectTransform*>(transform());
    if (!own) return;
    std::vector<RectTransform*> children;
    float total = 0.0f;
    for (Transform* t : own->children()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt || !rt->gameObject()->activeSelf()) continue;
        total += At(rt->rect().size(), axis_) + (children.empty() ? 0.0f : spacing_);
        children.push_back(rt);
    }
    const Rect area = own->rect();
    const float innerWidth = area.width - static_cast<float>(padding_.left + padding_.right);
    const float innerHeight = area.height - static_cast<float>(padding_.top + padding_.bottom);
    const int alignment = static_cast<int>(childAlignment_);
    // Columns of TextAnchor: left, centre, right; rows: upper, middle, lower.
    const float columnShare = static_cast<float>(alignment % 3) / 2.0f;
    // Value 5 gives 5 % 3 = 2, share 1 (right), and 5 / 3 = 1, share 0.5 (middle). The division
    // must stay an integer one.
    const float rowShare = static_cast<float>(alignment / 3) / 2.0f;
    // Distance of the next child from the inner area's left (horizontal) or top (vertical) edge.
    float next = axis_ == 0 ? (innerWidth - total) * columnShare : (innerHeight - total) * rowShare;
    for (RectTransform* rt : children) {
        // Read before the anchors move, since the rectangle's size depends on them. With both
        // anchors on one point the size delta is the whole size.
        const Vector2 size = rt->rect().size();
        // Tied to the top-left corner so that the placement does not depend on the child's anchors.
        rt->SetAnchorMin({0, 1});
        rt->SetAnchorMax({0, 1});
        rt->SetSizeDelta(size);
        const float left =
            static_cast<float>(padding_.left) + (axis_ == 0 ? next : (innerWidth - size.x) * columnShare);
        const float top = static_cast<float>(padding_.top) + (axis_ == 1 ? next : (innerHeight - size.y) * rowShare);
        // The position is the pivot's, with y growing upward: left 10, top 5, size 40 x 20 and a
        // centred pivot give (30, -15).
        rt->SetAnchoredPosition({left + size.x * rt->pivot().x, -top - size.y * (1.0f - rt->pivot().y)});
        next += At(size, axis_) + spacing_;
    }
}

}  // namespace Host
