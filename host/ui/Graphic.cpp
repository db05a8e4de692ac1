#include "host/ui/Graphic.h"

#include "host/object/GameObject.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/RectTransform.h"
#include "host/ui/RectTransformUtility.h"
#include "host/ui/SelectHandlers.h"

namespace Host {

void Graphic::Awake() {
    gameObject()->GetOrAddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    for (const Transform* t = transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) return c;
    return nullptr;
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

float Graphic::EffectiveAlpha() const {
    return color_.a * CanvasGroup::AlphaOf(gameObject());
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    const RectTransform* rt = rectTransform();
    if (!rt || !isActiveAndEnabled()) return false;
    if (!CanvasGroup::BlocksRaycastsAt(gameObject())) return false;
    if (!RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera)) return false;
    // Raycast filters on this object and above it, up to the canvas, may let the pointer through.
    for (const Transform* t = transform(); t; t = t->parent()) {
        for (const Behaviour* b : t->gameObject()->GetComponents<Behaviour>()) {
            const auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(b);
            if (filter && b->isActiveAndEnabled() && !filter->IsRaycastLocationValid(screenPoint, eventCamera))
                return false;
        }
        if (t->gameObject()->GetComponent<Canvas>()) break;
    }
    return true;
}

}  // namespace Host
