// Host::EventSystem: turns the frame's pointers (mouse buttons, touches) into pointer events on the
// UI: raycasts every canvas's graphics, topmost first, and delivers enter, exit, down, up, click,
// drag and scroll to the handlers on the hit object or its nearest ancestor that takes that kind.
// It also holds the selection: a press on an interactable control selects it, a press on anything
// that is not the selection's select handler deselects it. One per scene; it runs early in
// Update, after the input advanced. Main thread.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/PointerEventData.h"

namespace Host {

class EventSystem : public Behaviour {
public:
    HOST_REFLECTED;
    static constexpr int ExecutionOrder = -1000;
    bool IsScript() const override { return false; }

    // The enabled event system that was enabled last, or null.
    static EventSystem* current();

    // Pixels a pointer must move from its press before a drag begins.
    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int px) { pixelDragThreshold_ = px < 0 ? 0 : px; }

    // Every graphic under the pointer, topmost first: by canvas sorting order, then for camera
    // and world canvases by distance, then by draw order.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    // Whether the pointer (-1 the mouse, else a finger id) was over a UI object this frame.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The pointer's data, if it is known (seen this frame or held).
    const PointerEventData* PointerData(int pointerId) const;

    // One pass over the frame's pointers (Update runs it).
    void Process();

    // --- Selection ---
    // The selected object, or null (also once it is destroyed).
    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    // True while a selection change is sending its deselect and select events.
    bool alreadySelecting() const { return selecting_; }
    // Deselects the selected object (its IDeselectHandler components), then selects `selected`
    // (its ISelectHandler components), both with `eventData` (a fresh event when null); nothing
    // when `selected` is the selection already. A change asked for by those handlers is refused
    // with an error line.
    void SetSelectedGameObject(GameObject* selected, BaseEventData* eventData = nullptr);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    PointerEventData& DataFor(int pointerId);
    void ProcessPointer(PointerEventData& data, Vector2 position, bool pressed, bool released, bool hover);
    void ProcessPress(PointerEventData& data);
    void ProcessRelease(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    // Up to the pressed object; the press ends without a click.
    void LetGoOfPress(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    // A press over something whose select handler is not the selection deselects it.
    void DeselectIfSelectionChanged(GameObject* pressed, PointerEventData& data);

    int pixelDragThreshold_ = 10;
    std::map<int, std::unique_ptr<PointerEventData>> pointers_;
    // A pointer's hits while its topmost one is picked, kept for the next pointer and frame.
    std::vector<RaycastResult> hits_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
};

}  // namespace Host
