/*
 * Reverses the span by moving children behind those already moved, from the last but one back to
 * startIndex: A B C D becomes A B D C, A D C B, D C B A.
 */
#include "core/Runtime/UI/RTL/ChildrenReorder.h"

#include "core/Runtime/UI/RTL/RTLSupport.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"

void ChildrenReorder::Awake() {
    if (!RTLSupport::IsActive()) return;
    Host::Transform* parent = transform();
    const int n = parent->childCount();
    if (endIndex > 0 && endIndex < n - 1) {
        for (int i = endIndex - 1; i >= startIndex && i >= 0; --i) parent->GetChild(i)->SetSiblingIndex(endIndex);
    } else {
        for (int i = n - 2; i >= startIndex && i >= 0; --i) parent->GetChild(i)->SetAsLastSibling();
    }
}
