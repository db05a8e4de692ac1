#include "host/ui/Graphic.h"

#include "host/object/GameObject.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/RectTransform.h"
#include "host/ui/RectTransformUtility.h"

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
    return RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

}  // namespace Host
