/*
 * Each enable arms a flag and turns the sorting override on; the next update disarms the flag and
 * turns it off, so later updates return at once.
 */
#include "core/Runtime/UI/UIFixOldPrefabNestedCanvas.h"

#include "host/object/GameObject.h"
#include "host/ui/Canvas.h"

namespace Qor::UI {

void UIFixOldPrefabNestedCanvas::OnEnable() {
    _needUpdate = true;
    SetOverrideSorting(true);
}

void UIFixOldPrefabNestedCanvas::Update() {
    if (!_needUpdate) return;
    _needUpdate = false;
    SetOverrideSorting(false);
}

void UIFixOldPrefabNestedCanvas::SetOverrideSorting(bool enable) {
    if (auto* canvas = gameObject()->GetComponent<Host::Canvas>()) canvas->SetOverrideSorting(enable);
}

}  // namespace Qor::UI
