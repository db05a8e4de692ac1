/*
 * Turns touches and mouse buttons into events on UI objects, with one PointerEventData per pointer
 * id remembering press, drag and hover between frames. Update runs Process on the current system
 * only, and each pointer goes through ProcessPointer: raycast, press, release or hover, then drag.
 * Handlers may destroy objects, so targets are held as Ref handles and read again after events are
 * sent. The selection is separate state, changed by a press or by a direct call, and selecting_
 * blocks nested changes.
 */
#include "host/ui/EventSystem.h"

#include <algorithm>
#include <utility>

#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/base/ScratchLists.h"
#include "host/input/Input.h"
#include "host/input/InputState.h"
#include "host/loop/Time.h"
#include "host/object/World.h"
#include "host/ui/Canvas.h"
#include "host/ui/ExecuteEvents.h"
#include "host/ui/GraphicRaycaster.h"

namespace Host {

namespace {
// Presses of one object this close together count as a double (triple...) click.
constexpr float kMultiClickSeconds = 0.3f;
// The mouse buttons' pointer ids: -1 primary, -2 secondary, -3 middle.
constexpr int kMouseIds[InputState::kMouseButtons] = {-1, -2, -3};

// In the order the systems were enabled, which is why current() takes the last one.
std::vector<Ref<EventSystem>>& Enabled() {
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}

// True when `a` lies above `b`. A canvas without an event camera beats one with a camera whatever
// their sorting orders: an overlay at order 0 is above a camera canvas at order 5. Depth is
// compared before distance only within one raycaster.
bool HitOver(const RaycastResult& a, const RaycastResult& b) {
    const bool aOverlay = a.module && !a.module->eventCamera();
    const bool bOverlay = b.module && !b.module->eventCamera();
    if (aOverlay != bOverlay) return aOverlay;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.module == b.module && a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.depth > b.depth;
}

// Orders the hits topmost first, keeping the cast order among equals, in place: a hit list is
// short, and a library stable sort would take a buffer every time.
void SortHits(std::vector<RaycastResult>& hits) {
    // An insertion sort: the part before `it` is already in order, and upper_bound finds the place
    // after any equals. On one canvas, depths 3, 1, 2 become 3, 2, 1 when the last hit rotates
    // into second place.
    for (auto it = hits.begin(); it != hits.end(); ++it)
        std::rotate(std::upper_bound(hits.begin(), it, *it, HitOver), it, it + 1);
}

thread_local ScratchLists<GraphicRaycaster*> raycasterLists;

// The deepest object that is `a` or an ancestor of it and also `b` or an ancestor of it.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    // Climbing from `a`, the first transform that also holds `b` is the deepest shared one: for
    // Panel/Row/Icon and Panel/Label it is Panel.
    for (Transform* t = a->transform(); t; t = t->parent())
        if (b->transform()->IsChildOf(t)) return t->gameObject();
    return nullptr;
}
}  // namespace

EventSystem* EventSystem::current() {
    auto& list = Enabled();
    std::erase_if(list, [](const Ref<EventSystem>& r) { return !r; });
    return list.empty() ? nullptr : list.back().Get();
}

void EventSystem::OnEnable() {
    Enabled().emplace_back(this);
}

void EventSystem::OnDisable() {
    // Leaving the list first means that exit and deselect handlers asking for current() no longer
    // get this system.
    std::erase_if(Enabled(), [this](const Ref<EventSystem>& r) { return !r || r.Get() == this; });
    // Pointers over or holding something let go of it, so handlers see the exit; the selection
    // is given up with them.
    for (auto& [id, data] : pointers_) HandleEnterExit(*data, nullptr);
    pointers_.clear();
    SetSelectedGameObject(nullptr);
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* eventData) {
    if (selecting_) {
        Log::Error(Format("Attempting to select {0} while already selecting an object.",
                          IsAlive(selected) ? selected->name() : std::string("null")));
        return;
    }
    if (!IsAlive(selected)) selected = nullptr;
    if (selected == selected_.Get()) return;
    BaseEventData fresh;
    BaseEventData& data = eventData ? *eventData : fresh;
    selecting_ = true;
    // The handlers below may destroy this system; the handle tells whether its members can still
    // be touched.
    Ref<EventSystem> self(this);
    Ref<GameObject> next(selected);
    // The new selection is stored before the deselect event goes out, so a deselect handler that
    // reads the current selection sees the incoming object.
    Ref<GameObject> previous = std::exchange(selected_, next);
    if (GameObject* old = previous.Get())
        ExecuteEvents::Execute<IDeselectHandler, BaseEventData>(old, data, &ExecuteEvents::Deselect);
    if (!self) return;
    // A deselect handler may have destroyed the object that was to be selected.
    if (!next) selected_ = nullptr;
    if (GameObject* now = next.Get())
        ExecuteEvents::Execute<ISelectHandler, BaseEventData>(now, data, &ExecuteEvents::Select);
    if (self) selecting_ = false;
}

void EventSystem::DeselectIfSelectionChanged(GameObject* pressed, PointerEventData& data) {
    // Pressing a label inside the selected button keeps the selection, since the search upward
    // from the label ends at that button.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(pressed) != selected_.Get())
        SetSelectedGameObject(nullptr, &data);
}

void EventSystem::Update() {
    // With several systems enabled, only one may process, or each pointer event would be delivered
    // more than once.
    if (current() == this) Process();
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    World* w = World::Current();
    if (!w) return;
    ScratchLists<GraphicRaycaster*>::Lease raycasters(raycasterLists);
    w->FindObjectsOfType(*raycasters);
    for (GraphicRaycaster* r : *raycasters)
        if (r->isActiveAndEnabled()) r->Raycast(eventData, results);
    SortHits(results);
    for (std::size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int>(i);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* d = PointerData(pointerId);
    // pointerEnter is a handle, so this turns false when the hovered object is destroyed.
    return d && d->pointerEnter;
}

const PointerEventData* EventSystem::PointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

PointerEventData& EventSystem::DataFor(int pointerId) {
    // An id not seen before gets an empty slot, filled below; a known one keeps its press state
    // and click history.
    auto& slot = pointers_[pointerId];
    if (!slot) {
        slot = std::make_unique<PointerEventData>();
        slot->pointerId = pointerId;
    }
    return *slot;
}

void EventSystem::Process() {
    Canvas::ForceUpdateCanvases();
    Ref<EventSystem> self(this);
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        if (!self || !isActiveAndEnabled()) return;
        const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        PointerEventData& data = DataFor(t.fingerId);
        // Finger ids are reused, so a new touch starts from its own position; otherwise its first
        // delta would be the jump from where that finger last lifted.
        if (t.phase == TouchPhase::Began) data.position = t.position;
        ProcessPointer(data, t.position, t.phase == TouchPhase::Began, released, !released);
        // A lifted finger leaves what it was over; its data stays so that quick taps count up.
        if (released) HandleEnterExit(data, nullptr);
    }
    // Any touch this frame keeps the mouse from being processed as well.
    if (!touches.empty()) return;
    // The mouse: the primary button's data also follows the hover; every button presses and drags.
    const Vector3 mp = Input::mousePosition();
    for (int b = 0; b < InputState::kMouseButtons; ++b) {
        if (!self || !isActiveAndEnabled()) return;
        const bool pressed = Input::GetMouseButtonDown(b), released = Input::GetMouseButtonUp(b);
        // An idle secondary or middle button is skipped, which saves its raycast; the primary one
        // runs every frame for the hover.
        if (b > 0 && !pressed && !released && !Input::GetMouseButton(b) && !pointers_.contains(kMouseIds[b])) continue;
        PointerEventData& data = DataFor(kMouseIds[b]);
        data.button = static_cast<PointerEventData::InputButton>(b);
        // Only the primary button carries the scroll, so one wheel movement is not delivered three
        // times.
        data.scrollDelta = b == 0 ? Input::mouseScrollDelta() : Vector2::zero();
        ProcessPointer(data, {mp.x, mp.y}, pressed, released, b == 0);
        if (b == 0 && data.IsScrolling()) {
            if (GameObject* hit = data.pointerCurrentRaycast.gameObject.Get())
                ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit, data, &ExecuteEvents::Scroll);
        }
        // The click history goes with the data, so clickCount starts at 1 on each press of these
        // buttons.
        if (b > 0 && released) pointers_.erase(kMouseIds[b]);
    }
}

void EventSystem::ProcessPointer(PointerEventData& data, Vector2 position, bool pressed, bool released, bool hover) {
    data.Reset();
    // Must come before the position is overwritten: moving from (10, 10) to (14, 10) gives (4, 0).
    data.delta = position - data.position;
    data.position = position;
    RaycastAll(data, hits_);
    data.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
    hits_.clear();

    // Both flags can be set in one frame; handling the press first lets such a quick tap still
    // click.
    if (pressed) ProcessPress(data);
    if (released) ProcessRelease(data);
    // A released mouse button leaves the hover as it is until the next frame; for a lifted finger,
    // Process ends it.
    if (hover && !released) HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.Get());
    if (!released) ProcessDrag(data);
}

void EventSystem::ProcessPress(PointerEventData& data) {
    GameObject* hit = data.pointerCurrentRaycast.gameObject.Get();
    data.eligibleForClick = true;
    data.delta = Vector2::zero();
    data.dragging = false;
    // Set before the potential-drag event below, so that its handler can turn the threshold off
    // for this press.
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    Ref<EventSystem> self(this);
    DeselectIfSelectionChanged(hit, data);
    if (!self) return;
    hit = data.pointerCurrentRaycast.gameObject.Get();  // a deselect handler may have destroyed it
    if (data.pointerEnter != hit) HandleEnterExit(data, hit);
    hit = data.pointerCurrentRaycast.gameObject.Get();  // an enter handler may have destroyed it

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, data, &ExecuteEvents::PointerDown);
    hit = data.pointerCurrentRaycast.gameObject.Get();
    // Without a down handler the nearest click handler counts as pressed, so objects that take
    // only clicks still work.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    const float now = Time::UnscaledTime();
    // Measured from the previous press, not the first: presses of one object at 1.0, 1.2 and 1.45
    // seconds count 1, 2, 3, and another at 1.8 starts again at 1.
    if (pressed && data.lastPress == pressed && now - data.clickTime < kMultiClickSeconds)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = hit;
    data.lastPress = pressed;
    // IDragHandler alone picks the drag target; the begin and end events go to that same object.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    if (GameObject* drag = data.pointerDrag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, data, &ExecuteEvents::InitializePotentialDrag);
}

void EventSystem::LetGoOfPress(PointerEventData& data) {
    if (GameObject* press = data.pointerPress.Get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, data, &ExecuteEvents::PointerUp);
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
}

void EventSystem::ProcessRelease(PointerEventData& data) {
    // The click goes to the pressed object when the pointer is let go over what it pressed.
    const bool click = data.eligibleForClick;
    // Copied first because LetGoOfPress clears pointerPress, and held as a handle because the up
    // handler may destroy the object.
    Ref<GameObject> press = data.pointerPress;
    LetGoOfPress(data);
    GameObject* hit = data.pointerCurrentRaycast.gameObject.Get();
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // A click rules out a drop. The click is sent only if the nearest click handler under the
    // pointer is the very object that took the press.
    if (press && press == clickHandler && click)
        ExecuteEvents::Execute<IPointerClickHandler>(press.Get(), data, &ExecuteEvents::PointerClick);
    else if (data.pointerDrag && data.dragging && hit)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, data, &ExecuteEvents::Drop);
    // Follows the drop, and is sent even when nothing lies under the pointer.
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, data, &ExecuteEvents::EndDrag);
    data.dragging = false;
    data.pointerDrag = nullptr;
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag || !data.IsPointerMoving()) return;
    if (!data.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold_);
        // Compares squares to avoid a root: with the default 10, a move of (6, 7) gives 85 and
        // waits, while (6, 8) gives 100 and begins the drag.
        if (data.useDragThreshold && (data.pressPosition - data.position).SqrMagnitude() < threshold * threshold)
            return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, data, &ExecuteEvents::BeginDrag);
        data.dragging = true;
    }
    // Once dragging, the press is let go unless the dragged object is the pressed one.
    if (data.pointerPress && data.pointerPress != data.pointerDrag) LetGoOfPress(data);
    // Read again because the begin or up handler may have destroyed the object. The first drag
    // event comes in the same frame as the begin event.
    if (GameObject* d = data.pointerDrag.Get()) ExecuteEvents::Execute<IDragHandler>(d, data, &ExecuteEvents::Drag);
}

void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
    // Also covers a hovered object that was destroyed: pointerEnter is then null, but its
    // ancestors in `hovered` still get their exit.
    if (!newEnter || !data.pointerEnter) {
        auto hovered = std::move(data.hovered);
        data.hovered.clear();
        for (auto& h : hovered)
            if (GameObject* g = h.Get())
                ExecuteEvents::Execute<IPointerExitHandler>(g, data, &ExecuteEvents::PointerExit);
        if (!newEnter) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter == newEnter) return;
    Ref<GameObject> target(newEnter);
    // Objects at or above the shared ancestor hear nothing: moving from Panel/A to Panel/B exits A
    // and enters B, while Panel stays hovered.
    GameObject* common = CommonRoot(data.pointerEnter.Get(), newEnter);
    // Exits from the old object up to (not including) the shared ancestor, then enters down to the new one.
    if (GameObject* old = data.pointerEnter.Get()) {
        // Collected before any event is sent, since an exit handler may reparent or destroy
        // objects and break the walk upward.
        std::vector<Ref<GameObject>> leaving;
        for (Transform* t = old->transform(); t && t->gameObject() != common; t = t->parent())
            leaving.emplace_back(t->gameObject());
        for (auto& l : leaving) {
            if (GameObject* g = l.Get())
                ExecuteEvents::Execute<IPointerExitHandler>(g, data, &ExecuteEvents::PointerExit);
            std::erase(data.hovered, l);
        }
    }
    data.pointerEnter = target;
    // An exit handler may have destroyed the new object, in which case nothing is entered.
    if (!target) return;
    std::vector<Ref<GameObject>> entering;
    for (Transform* t = target->transform(); t && t->gameObject() != common; t = t->parent())
        entering.emplace_back(t->gameObject());
    // The new object is entered first, then its ancestors, nearest first.
    for (auto& e : entering) {
        if (GameObject* g = e.Get()) {
            ExecuteEvents::Execute<IPointerEnterHandler>(g, data, &ExecuteEvents::PointerEnter);
            data.hovered.push_back(e);
        }
    }
}

}  // namespace Host
