// A host with a 1000 x 500 screen, an overlay canvas that takes pointer hits and an event system,
// helpers to place images on it and to press, move and release the mouse frame by frame, and a
// recorder of the pointer events an object receives.
#pragma once

#include <string>
#include <vector>

#include "host/input/InputInjector.h"
#include "host/render/Screen.h"
#include "host/testing/ExpectNear.h"
#include "host/testing/HostFixture.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventHandlers.h"
#include "host/ui/EventSystem.h"
#include "host/ui/GraphicRaycaster.h"
#include "host/ui/Image.h"
#include "host/ui/PointerEventData.h"
#include "host/ui/RectTransform.h"

namespace Host::Testing {

inline void ExpectNear(Vector2 a, Vector2 b, float eps = 1e-3f) {
    ExpectNear({a.x, a.y, 0}, {b.x, b.y, 0}, eps);
}

// Appends "<object>:<event>" to a shared log for every pointer event it receives.
class EventRecorder : public Behaviour,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IInitializePotentialDragHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler,
                      public IScrollHandler {
public:
    explicit EventRecorder(std::vector<std::string>* log) : log_(log) {}
    std::function<void(const std::string&, PointerEventData&)> onEvent;

    void OnPointerEnter(PointerEventData& d) override { Note("Enter", d); }
    void OnPointerExit(PointerEventData& d) override { Note("Exit", d); }
    void OnPointerDown(PointerEventData& d) override { Note("Down", d); }
    void OnPointerUp(PointerEventData& d) override { Note("Up", d); }
    void OnPointerClick(PointerEventData& d) override { Note("Click", d); }
    void OnInitializePotentialDrag(PointerEventData& d) override { Note("InitDrag", d); }
    void OnBeginDrag(PointerEventData& d) override { Note("BeginDrag", d); }
    void OnDrag(PointerEventData& d) override { Note("Drag", d); }
    void OnEndDrag(PointerEventData& d) override { Note("EndDrag", d); }
    void OnScroll(PointerEventData& d) override { Note("Scroll", d); }

private:
    void Note(const std::string& what, PointerEventData& d) {
        const std::string name = gameObject()->name();
        log_->push_back(name + ":" + what);
        if (onEvent) onEvent(what, d);
    }
    std::vector<std::string>* log_;
};

class UiFixture : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        Screen::SetResolution(1000, 500);
        canvas = MakeCanvas("Canvas", 0);
        world().CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    }

    Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        GameObject* g = Create(name);
        auto* c = g->AddComponent<Canvas>();
        c->SetSortingOrder(sortingOrder);
        g->AddComponent<GraphicRaycaster>();
        return c;
    }

    // A rectangle under `parent`, anchored at the parent's centre.
    RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 anchored, Vector2 size) {
        GameObject* g = Create(name);
        auto* rt = g->AddComponent<RectTransform>();
        rt->SetParent(parent, false);
        rt->SetAnchoredPosition(anchored);
        rt->SetSizeDelta(size);
        return rt;
    }
    Image* MakeImage(const std::string& name, Transform* parent, Vector2 anchored, Vector2 size) {
        return MakeRect(name, parent, anchored, size)->gameObject()->AddComponent<Image>();
    }
    EventRecorder* Record(GameObject* g) { return g->AddComponent<EventRecorder>(&events); }

    // One frame each: press at a point, release there.
    void Click(Vector2 at) {
        InputInjector::PressMouseAt(at);
        Step();
        InputInjector::ReleaseMouseButton();
        Step();
    }
    void MoveMouse(Vector2 to) {
        InputInjector::MoveMouse(to);
        Step();
    }

    Canvas* canvas = nullptr;
    std::vector<std::string> events;
};

}  // namespace Host::Testing
