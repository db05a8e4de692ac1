// Host::RaycastResult and Host::PointerEventData: what a pointer raycast hit, and the state of one
// pointer (a mouse button or a finger) that the event system hands to the handlers. Objects are
// held as handles, so one destroyed meanwhile reads as none. Main thread.
#pragma once

#include <vector>

#include "host/base/EnumNames.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/object/GameObject.h"
#include "host/ui/SelectHandlers.h"

namespace Host {

class Camera;
class GraphicRaycaster;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<GraphicRaycaster> module;  // what found the hit
    float distance = 0.0f;
    int index = 0;  // place in the sorted list, 0 topmost
    int depth = 0;  // draw order within the canvas, higher on top
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector2 screenPosition;

    bool isValid() const { return gameObject.Get() != nullptr; }
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = 0;  // -1, -2, -3 for the mouse buttons; the finger id of a touch
    InputButton button = InputButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    bool dragging = false;
    bool useDragThreshold = true;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0.0f;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The object the pointer is over (the first of its hit's ancestors that takes enter/exit).
    Ref<GameObject> pointerEnter;
    // The object that took the press, the one hit when pressing, the one being dragged.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> lastPress;
    std::vector<Ref<GameObject>> hovered;

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.SqrMagnitude() > 0.0f; }
    GameObject* pointerCurrentRaycastObject() const { return pointerCurrentRaycast.gameObject.Get(); }
    // The camera the press was seen through (null for overlay canvases).
    const Camera* pressEventCamera() const;
    const Camera* enterEventCamera() const;

    // A handler marks the event taken (Use); a new pass over the pointer clears the mark.
    void Reset() { ResetUsed(); }
};
HOST_ENUM_NAMES(PointerEventData::InputButton, Left, Right, Middle);

}  // namespace Host
