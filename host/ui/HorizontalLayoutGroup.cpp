/*
 * Lays out the active child rectangles as one row in two passes: the first sums widths and gaps,
 * the second places each child from a running left edge. The sum must be complete before the first
 * child is placed, because the free width decides where the row starts.
 */
#include "host/ui/HorizontalLayoutGroup.h"

#include <vector>

#include "host/object/GameObject.h"
#include "host/ui/RectTransform.h"

namespace Host {

void HorizontalLayoutGroup::SetLayoutHorizontal() {
    auto* own = dynamic_cast<RectTransform*>(transform());
    if (!own) return;
    std::vector<RectTransform*> children;
    float total = 0.0f;
    for (Transform* t : own->children()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt || !rt->gameObject()->activeSelf()) continue;
        total += rt->rect().width + (children.empty() ? 0.0f : spacing_);
        children.push_back(rt);
    }
    const Rect area = own->rect();
    const float innerWidth = area.width - static_cast<float>(padding_.left + padding_.right);
    const float innerHeight = area.height - static_cast<float>(padding_.top + padding_.bottom);
    const int alignment = static_cast<int>(childAlignment_);
    // Columns of TextAnchor: left, centre, right; rows: upper, middle, lower.
    const float columnShare = static_cast<float>(alignment % 3) / 2.0f;
    const float rowShare = static_cast<float>(alignment / 3) / 2.0f;
    // Inner width 100, total 60 and share 0.5 start the row 20 right of the padding; a total of
    // 140 starts it 20 left of it.
    float x = static_cast<float>(padding_.left) + (innerWidth - total) * columnShare;
    for (RectTransform* rt : children) {
        const Vector2 size = rt->rect().size();
        // Tied to the top-left corner so that the placement does not depend on the child's anchors.
        rt->SetAnchorMin({0, 1});
        rt->SetAnchorMax({0, 1});
        rt->SetSizeDelta(size);
        const float top = static_cast<float>(padding_.top) + (innerHeight - size.y) * rowShare;
        rt->SetAnchoredPosition({x + size.x * rt->pivot().x, -top - size.y * (1.0f - rt->pivot().y)});
        x += size.x + spacing_;
    }
}

}  // namespace Host
