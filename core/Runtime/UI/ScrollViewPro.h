// ScrollViewPro: a carousel that shows a long list of data items through a few item objects
// (slots) placed by angle on an imaginary circle: a strip whose items shrink and fade away from
// the centre (List), a plain strip (NormalList) or a ring seen from the side (Cycle). Drags turn
// the circle; a released drag slides on, snaps an item to the centre and springs back from either
// end. Slots leaving the visible arc are bound to the data items coming into view, and the owner
// fills them through onInitializeItem. Angles in degrees; data indices 1-based, slots 0-based.
// Runs its own small tween engine on the host's unscaled clock. Main thread.
#pragma once

#include <functional>
#include <vector>

#include "host/base/Color.h"
#include "host/base/EnumNames.h"
#include "host/base/Event.h"
#include "host/object/Component.h"
#include "host/ui/PointerEventData.h"

namespace Host {
class GameObject;
class RectTransform;
}  // namespace Host

class ScrollViewProItem;

class ScrollViewPro : public Host::Behaviour {
public:
    enum class Direction { horizontalRight = 0, horizontalLeft = 1, verticallyTop = 2, verticallyDown = 3 };
    enum class DragCycleGroupType { List = 0, NormalList = 1, Cycle = 2 };
    enum class Align { Top = 0, Center = 1, Bottom = 2, TopBottom = 3, BottomTop = 4 };
    enum class TweenValueType { Angle = 0, AngleSpeed = 1 };
    enum class Method {
        LINEAR = 0,
        EASE_IN = 1,
        EASE_OUT = 2,
        EASE_IN_OUT = 3,
        EASE_OUT_IN = 4,
        EASE_IN_BACK = 5,
        EASE_OUT_BACK = 6,
        EASE_IN_OUT_BACK = 7,
        EASE_OUT_IN_BACK = 8,
        EASE_IN_ELASTIC = 9,
        EASE_OUT_ELASTIC = 10,
        EASE_IN_OUT_ELASTIC = 11,
        EASE_IN_BOUNCE = 12,
        EASE_OUT_BOUNCE = 13,
        EASE_IN_OUT_BOUNCE = 14,
        EASE_OUT_IN_BOUNCE = 15,
        EASE_IN_TO_OUT_ELASTIC = 16,
    };
    using UserCall = std::function<void()>;
    using UserCallBack = float (*)(float);

    // --- Settings ---------------------------------------------------------------------------
    Direction listDirection = Direction::horizontalRight;
    DragCycleGroupType type = DragCycleGroupType::NormalList;
    Align alignType = Align::Center;
    int itemHeight = 100;
    // Where the slots are made; also the drag area when dragItem is not set.
    Host::Ref<Host::GameObject> parent;
    Host::Ref<Host::GameObject> baseItem;
    Host::Ref<Host::GameObject> dragItem;
    // Endless: data indices wrap around and there are no end bounds.
    bool connectBeginEnd = false;
    // False: drag events also go on to the nearest handler above.
    bool handledDrag = true;
    // Seconds for a full turn when tweening to an index.
    float tweenToIndexTime = 0.5f;
    bool useShowNum = false;
    bool ForceCanMove = false;
    bool enableDrag = true;
    float brakeTime = 0.15f;
    float dragBackTime = 0.8f;
    float minScaleLimit = 0;
    bool isDynamicList = false;

    // --- Events -----------------------------------------------------------------------------
    Host::Event<Host::GameObject*, int> onInitializeItem;
    Host::Event<Host::GameObject*, int> onCenterItemChange;
    Host::Event<int> onStopMove;
    Host::Event<> onStartMove;
    Host::Event<bool> onOutStart;
    Host::Event<bool> onOutEnd;

    // --- Properties -------------------------------------------------------------------------
    float radius() const { return _radius; }
    void SetRadius(float v);
    float farScale() const { return _farScale; }
    void SetFarScale(float v);
    float nearScale() const { return _nearScale; }
    void SetNearScale(float v);
    float offsetAngle() const { return _offsetAngle; }
    void SetOffsetAngle(float v);
    bool distanceFollowScale() const { return mdistanceFollowScale; }
    void SetDistanceFollowScale(bool v);
    // Values of -1 and below are ignored.
    float dragMult() const { return _dragMult; }
    void SetDragMult(float v);
    float slideMult() const { return _slideMult; }
    void SetSlideMult(float v);
    float dragStopValue() const { return _dragStopValue; }
    void SetDragStopValue(float v) { _dragStopValue = v; }
    float nearStopProgress() const { return _nearStopProgress; }
    void SetNearStopProgress(float v) { _nearStopProgress = v; }
    Host::Color fadeColor() const { return _fadeColor; }
    void SetFadeColor(Host::Color c) { _fadeColor = c; }
    int showNum() const { return _showNum; }
    void SetShowNum(int v);
    int maxNum() const { return _maxNum; }
    void SetMaxNum(int v);

    // --- Operations -------------------------------------------------------------------------
    // The drag entry points (`go` is not used).
    void onDragStart(Host::GameObject* go, Host::PointerEventData& eventData);
    void onDrag(Host::GameObject* go, Host::PointerEventData& eventData);
    void onDragEnd(Host::GameObject* go, Host::PointerEventData& eventData);
    void tweenToIndex(int index, bool moveslow, UserCall compeletF);
    void tweenToNear(int index, bool isBottom);
    void fullDisplayItem(int index);
    void set_index(int index);
    void set_showIndex(int index);
    void refresh_list();
    // One item on, or back, as if dragged 100 units (horizontal carousels only).
    void ShowNext();
    void ShowPrev();
    void SetDynamic(bool isDynamic);
    Host::GameObject* GetSVItemGameObject(int slot) const;
    int CurrIndex() const { return curIndex; }
    bool IsAtFisrt() const { return curIndex == 1; }
    bool IsAtEnd() const { return curIndex == _maxNum; }
    // Hands the drags of the pointer listener on `go` (a new one, or the one it has) to `target`.
    static void RouteDrags(Host::GameObject* go, ScrollViewPro* target, bool newListener);
    // Asks for the resize step of the next frame.
    void SetNeedResize() { needResize = true; }

    // --- Read-outs --------------------------------------------------------------------------
    float angle() const { return _angle; }
    float realAngle() const { return _realAngle; }
    float AngleMin() const { return angleMin; }
    float AngleMin2() const { return angleMin2; }
    float AngleMax() const { return angleMax; }
    float AngleSpace() const { return angleSpace; }
    float AngleWindow() const { return angleWindow; }
    bool CanMove() const { return canMove; }
    bool IsTweening() const { return haveStartEnterFrame; }
    int SlotCount() const { return static_cast<int>(itemList.size()); }
    // The data index a slot shows (-9999999 or -999999999 while none is bound).
    int SlotIndex(int slot) const { return itemIndexList[slot]; }

    // The easing curve of a method (LINEAR for a method without one).
    static float Ease(Method method, float t);
    // The conversion of the system's numbers to 32-bit integers: truncation towards zero, and the
    // most negative integer for anything that does not fit (infinities and NaN included).
    static int ToInt(double v);

protected:
    void Start() override;
    void Update() override;

private:
    using Hook = std::function<void()>;

    template <typename T>
    void SetShape(T& field, T v);
    void InitListData();
    // A new slot `i` cloned from the template under `parent`; false when none can be made.
    bool AddSlot(int i);
    void calcNormalListParams();
    void set_angle(float a);
    // Slot `i` at angle `s` on the arc: its offset along the strip and the data index it shows.
    struct ArcPlace {
        float q;
        int index;
    };
    ArcPlace ArcPlacement(int i, float s) const;
    void PlaceList(int i, float s);
    void PlaceNormalList(int i, float s);
    void PlaceCycle(int i, float s);
    void CheckOutState(float a);
    // Steps 6.1-6.2 (visibility of a data index) and 6.3 (binding it); false when hidden.
    bool ShowIndex(int& index, Host::RectTransform* item, bool normalList);
    void BindIndex(int slot, int index);
    float AlignY(float scale, float px) const;
    Host::Vector3 OnDirection(float px, float py) const;
    bool Horizontal() const;
    float EndBound() const;
    bool FitsWindow() const;
    void Paint(int slot, Host::Color color, int depth);
    void AddDragHandlers(Host::GameObject* go);
    // Delivers the event to the nearest handler of its kind above the carousel's object.
    template <typename H>
    void PassUp(Host::PointerEventData& eventData, void (H::*call)(Host::PointerEventData&));
    float DragDistance(const Host::PointerEventData& eventData) const;
    float DragAngle(float d) const;
    void SetCanMoveAfterDrag(bool value);

    void tweenAngle(float time, TweenValueType valueType, float toAngle, Method method, Hook updateF, Hook completeF,
                    Hook nearCompleteF);
    void TweenStep();
    void SetTweenValue(float p, float dt);
    void Brake();
    void speedDownAngleChangeUpdate();
    void moveComplete(Hook nearHook);
    void nearComplete();
    void resetCurAngle();
    void WrapIntoLap();
    void resize();
    float IndexAngle(int index) const;

    // Settings behind properties.
    float _radius = 300;
    Host::Color _fadeColor{0, 0, 0, 1};
    int _showNum = 0;
    int _maxNum = 0;
    float _farScale = 0.5f;
    float _nearScale = 1;
    float _dragStopValue = 0.5f;
    float _dragMult = 0;
    float _slideMult = 1;
    float _nearStopProgress = 0.8f;
    bool mdistanceFollowScale = false;
    float _offsetAngle = 0;

    // Bounds and measures.
    float angleMax = 0;
    float angleMin = -3.4028235e38f;
    float angleMin2 = 0;
    float angleSpace = 0;
    float angleWindow = 0;
    float showWindowWidth = 0;
    float itemShowWidth = 0;
    float parentWidth = 0;
    float parentHeight = 0;

    // Slots.
    bool slotsBuilt = false;
    std::vector<Host::Ref<Host::RectTransform>> itemList;
    std::vector<float> itemStartAngleList;
    std::vector<int> itemIndexList;
    std::vector<Host::Ref<ScrollViewProItem>> itemESVList;

    // Angle and drag.
    float _angle = 0;
    float _realAngle = 0;
    float targetAngle = 0;
    int curIndex = 0;
    int curShowIndex = 1;
    bool canMove = true;
    bool prevCanMove = true;
    int lockRef = 0;
    bool m_IsDraging = false;
    float sAngle = 0;
    float sx = 0;
    float disAngle = 0;
    bool isCompleteMove = false;
    bool m_OutStartTriggered = false;
    bool m_OutEndTriggered = false;
    int canMoveWaiter = 0;

    // Tween.
    bool haveStartEnterFrame = false;
    float _ct = 0;
    float _curTweenTime = 0;
    float _totalTweenTime = 0;
    float _startAngle = 0;
    float _toAngle = 0;
    Method _tweenMethod = Method::LINEAR;
    TweenValueType _tweenValueType = TweenValueType::Angle;
    Hook _updateFunc, _completeFunc, _nearCompleteF, _nearCompleteF2;
    float _lastAngle = 0;
    float angleSpeed = 0;
    float angleTimeSpeed = 0;
    bool needResize = false;
};
HOST_ENUM_NAMES(ScrollViewPro::Direction, horizontalRight, horizontalLeft, verticallyTop, verticallyDown);
HOST_ENUM_NAMES(ScrollViewPro::DragCycleGroupType, List, NormalList, Cycle);
HOST_ENUM_NAMES(ScrollViewPro::Align, Top, Center, Bottom, TopBottom, BottomTop);
HOST_ENUM_NAMES(ScrollViewPro::TweenValueType, Angle, AngleSpeed);
HOST_ENUM_NAMES(ScrollViewPro::Method, LINEAR, EASE_IN, EASE_OUT, EASE_IN_OUT, EASE_OUT_IN, EASE_IN_BACK, EASE_OUT_BACK,
                EASE_IN_OUT_BACK, EASE_OUT_IN_BACK, EASE_IN_ELASTIC, EASE_OUT_ELASTIC, EASE_IN_OUT_ELASTIC,
                EASE_IN_BOUNCE, EASE_OUT_BOUNCE, EASE_IN_OUT_BOUNCE, EASE_OUT_IN_BOUNCE, EASE_IN_TO_OUT_ELASTIC);
