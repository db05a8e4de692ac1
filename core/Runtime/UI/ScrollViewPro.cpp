/*
 * Shows a list of items with a limited set of cloned slots placed around a virtual circle, which
 * one angle turns. InitListData builds the slots; set_angle then places each one and, in the two
 * list modes, works out its item number and raises an event when that number changes. Item n
 * belongs to the angle -(n - 1) * angleSpace, so the angle falls as the list advances. Drags,
 * jumps to an index and count changes start a tween, which Update advances and whose update hook
 * hands the new angle to set_angle. _angle is the tweened value, _realAngle the one last placed.
 */
#include "core/Runtime/UI/ScrollViewPro.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>

#include "core/Runtime/UI/EventTriggerListener.h"
#include "core/Runtime/UI/ScrollViewProItem.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/routine/Routine.h"
#include "host/scene/Instantiate.h"
#include "host/ui/EventSystem.h"
#include "host/ui/ExecuteEvents.h"
#include "host/ui/RectTransform.h"

using Host::Vector2;
using Host::Vector3;

namespace {

constexpr float kPi = 3.1415927f;
// Both marks lie outside the item numbers, which start at 1, so the next placement sees a
// difference and binds the slot afresh.
constexpr int kUnboundCreated = -9999999;
constexpr int kUnboundRefreshed = -999999999;

// The remainder of x by m, made positive for a negative x.
float Wrap(float x, float m) {
    // fmod keeps the sign of x, so -30 by 360 becomes -30 + 360 = 330. A negative exact multiple
    // gives m itself, not 0: -360 by 360 is 360.
    const float r = std::fmod(x, m);
    return x < 0.0f ? r + m : r;
}

float Radians(float degrees) {
    // Brings the angle into one turn first, so -90 degrees comes back as 270 degrees in radians.
    return Wrap(degrees, 360.0f) / 360.0f * 2.0f * kPi;
}

float Execute(float start, float end, float p) {
    // Not limited to the two ends: a curve that overshoots 1 carries the value past the end.
    return (end - start) * p + start;
}

// v limited to [lo, hi]; the upper bound wins when the bounds cross.
float Limit(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}

// Rounds halves to the even neighbour.
float RoundHalfEven(float v) {
    // Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(v);
}

// --- Easing curves: back overshoot 1.70158, elastic period 0.3, bounce factor 7.5625 --------------

float Linear(float t) {
    return t;
}
float EaseIn(float t) {
    return t * t * t;
}
float EaseOut(float t) {
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
}
float InBack(float t) {
    // Runs backwards before it advances: at 0.3 the result is about -0.08.
    return t * t * (2.70158f * t - 1.70158f);
}
float OutBack(float t) {
    const float u = t - 1.0f;
    return u * u * (2.70158f * u + 1.70158f) + 1.0f;
}
float InElastic(float t) {
    // The ends are returned exactly; at 0 the formula would leave about -0.0005.
    if (t == 0.0f || t == 1.0f) return t;
    return -std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.075f) * 2.0f * kPi / 0.3f);
}
float OutElastic(float t) {
    if (t == 0.0f || t == 1.0f) return t;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - 0.075f) * 2.0f * kPi / 0.3f) + 1.0f;
}
// Four parabolas that meet at the value 1: at t = 2 / 2.75 the second one gives 0.25 + 0.75. Each
// later arc starts from a higher floor, which makes the bounces smaller.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        const float u = t - 1.5f / 2.75f;
        return 7.5625f * u * u + 0.75f;
    }
    if (static_cast<double>(t) < 2.5 / 2.75) {
        const float u = t - 2.25f / 2.75f;
        return 7.5625f * u * u + 0.9375f;
    }
    const float u = t - 2.625f / 2.75f;
    return 7.5625f * u * u + 0.984375f;
}
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}
template <float (*F)(float), float (*G)(float)>
float Combined(float t) {
    // F runs at double speed and half height, then G does the same from 0.5 upwards. The halves
    // join without a jump because F ends at 1 and G starts at 0.
    return t < 0.5f ? F(2.0f * t) / 2.0f : G(2.0f * t - 1.0f) / 2.0f + 0.5f;
}

// Method -> curve; the two back curves of one direction have none.
constexpr ScrollViewPro::UserCallBack kTransitions[] = {
    &Linear,
    &EaseIn,
    &EaseOut,
    &Combined<EaseIn, EaseOut>,
    &Combined<EaseOut, EaseIn>,
    nullptr,
    nullptr,
    &Combined<InBack, OutBack>,
    &Combined<OutBack, InBack>,
    &InElastic,
    &OutElastic,
    &Combined<InElastic, OutElastic>,
    &InBounce,
    &OutBounce,
    &Combined<InBounce, OutBounce>,
    &Combined<OutBounce, InBounce>,
    &Combined<EaseIn, OutElastic>,
};

// Sets `canMove` once the drag in progress has ended.
// The pointers are members of the component the routine runs on, which stops it when destroyed.
Host::Routine SetCanMoveWhenDragEnds(const bool* dragging, bool* canMove, const int* waiter, int ticket, bool value) {
    while (*dragging) co_yield nullptr;
    // A later request has raised the counter meanwhile, so an outdated waiter ends without writing
    // its value.
    if (*waiter == ticket) *canMove = value;
}

}  // namespace

float ScrollViewPro::Ease(Method method, float t) {
    const int m = static_cast<int>(method);
    // A number outside the table and a method without a curve both fall back to the straight line.
    const UserCallBack curve = m >= 0 && m < static_cast<int>(std::size(kTransitions)) ? kTransitions[m] : nullptr;
    return curve ? curve(t) : Linear(t);
}

int ScrollViewPro::ToInt(double v) {
    // Converting a double outside the int range is undefined in C++, so such values give INT_MIN.
    // NaN fails both comparisons and ends here too, which covers angles divided by a zero spacing.
    if (!(v > static_cast<double>(INT_MIN) - 1.0 && v < static_cast<double>(INT_MAX) + 1.0)) return INT_MIN;
    return static_cast<int>(v);
}

// --- Properties ----------------------------------------------------------------------------------

template <typename T>
void ScrollViewPro::SetShape(T& field, T v) {
    // An unchanged value skips the new placement of the slots, which would raise events.
    if (v == field) return;
    field = v;
    set_angle(_angle);
}

void ScrollViewPro::SetRadius(float v) {
    SetShape(_radius, v);
}

void ScrollViewPro::SetFarScale(float v) {
    SetShape(_farScale, v);
}

void ScrollViewPro::SetNearScale(float v) {
    SetShape(_nearScale, v);
}

void ScrollViewPro::SetOffsetAngle(float v) {
    SetShape(_offsetAngle, v);
}

void ScrollViewPro::SetDistanceFollowScale(bool v) {
    SetShape(mdistanceFollowScale, v);
}

void ScrollViewPro::SetDragMult(float v) {
    // The value is used as 1 + _dragMult, so anything above -1 keeps that factor positive and the
    // drag direction intact.
    if (v > -1.0f && v != _dragMult) _dragMult = v;
}

void ScrollViewPro::SetSlideMult(float v) {
    if (v > -1.0f && v != _slideMult) _slideMult = v;
}

void ScrollViewPro::SetShowNum(int v) {
    if (v == _showNum) return;
    _showNum = v;
    // Rebuilds all slots. In a NormalList without useShowNum the rebuild computes the number from
    // the sizes again and replaces the one set here.
    InitListData();
}

bool ScrollViewPro::Horizontal() const {
    return listDirection == Direction::horizontalRight || listDirection == Direction::horizontalLeft;
}

float ScrollViewPro::EndBound() const {
    // A dynamic list may go one step further, to the extra slot numbered _maxNum + 1.
    return isDynamicList ? angleMin2 : angleMin;
}

bool ScrollViewPro::FitsWindow() const {
    return showWindowWidth > itemShowWidth * static_cast<float>(_maxNum);
}

float ScrollViewPro::IndexAngle(int index) const {
    // With 72 degrees between items, index 3 gives -144, then held within the list's ends so that
    // the last items do not leave a gap.
    return Limit(-angleSpace * static_cast<float>(std::min(index, _maxNum) - 1), angleMin, angleMax);
}

// --- Slots ---------------------------------------------------------------------------------------

void ScrollViewPro::Start() {
    // A call such as set_index or SetMaxNum may have built the slots before Start runs.
    if (!slotsBuilt) InitListData();
    m_IsDraging = false;
    set_angle(_angle);
}

void ScrollViewPro::RouteDrags(Host::GameObject* go, ScrollViewPro* target, bool newListener) {
    if (!go) return;
    auto* listener = newListener ? go->AddComponent<Qor::EventTriggerListener>()
                                 : go->GetOrAddComponent<Qor::EventTriggerListener>();
    // The handlers hold a Ref and resolve it at each event, so an event arriving when the view is
    // gone is dropped.
    Host::Ref<ScrollViewPro> to(target);
    listener->AddListener(Qor::EventTriggerType::Drag, [to](Host::GameObject* g, Host::PointerEventData& e) {
        if (ScrollViewPro* s = to.Get()) s->onDrag(g, e);
    });
    listener->AddListener(Qor::EventTriggerType::BeginDrag, [to](Host::GameObject* g, Host::PointerEventData& e) {
        if (ScrollViewPro* s = to.Get()) s->onDragStart(g, e);
    });
    listener->AddListener(Qor::EventTriggerType::EndDrag, [to](Host::GameObject* g, Host::PointerEventData& e) {
        if (ScrollViewPro* s = to.Get()) s->onDragEnd(g, e);
    });
}

void ScrollViewPro::AddDragHandlers(Host::GameObject* go) {
    RouteDrags(go, this, false);
}

void ScrollViewPro::calcNormalListParams() {
    const Host::GameObject* item = baseItem.Get();
    const Host::GameObject* area = parent.Get();
    const auto* itemRect = item ? dynamic_cast<const Host::RectTransform*>(item->transform()) : nullptr;
    const auto* parentRect = area ? dynamic_cast<const Host::RectTransform*>(area->transform()) : nullptr;
    // Without both rectangles the earlier geometry stays in place.
    if (!itemRect || !parentRect) return;
    const bool horizontal = Horizontal();
    const float w = horizontal ? itemRect->rect().width : itemRect->rect().height;
    const float W = horizontal ? parentRect->rect().width : parentRect->rect().height;
    parentWidth = parentRect->rect().width;
    parentHeight = parentRect->rect().height;
    showWindowWidth = W;
    itemShowWidth = w;
    const float f = W / w;
    // One slot more than fits, so that a partly scrolled window is filled at both edges. A window
    // of 500 with items of 100 gives f = 5 and 6 slots, 60 degrees apart.
    if (!useShowNum) _showNum = ToInt(std::ceil(f)) + 1;
    angleSpace = _showNum > 0 ? 360.0f / static_cast<float>(_showNum) : 0.0f;
    angleWindow = f * angleSpace;
    // One step covers an arc of two item widths, and ArcPlacement halves the arc, so neighbours
    // end up one width apart. For width 100 and 60 degrees the radius is about 191.
    _radius = 2.0f * w / Radians(angleSpace);
    // Turns the circle so that item 1 touches the window's leading edge at angle 0. In the same
    // example this is -180 * 400 / 600 = -120 degrees.
    _offsetAngle = -180.0f * (W - w) / (_radius * kPi);
    // The end is reached when the last item touches the far edge: 20 items with 5 in view give -15
    // * 60 = -900. The limit of 0 keeps a short list from having an end ahead of its start.
    angleMin = std::min(0.0f, -(static_cast<float>(_maxNum) - f) * angleSpace);
    angleMin2 = angleMin - angleSpace;
}

// The list of rects, start angles and bound numbers grow together, so one slot number serves for
// the three. False means that no clone could be made, and the callers stop adding.
bool ScrollViewPro::AddSlot(int i) {
    Host::GameObject* templateObj = baseItem.Get();
    Host::GameObject* area = parent.Get();
    Host::GameObject* clone =
        templateObj
            ? Host::Instantiate(templateObj, {.parent = area ? area->transform() : nullptr, .worldPositionStays = true})
            : nullptr;
    if (!clone) return false;
    if (auto* esv = clone->GetComponent<ScrollViewProItem>()) {
        esv->init();
        itemESVList.emplace_back(esv);
    }
    AddDragHandlers(clone);
    clone->SetActive(true);
    itemList.emplace_back(dynamic_cast<Host::RectTransform*>(clone->transform()));
    itemStartAngleList.push_back(static_cast<float>(i) * angleSpace);
    itemIndexList.push_back(kUnboundCreated);
    return true;
}

void ScrollViewPro::InitListData() {
    AddDragHandlers(dragItem.Get() ? dragItem.Get() : parent.Get());
    for (const Host::Ref<Host::RectTransform>& slot : itemList)
        if (Host::RectTransform* rt = slot.Get()) {
            rt->gameObject()->SetActive(false);
            rt->SetParent(nullptr);
        }
    itemList.clear();
    itemStartAngleList.clear();
    itemIndexList.clear();
    slotsBuilt = true;
    // Has to come before the slots are made, since it may replace _showNum, and with it their
    // number and spacing.
    if (type == DragCycleGroupType::NormalList) calcNormalListParams();
    Host::GameObject* templateObj = baseItem.Get();
    // The template serves for cloning and stays hidden; AddSlot switches each clone on.
    if (templateObj) templateObj->SetActive(false);
    // No slots, no angle between them: a carousel without slots builds and places nothing.
    angleSpace = _showNum > 0 ? 360.0f / static_cast<float>(_showNum) : 0.0f;
    itemESVList.clear();
    for (int i = 0; i < _showNum; ++i)
        if (!AddSlot(i)) break;
    const float last = static_cast<float>(_maxNum - 1);
    if (type == DragCycleGroupType::Cycle) angleMin = -angleSpace * last;
    angleMax = 0;
    // A lower bound equal to the lowest finite float is replaced by one that follows from the item
    // count.
    if (std::fabs(angleMin - -3.4028235e38f) < 0.0001f) {
        angleMin = -angleSpace * last;
        angleMin2 = angleMin - angleSpace;
    }
    // When everything fits, both ends are 0 and a dragged list returns to its start.
    if (type == DragCycleGroupType::NormalList && FitsWindow()) {
        angleMin = angleMax = 0;
        angleMin2 = -angleSpace;
    }
}

Host::GameObject* ScrollViewPro::GetSVItemGameObject(int slot) const {
    if (slot < 0 || slot >= SlotCount()) return nullptr;
    Host::RectTransform* rt = itemList[slot].Get();
    return rt ? rt->gameObject() : nullptr;
}

// --- Placement -----------------------------------------------------------------------------------

void ScrollViewPro::set_angle(float a) {
    // _angle is left alone here, so a caller passing some other value has to set _angle itself, as
    // set_index does.
    _realAngle = a;
    // A Cycle has no ends to run past.
    if (type != DragCycleGroupType::Cycle) CheckOutState(a);
    for (int i = 0; i < SlotCount(); ++i) {
        const float s = itemStartAngleList[i] + a;
        switch (type) {
            case DragCycleGroupType::List: PlaceList(i, s); break;
            case DragCycleGroupType::NormalList: PlaceNormalList(i, s); break;
            case DragCycleGroupType::Cycle: PlaceCycle(i, s); break;
        }
    }
}

void ScrollViewPro::CheckOutState(float a) {
    // A NormalList reports its end 50 degrees beyond the last position, a List right at it, a
    // dynamic list at its extra slot.
    const float bound = isDynamicList ? angleMin2 : type == DragCycleGroupType::List ? angleMin : angleMin - 50.0f;
    if (a <= bound && !m_OutEndTriggered) {
        m_OutEndTriggered = true;
        onOutEnd.Raise(true);
    } else if (a > bound && m_OutEndTriggered) {
        m_OutEndTriggered = false;
        onOutEnd.Raise(false);
    }
    // The gap between 50 and 5 keeps the event from flickering: once raised, it is withdrawn when
    // the angle has come back to 5 or below.
    if (_realAngle >= 50.0f && !m_OutStartTriggered) {
        m_OutStartTriggered = true;
        onOutStart.Raise(true);
    } else if (_realAngle <= 5.0f && m_OutStartTriggered) {
        m_OutStartTriggered = false;
        onOutStart.Raise(false);
    }
}

float ScrollViewPro::AlignY(float scale, float px) const {
    // Shifts a shrunken item so that its edge lines up with a full-size one. For height 100 and
    // scale 0.6, Top gives -30 + 50 = 20 and Bottom 30 - 50 = -20; the two mixed modes choose by
    // the side of the centre.
    const int h2 = itemHeight / 2;
    const float half = static_cast<float>(h2);
    const float sign = px > 0.0f ? 1.0f : -1.0f;
    switch (alignType) {
        case Align::Top: return scale * static_cast<float>((-itemHeight) / 2) + half;
        case Align::Center: return 0.0f;
        case Align::Bottom: return scale * half - half;
        case Align::TopBottom: return sign * (scale * half - half);
        case Align::BottomTop: return -sign * (scale * half - half);
    }
    return 0.0f;
}

Vector3 ScrollViewPro::OnDirection(float px, float py) const {
    // px runs along the list and py across it, so the vertical directions swap the two.
    switch (listDirection) {
        case Direction::horizontalRight: return {px, py, 0};
        case Direction::horizontalLeft: return {-px, py, 0};
        case Direction::verticallyTop: return {py, px, 0};
        case Direction::verticallyDown: return {py, -px, 0};
    }
    return {};
}

void ScrollViewPro::Paint(int slot, Host::Color color, int depth) {
    if (itemESVList.empty() || slot >= static_cast<int>(itemESVList.size())) return;
    if (ScrollViewProItem* esv = itemESVList[slot].Get()) {
        esv->set_color(color);
        esv->set_depth(depth);
    }
}

bool ScrollViewPro::ShowIndex(int& index, Host::RectTransform* item, bool normalList) {
    if (connectBeginEnd) {
        // With joined ends the number goes round: of 20 items, 21 becomes 1, 0 becomes 20 and -1
        // becomes 19.
        index = ToInt(Wrap(static_cast<float>(index), static_cast<float>(_maxNum)));
        if (index == 0) index = _maxNum;
        if (normalList) item->SetLocalScale({1, 1, 1});
        return true;
    }
    const bool extra = isDynamicList && index == _maxNum + 1;
    if ((index < 1 || index > _maxNum) && !extra) {
        // The slot stays active and is put out of sight by zero scale and a far position, so it
        // can come back without being switched on.
        item->SetLocalScale({0, 0, 0});
        item->SetLocalPosition({-99999, 0, 0});
        return false;
    }
    if (normalList && !extra) item->SetLocalScale({1, 1, 1});
    return true;
}

void ScrollViewPro::BindIndex(int slot, int index) {
    if (itemIndexList[slot] == index) return;
    // Remembered even for a number outside the list, so the event is raised afresh when the slot
    // returns to a real item.
    itemIndexList[slot] = index;
    const int last = isDynamicList ? _maxNum + 1 : _maxNum;
    if (index >= 1 && index <= last) onInitializeItem.Raise(GetSVItemGameObject(slot), index);
}

// Gives the signed distance from the centre along the straightened circle, and the item number.
// With 6 slots, offset -120 and radius 191, slot 0 at s = 0 lies at -200 and shows item 1. Turned
// to s = -300 it has passed the back of the circle once, so the number is 0 + 6 + 1 = 7 and the
// distance -100.
ScrollViewPro::ArcPlace ScrollViewPro::ArcPlacement(int i, float s) const {
    const float theta = s + _offsetAngle;
    const float len = _radius * Radians(theta);
    const float q = len < kPi * _radius ? len / 2.0f : -(2.0f * kPi * _radius - len) / 2.0f;
    return {q, ToInt(i - std::floor((theta + 180.0) / 360.0) * _showNum + 1)};
}

void ScrollViewPro::PlaceList(int i, float s) {
    Host::RectTransform* item = itemList[i].Get();
    if (!item) return;
    auto [q, index] = ArcPlacement(i, s);
    const float shift = 180.0f - _offsetAngle;
    const float c = Wrap(s, 360.0f);
    // Nearness to the centre: 1 at the front, 0 at the back. With no offset the back is at 180
    // degrees, so 90 and 270 both give 0.5.
    float lineScale = c < shift ? (shift - c) / shift : (c - shift) / (360.0f - shift);
    float scale = _farScale + (_nearScale - _farScale) * lineScale;
    float px;
    if (!mdistanceFollowScale) {
        px = 2.0f * _radius * q / (kPi * _radius);
    } else {
        // The distance grows as the item shrinks: nearness 1 gives 0, nearness 0.25 gives 0.875 of
        // the radius.
        const float d = _radius - _radius * std::pow(lineScale, 1.5f);
        px = q > 0.0f ? d : -d;
    }
    // Nearer items get a greater depth in steps of 500: nearness 0.5 gives 50 * 500 = 25000.
    const int depth = ToInt(std::floor(lineScale / 0.01f) * 500.0f);
    // The scale limit expressed as nearness, so colour stops fading where the scale stops
    // shrinking. Far 0.5, near 1 and limit 0.6 give 0.2.
    const float minLineScaleLimit = (minScaleLimit - _farScale) / (_nearScale - _farScale);
    scale = std::max(scale, minScaleLimit);
    lineScale = std::max(lineScale, minLineScaleLimit);
    const Host::Color color{_fadeColor.r + lineScale, _fadeColor.g + lineScale, _fadeColor.b + lineScale,
                            _fadeColor.a + lineScale};
    Paint(i, color, depth);
    item->SetLocalScale({scale, scale, scale});
    const float py = px == 0.0f ? 0.0f : AlignY(scale, px);
    item->SetLocalPosition(OnDirection(px, py));
    // Has to follow the scale and position above, because it overrides both to hide a slot that
    // has no item.
    const bool shown = ShowIndex(index, item, false);
    if (shown && !connectBeginEnd && index >= 1 && index <= _maxNum && scale == 1.0f)
        onCenterItemChange.Raise(item->gameObject(), index);
    BindIndex(i, index);
}

void ScrollViewPro::PlaceNormalList(int i, float s) {
    Host::RectTransform* item = itemList[i].Get();
    if (!item) return;
    auto [q, index] = ArcPlacement(i, s);
    item->SetLocalPosition(OnDirection(q, 0.0f));
    ShowIndex(index, item, true);
    BindIndex(i, index);
}

void ScrollViewPro::PlaceCycle(int i, float s) {
    Host::RectTransform* item = itemList[i].Get();
    if (!item) return;
    const float theta = Radians(s);
    // The cosine gives the near scale at 0 degrees and the far scale at 180, changing smoothly
    // between them.
    float scale = _farScale + (_nearScale - _farScale) * (std::cos(theta) + 1.0f) * 0.5f;
    const int depth = ToInt(std::floor(scale / 0.01f) * 500.0f);
    const float px = _radius * std::sin(theta);
    const float t = (scale - _farScale) / (_nearScale - _farScale);
    const Host::Color color{_fadeColor.r + (1 - _fadeColor.r) * t, _fadeColor.g + (1 - _fadeColor.g) * t,
                            _fadeColor.b + (1 - _fadeColor.b) * t, _fadeColor.a + (1 - _fadeColor.a) * t};
    Paint(i, color, depth);
    // Uses the scale before the lower limit is applied on the next line.
    const float py = px == 0.0f ? 0.0f : AlignY(scale, px);
    scale = std::max(scale, minScaleLimit);
    item->SetLocalScale({scale, scale, scale});
    item->SetLocalPosition(OnDirection(px, py));
    item->gameObject()->SetActive(true);
    // A Cycle has no item numbers; the event goes out with 0 at each placement.
    onInitializeItem.Raise(item->gameObject(), 0);
}

// --- Dragging ------------------------------------------------------------------------------------

template <typename H>
void ScrollViewPro::PassUp(Host::PointerEventData& eventData, void (H::*call)(Host::PointerEventData&)) {
    if (handledDrag) return;
    // The search begins at the parent, so that a scrolling container around this view can follow
    // the same drag.
    Host::Transform* above = transform()->parent();
    if (!above) return;
    const std::function<void(H&, Host::PointerEventData&)> fn = [call](H& h, Host::PointerEventData& d) {
        (h.*call)(d);
    };
    Host::ExecuteEvents::ExecuteHierarchy<H>(above->gameObject(), eventData, fn);
}

float ScrollViewPro::DragDistance(const Host::PointerEventData& eventData) const {
    // Measured from the point stored at the start of the drag, not from the previous event. For
    // vertical lists sx holds a y coordinate.
    const Vector2 p = eventData.position;
    switch (listDirection) {
        case Direction::horizontalRight: return p.x - sx;
        case Direction::horizontalLeft: return -(p.x - sx);
        case Direction::verticallyTop: return p.y - sx;
        case Direction::verticallyDown: return -(p.y - sx);
    }
    return 0.0f;
}

float ScrollViewPro::DragAngle(float d) const {
    // Converts a distance into degrees on the circle and speeds it up. With radius 191 and no
    // extra multiplier, 100 units are about 30 degrees, times 2.35 about 70.5.
    return (1.0f + _dragMult) * (d / _radius / kPi * 180.0f) * 2.35f;
}

void ScrollViewPro::onDragStart(Host::GameObject*, Host::PointerEventData& eventData) {
    PassUp<Host::IBeginDragHandler>(eventData, &Host::IBeginDragHandler::OnBeginDrag);
    m_IsDraging = true;
    if (!enableDrag) return;
    const bool first = lockRef == 0;
    ++lockRef;
    // Overlapping drags are counted; the first one saves canMove and the end of the last one
    // restores it.
    if (first) prevCanMove = canMove;
    const Vector2 delta = eventData.delta;
    const bool alongX = std::fabs(delta.x) > std::fabs(delta.y);
    if (alongX != Horizontal()) {
        // A drag across the list's axis blocks movement until the drag has ended.
        if (first) canMove = false;
        return;
    }
    isCompleteMove = false;
    if (canMove) onStartMove.Raise();
    sAngle = _realAngle;
    sx = Horizontal() ? eventData.position.x : eventData.position.y;
}

void ScrollViewPro::onDrag(Host::GameObject*, Host::PointerEventData& eventData) {
    PassUp<Host::IDragHandler>(eventData, &Host::IDragHandler::OnDrag);
    if (!enableDrag) return;
    // Keeps Brake from acting while the pointer is still holding the list.
    isCompleteMove = true;
    if (!canMove) return;
    disAngle = DragAngle(DragDistance(eventData));
    float target = sAngle + disAngle;
    if (!connectBeginEnd) {
        const float bound = EndBound();
        // Beyond an end the list follows with reduced travel: for an end at -900, a target of
        // -1000 and a stop value of 0.3 the result is -930.
        if (target < bound) target = bound + _dragStopValue * (target - bound);
        if (target > angleMax) target = angleMax + (target - angleMax) * _dragStopValue;
    }
    targetAngle = target;
    // Follows the pointer through a short tween, which each drag event restarts from the current
    // angle. Its speed later feeds the slide after release.
    tweenAngle(
        0.1f, TweenValueType::Angle, target, Method::EASE_OUT, [this] { set_angle(_angle); }, nullptr, nullptr);
}

void ScrollViewPro::onDragEnd(Host::GameObject*, Host::PointerEventData& eventData) {
    // Clears the flag on whichever return is taken, after canMove has been restored; the waiting
    // routine depends on that order.
    struct ClearDragging {
        bool& flag;
        ~ClearDragging() { flag = false; }
    } clear{m_IsDraging};
    PassUp<Host::IEndDragHandler>(eventData, &Host::IEndDragHandler::OnEndDrag);
    if (!enableDrag) return;
    // Read before the restore below, so a drag that was blocked does not set off a slide at its
    // end.
    const bool couldMove = canMove;
    isCompleteMove = false;
    if (lockRef > 0 && --lockRef == 0) canMove = prevCanMove;
    if (!couldMove) return;
    const float a = DragAngle(DragDistance(eventData));
    float to = a + sAngle + _slideMult * (angleTimeSpeed * (1.0f + _dragMult));
    const float bound = EndBound();
    const auto snap = [&](float v) {
        if (angleSpace == 0.0f) return v;
        // Rounds onwards in the direction of the drag: with 60 degrees between items, -130 becomes
        // -180 for a negative drag and -120 otherwise.
        return angleSpace * (a < 0.0f ? std::floor(v / angleSpace) : std::ceil(v / angleSpace));
    };
    if (connectBeginEnd)
        to = snap(to);
    else if (to >= bound && to <= angleMax)
        to = snap(to);
    const float c = connectBeginEnd ? to : Limit(to, bound, angleMax);
    // Turns the resting angle into an item number: -180 at 60 degrees per item gives 4.
    curIndex = ToInt(std::floor(1.0f - c / angleSpace));
    if (connectBeginEnd) {
        curIndex = ToInt(Wrap(static_cast<float>(curIndex), static_cast<float>(_maxNum)));
        if (curIndex == 0) curIndex = _maxNum;
    }
    // A list already pulled past an end goes straight back, without a slide first.
    if (!connectBeginEnd && (_angle > angleMax || _angle < bound)) {
        moveComplete([this] { nearComplete(); });
        return;
    }
    Hook complete = connectBeginEnd ? Hook([this] { resetCurAngle(); }) : Hook([this] { moveComplete(nullptr); });
    tweenAngle(
        std::fabs(_angle - to) / 360.0f + 0.2f, TweenValueType::Angle, to, Method::EASE_OUT,
        [this] { set_angle(_angle); }, std::move(complete), [this] { nearComplete(); });
}

// Imitates a finished horizontal drag. In a horizontalRight list the 100 units to the left give a
// negative angle, and the rounding at the end of the drag settles on a later item.
void ScrollViewPro::ShowNext() {
    Host::PointerEventData e;
    e.position = {100, 0};
    e.delta = {-100, 0};
    m_IsDraging = true;
    onDragStart(nullptr, e);
    e.position = {0, 0};
    onDragEnd(nullptr, e);
}

void ScrollViewPro::ShowPrev() {
    Host::PointerEventData e;
    e.position = {0, 0};
    e.delta = {100, 0};
    m_IsDraging = true;
    onDragStart(nullptr, e);
    e.position = {100, 0};
    onDragEnd(nullptr, e);
}

// --- Tween engine --------------------------------------------------------------------------------

void ScrollViewPro::tweenAngle(float time, TweenValueType valueType, float toAngle, Method method, Hook updateF,
                               Hook completeF, Hook nearCompleteF) {
    _totalTweenTime = time;
    // Starts from wherever the list is now, so a new tween takes over from a running one without a
    // jump; the old completion hook is dropped.
    _startAngle = _angle;
    _toAngle = toAngle;
    _tweenMethod = method;
    _tweenValueType = valueType;
    _updateFunc = std::move(updateF);
    _completeFunc = std::move(completeF);
    _nearCompleteF = std::move(nearCompleteF);
    _curTweenTime = 0;
    // A tween that replaces a running one keeps its clock, so no frame time is lost.
    if (!haveStartEnterFrame) {
        _ct = Host::Time::UnscaledTime();
        haveStartEnterFrame = true;
    }
}

void ScrollViewPro::Update() {
    // New geometry comes first, so that the tween step places the slots with it.
    if (needResize) {
        resize();
        needResize = false;
    }
    if (haveStartEnterFrame) TweenStep();
}

void ScrollViewPro::SetTweenValue(float p, float dt) {
    // In Angle mode the tween sets the position and the speed is derived from it. In the other
    // mode the tween sets the speed, and the update hook adds it to the position.
    if (_tweenValueType == TweenValueType::Angle) {
        _lastAngle = _angle;
        _angle = Execute(_startAngle, _toAngle, p);
        angleSpeed = _angle - _lastAngle;
        angleTimeSpeed = angleSpeed / dt;
    } else {
        angleSpeed = Execute(_startAngle, _toAngle, p);
        angleTimeSpeed = angleSpeed / dt;
    }
}

void ScrollViewPro::TweenStep() {
    const float now = Host::Time::UnscaledTime();
    float dt = now - _ct;
    // The step time is a divisor for the speed, so it must not be zero.
    if (dt == 0.0f) dt = 0.001f;
    _ct = now;
    _curTweenTime += dt;
    if (_totalTweenTime - _curTweenTime > 0.0f) {
        const float p = Ease(_tweenMethod, _curTweenTime / _totalTweenTime);
        if (p > _nearStopProgress && _nearCompleteF) {
            // Taken out of the member before the call, because the hook may start a tween with a
            // hook of its own. The copy in _nearCompleteF2 runs again when the tween finishes.
            Hook near = std::move(_nearCompleteF);
            _nearCompleteF = nullptr;
            _nearCompleteF2 = near;
            near();
        }
        SetTweenValue(p, dt);
        // Comes before the update hook is read, since braking exchanges that hook.
        Brake();
        if (Hook update = _updateFunc) update();
        return;
    }
    // The flag and hooks are settled before anything is called: a hook may start the next tween,
    // and clearing them afterwards would stop it.
    haveStartEnterFrame = false;
    SetTweenValue(Ease(_tweenMethod, 1.0f), dt);
    Hook update = _updateFunc;
    Hook near = std::move(_nearCompleteF);
    Hook near2 = std::move(_nearCompleteF2);
    Hook complete = _completeFunc;
    _nearCompleteF = nullptr;
    _nearCompleteF2 = nullptr;
    if (update) update();
    if (near) near();
    if (near2) near2();
    if (complete) complete();
}

void ScrollViewPro::Brake() {
    if (_tweenValueType != TweenValueType::Angle || connectBeginEnd || isCompleteMove) return;
    if (!(_angle > angleMax || _angle < EndBound())) return;
    // A slide that has run past an end becomes a tween of the speed down to 0 over brakeTime. The
    // completion hook stays, so after a released drag moveComplete then pulls the list back.
    _curTweenTime = 0;
    _totalTweenTime = brakeTime;
    _startAngle = angleSpeed;
    _toAngle = 0;
    _tweenValueType = TweenValueType::AngleSpeed;
    _tweenMethod = Method::LINEAR;
    _updateFunc = [this] { speedDownAngleChangeUpdate(); };
    isCompleteMove = true;
}

void ScrollViewPro::speedDownAngleChangeUpdate() {
    // The speed is an angle per step, so it is added as it is.
    _angle += angleSpeed;
    set_angle(_angle);
}

void ScrollViewPro::moveComplete(Hook nearHook) {
    std::optional<float> target;
    if (type == DragCycleGroupType::NormalList && FitsWindow())
        target = angleMax;
    else if (_angle > angleMax)
        target = angleMax;
    else if (_angle < EndBound())
        target = EndBound();
    // Inside the ends there is nothing to pull back, and the given hook is not called.
    if (!target) return;
    isCompleteMove = true;
    _angle = _realAngle;
    tweenAngle(
        dragBackTime, TweenValueType::Angle, *target, Method::EASE_OUT, [this] { set_angle(_angle); }, nullptr,
        std::move(nearHook));
}

void ScrollViewPro::nearComplete() {
    if (type == DragCycleGroupType::NormalList)
        onStopMove.Raise(ToInt(RoundHalfEven(-_realAngle / angleSpace)) + 1);
    else
        onStopMove.Raise(curIndex);
}

void ScrollViewPro::WrapIntoLap() {
    // One lap covers every item once. With 5 items at 72 degrees it is 360, so -400 becomes -40
    // and 30 becomes -330, which looks the same on screen.
    const float lap = angleMax - angleMin + angleSpace;
    float r = std::fmod(_realAngle, lap);
    if (r > 0.0f) r -= lap;
    _realAngle = _angle = r;
}

void ScrollViewPro::resetCurAngle() {
    WrapIntoLap();
}

// --- Moving to an index --------------------------------------------------------------------------

void ScrollViewPro::tweenToIndex(int index, bool moveslow, UserCall compeletF) {
    index = std::min(index, _maxNum);
    Hook place = [this] { set_angle(_angle); };
    Hook stop = [this] { nearComplete(); };
    if (!connectBeginEnd) {
        const float target = Limit(-angleSpace * static_cast<float>(index - 1), angleMin, angleMax);
        targetAngle = target;
        curIndex = ToInt(std::floor(1.0f - target / angleSpace));
        // The slow way takes a fixed time; the other takes longer the further it has to go.
        if (moveslow)
            tweenAngle(0.75f, TweenValueType::Angle, target, Method::EASE_OUT, place, std::move(compeletF), stop);
        else
            tweenAngle(tweenToIndexTime * std::fabs(_angle - target) / 360.0f, TweenValueType::Angle, target,
                       Method::EASE_IN_OUT, place, std::move(compeletF), stop);
        return;
    }
    WrapIntoLap();
    const float e = -angleSpace * static_cast<float>(index - 1);
    curIndex = ToInt(std::floor(1.0f - e / angleSpace));
    const float lap = static_cast<float>(_maxNum) * angleSpace;
    // The same item one lap either side, of which the nearest is taken. With 5 items at 72
    // degrees, going from item 5 at -288 to item 1 picks -360, one step on, rather than 0, four
    // steps back.
    const float candidates[3] = {e + lap, e, e - lap};
    float best = candidates[0];
    for (float c : candidates)
        if (std::fabs(c - _angle) < std::fabs(best - _angle)) best = c;
    targetAngle = best;
    tweenAngle(tweenToIndexTime * std::fabs(_angle - best) / 360.0f, TweenValueType::Angle, best, Method::EASE_IN_OUT,
               place, std::move(compeletF), stop);
}

void ScrollViewPro::tweenToNear(int index, bool isBottom) {
    float target = -angleSpace * static_cast<float>(std::min(index, _maxNum) - 1);
    // Puts the item at the far edge of the window instead of the near one: index 8, window 300 and
    // spacing 60 give -420 + 240 = -180, which shows items 4 to 8.
    if (isBottom) target += angleWindow - angleSpace;
    target = Limit(target, angleMin, angleMax);
    tweenAngle(
        0.3f, TweenValueType::Angle, target, Method::EASE_IN_OUT, [this] { set_angle(_angle); }, nullptr,
        [this] { nearComplete(); });
}

void ScrollViewPro::fullDisplayItem(int index) {
    int slot = -1;
    for (int i = 0; i < SlotCount(); ++i)
        if (itemIndexList[i] == index) {
            slot = i;
            break;
        }
    // An item that no slot is bound to is not scrolled to.
    if (slot < 0) return;
    const Host::RectTransform* item = itemList[slot].Get();
    const Host::GameObject* area = parent.Get();
    const auto* parentRect = area ? dynamic_cast<const Host::RectTransform*>(area->transform()) : nullptr;
    if (!item || !parentRect) return;
    const Vector3 local = item->localPosition();
    if (Horizontal()) {
        const float half = item->rect().width / 2.0f, parentHalf = parentRect->rect().width / 2.0f;
        if (local.x + half > parentHalf)
            tweenToNear(index, listDirection != Direction::horizontalRight);
        else if (local.x - half < -parentHalf)
            tweenToNear(index, listDirection == Direction::horizontalRight);
        return;
    }
    const float half = item->rect().height / 2.0f, parentHalf = parentRect->rect().height / 2.0f;
    if (local.y + half > parentHalf)
        tweenToNear(index, listDirection != Direction::verticallyDown);
    else if (local.y - half < -parentHalf)
        tweenToNear(index, listDirection == Direction::verticallyDown);
}

void ScrollViewPro::set_index(int index) {
    if (!slotsBuilt) InitListData();
    const float target = IndexAngle(index);
    set_angle(target);
    // Stops a running tween, whose hooks are then not called; otherwise its next step would move
    // the list away again.
    haveStartEnterFrame = false;
    _angle = target;
}

void ScrollViewPro::set_showIndex(int index) {
    if (!slotsBuilt) InitListData();
    curShowIndex = index;
    int k = std::min(index, _maxNum);
    // Chooses which item to put first so that the wanted one is in view with some before it. With
    // 6 slots, index 4 starts at 1, index 5 at 2, and index 8 of a longer list at 8 - 6 + 3 = 5.
    if (k < _showNum - 1)
        k = 1;
    else if (k == _showNum - 1)
        k = 2;
    else if (index < _maxNum)
        k = k - _showNum + 3;
    set_index(k);
    refresh_list();
}

void ScrollViewPro::refresh_list() {
    if (!slotsBuilt || itemList.empty()) InitListData();
    // Marks the slots as unbound, so the event is raised again even for items that have not moved.
    std::fill(itemIndexList.begin(), itemIndexList.end(), kUnboundRefreshed);
    set_angle(_angle);
}

// --- The number of data items ----------------------------------------------------------------------

void ScrollViewPro::SetCanMoveAfterDrag(bool value) {
    // Outdates routines still waiting, also when the value can be set at once. During a drag the
    // change has to wait, because the end of the drag restores the saved canMove over it.
    ++canMoveWaiter;
    if (!m_IsDraging) {
        canMove = value;
        return;
    }
    StartCoroutine(SetCanMoveWhenDragEnds(&m_IsDraging, &canMove, &canMoveWaiter, canMoveWaiter, value));
}

void ScrollViewPro::SetMaxNum(int v) {
    if (v == _maxNum) return;
    if (!slotsBuilt) InitListData();
    _maxNum = v;
    bool handled = false;
    if (type == DragCycleGroupType::NormalList) {
        // Run again because the end angle depends on the new count.
        calcNormalListParams();
        angleMax = 0;
        if (FitsWindow()) {
            handled = true;
            targetAngle = 0;
            if (std::fabs(_angle) > FLT_MIN) {
                isCompleteMove = true;
                tweenAngle(
                    0.5f, TweenValueType::Angle, 0, Method::EASE_OUT, [this] { set_angle(_angle); }, nullptr, nullptr);
            } else {
                set_angle(0);
            }
        }
    } else {
        angleMax = 0;
        angleMin = -angleSpace * static_cast<float>(v - 1);
        angleMin2 = angleMin - angleSpace;
    }
    if (!handled) {
        // After shrinking, the angle may lie past the new end, and the list glides back. Otherwise
        // placement alone is enough, but slots keeping their number raise no event; refresh_list
        // does that.
        if (_angle > 0.0f || _angle < angleMin) {
            targetAngle = _angle > 0.0f ? 0.0f : angleMin;
            isCompleteMove = true;
            tweenAngle(
                0.5f, TweenValueType::Angle, targetAngle, Method::EASE_OUT, [this] { set_angle(_angle); }, nullptr,
                nullptr);
        } else {
            set_angle(_angle);
        }
    }
    // A single item, or a NormalList that fits its window without ForceCanMove, cannot be dragged.
    const bool movable = !(_maxNum < 2 || (type == DragCycleGroupType::NormalList && FitsWindow() && !ForceCanMove));
    SetCanMoveAfterDrag(movable);
}

void ScrollViewPro::SetDynamic(bool isDynamic) {
    if (isDynamic == isDynamicList) return;
    isDynamicList = isDynamic;
    tweenToIndex(curIndex, true, nullptr);
}

void ScrollViewPro::resize() {
    if (type != DragCycleGroupType::NormalList || itemList.empty()) return;
    calcNormalListParams();
    angleMax = 0;
    itemESVList.clear();
    const int count = std::max(SlotCount(), _showNum);
    for (int j = 0; j < count; ++j) {
        if (j < SlotCount()) {
            Host::RectTransform* rt = itemList[j].Get();
            if (!rt) continue;
            if (j < _showNum) {
                rt->gameObject()->SetActive(true);
                itemStartAngleList[j] = static_cast<float>(j) * angleSpace;
                itemIndexList[j] = kUnboundCreated;
            } else {
                // Surplus slots are hidden and kept, so that a later, larger window can use them
                // again.
                rt->gameObject()->SetActive(false);
            }
            continue;
        }
        if (!AddSlot(j)) break;
    }
    // Returns to the index last asked for, since the old angle means another item under the new
    // spacing.
    set_showIndex(curShowIndex);
}
