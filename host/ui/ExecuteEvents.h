// Host::ExecuteEvents: delivers one kind of event to the handlers of that kind on an object (the
// enabled Behaviours on it implementing the handler class), or on its nearest ancestor that has
// one. A handler that throws is logged; the others still run. Main thread.
#pragma once

#include <exception>
#include <functional>
#include <type_traits>
#include <vector>

#include "host/base/Log.h"
#include "host/object/GameObject.h"
#include "host/ui/EventHandlers.h"
#include "host/ui/SelectHandlers.h"

namespace Host::ExecuteEvents {

// The live handlers of kind H on `go`, in component order.
template <typename H>
std::vector<H*> HandlersOn(const GameObject* go) {
    std::vector<H*> out;
    if (!IsAlive(go) || !go->activeInHierarchy()) return out;
    for (const auto& c : go->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || b->IsDestroyed() || !b->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(b)) out.push_back(h);
    }
    return out;
}

template <typename H>
bool CanHandleEvent(const GameObject* go) {
    return !HandlersOn<H>(go).empty();
}

// `go` or its nearest ancestor with a handler of kind H; null when none has one.
template <typename H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = IsAlive(go) ? go->transform() : nullptr; t; t = t->parent())
        if (CanHandleEvent<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Calls `fn` on each handler of kind H on `go`; true when there was one. `data` is the pointer's
// data for pointer kinds, the selection's event for select and deselect.
template <typename H, typename Data>
bool Execute(GameObject* go, Data& data, const std::type_identity_t<std::function<void(H&, Data&)>>& fn) {
    Ref<GameObject> target(go);
    const auto handlers = HandlersOn<H>(go);
    std::vector<Ref<Behaviour>> live;
    for (H* h : handlers) live.emplace_back(dynamic_cast<Behaviour*>(h));
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        // An earlier handler may have destroyed this one (or the whole object) at once.
        if (!live[i] || !target) continue;
        try {
            fn(*handlers[i], data);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    return !handlers.empty();
}

// Delivers to the nearest object from `root` up that handles kind H; returns it, or null (also
// when it did not survive its handlers).
template <typename H, typename Data>
GameObject* ExecuteHierarchy(GameObject* root, Data& data,
                             const std::type_identity_t<std::function<void(H&, Data&)>>& fn) {
    Ref<GameObject> handler(GetEventHandler<H>(root));
    if (handler) Execute<H, Data>(handler.Get(), data, fn);
    return handler.Get();  // null when a handler destroyed it
}

// The callbacks of each kind, ready to pass to Execute.
inline void PointerEnter(IPointerEnterHandler& h, PointerEventData& d) {
    h.OnPointerEnter(d);
}
inline void PointerExit(IPointerExitHandler& h, PointerEventData& d) {
    h.OnPointerExit(d);
}
inline void PointerDown(IPointerDownHandler& h, PointerEventData& d) {
    h.OnPointerDown(d);
}
inline void PointerUp(IPointerUpHandler& h, PointerEventData& d) {
    h.OnPointerUp(d);
}
inline void PointerClick(IPointerClickHandler& h, PointerEventData& d) {
    h.OnPointerClick(d);
}
inline void InitializePotentialDrag(IInitializePotentialDragHandler& h, PointerEventData& d) {
    h.OnInitializePotentialDrag(d);
}
inline void BeginDrag(IBeginDragHandler& h, PointerEventData& d) {
    h.OnBeginDrag(d);
}
inline void Drag(IDragHandler& h, PointerEventData& d) {
    h.OnDrag(d);
}
inline void EndDrag(IEndDragHandler& h, PointerEventData& d) {
    h.OnEndDrag(d);
}
inline void Drop(IDropHandler& h, PointerEventData& d) {
    h.OnDrop(d);
}
inline void Scroll(IScrollHandler& h, PointerEventData& d) {
    h.OnScroll(d);
}
inline void Select(ISelectHandler& h, BaseEventData& d) {
    h.OnSelect(d);
}
inline void Deselect(IDeselectHandler& h, BaseEventData& d) {
    h.OnDeselect(d);
}

}  // namespace Host::ExecuteEvents
