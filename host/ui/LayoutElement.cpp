/*
 * Works out the size of a rectangle by asking the enabled components of its object, one property
 * and axis at a time. Answer turns each component into a value and a priority, LayoutProperty
 * picks the winner, and the LayoutUtility functions supply the default of 0. Nothing is cached, so
 * each call reads the components as they stand.
 */
#include "host/ui/LayoutElement.h"

#include <climits>

#include "host/object/GameObject.h"
#include "host/ui/HorizontalOrVerticalLayoutGroup.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

namespace Host {

namespace {

enum class Property { Min, Preferred, Flexible };

// One component's answer for a property along an axis, with its priority; false when the
// component takes no part in layout.
bool Answer(const Behaviour& b, Property p, int axis, float& value, int& priority) {
    // Tested first, so a component that implements the interface answers with its own priority
    // even if it is also a text, an image or a group.
    if (const auto* e = dynamic_cast<const ILayoutElement*>(&b)) {
        priority = e->layoutPriority();
        switch (p) {
            case Property::Min: value = axis == 0 ? e->minWidth() : e->minHeight(); break;
            case Property::Preferred: value = axis == 0 ? e->preferredWidth() : e->preferredHeight(); break;
            case Property::Flexible: value = axis == 0 ? e->flexibleWidth() : e->flexibleHeight(); break;
        }
        return true;
    }
    priority = 0;
    if (p == Property::Flexible) {
        // Negative means not set: the caller skips it, so returning true here for any other
        // component does no harm.
        value = -1.0f;
    } else if (const auto* t = dynamic_cast<const Text*>(&b)) {
        value = p == Property::Min ? 0.0f : axis == 0 ? t->preferredWidth() : t->preferredHeight();
    } else if (const auto* i = dynamic_cast<const Image*>(&b)) {
        value = p == Property::Min ? 0.0f : axis == 0 ? i->preferredWidth() : i->preferredHeight();
    } else if (const auto* g = dynamic_cast<const HorizontalOrVerticalLayoutGroup*>(&b)) {
        value = g->LayoutSize(axis, p == Property::Preferred);
    } else {
        return false;
    }
    return true;
}

float LayoutProperty(const RectTransform& rect, Property p, int axis, float defaultValue) {
    float result = defaultValue;
    // Lower than any usual priority, so the first value that is set replaces the default, even one
    // with a negative priority.
    int maxPriority = INT_MIN;
    for (const Behaviour* b : rect.gameObject()->GetComponents<Behaviour>()) {
        if (!b->isActiveAndEnabled()) continue;
        float value = 0.0f;
        int priority = 0;
        // An unset value is skipped before it can raise maxPriority, so it does not hide lower
        // priorities. With (priority, value) pairs (0, 80), (1, 50), (1, 60) and (2, -1) the
        // result goes 80, 50, 60 and stays 60.
        if (!Answer(*b, p, axis, value, priority) || priority < maxPriority || value < 0.0f) continue;
        if (priority > maxPriority) {
            result = value;
            maxPriority = priority;
        } else if (value > result) {
            result = value;
        }
    }
    return result;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return LayoutProperty(rect, Property::Min, axis, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float min = LayoutProperty(rect, Property::Min, axis, 0.0f);
    const float preferred = LayoutProperty(rect, Property::Preferred, axis, 0.0f);
    // The two may come from different components, so the preferred size can be the lower one: 100
    // and 60 give 100.
    return preferred > min ? preferred : min;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return LayoutProperty(rect, Property::Flexible, axis, 0.0f);
}

}  // namespace Host
