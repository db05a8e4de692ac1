/*
 * Injects mouse and touch input, or calls the event system directly, and checks which objects are
 * hit, in what order they hear events and what ends up selected. Recorders and button listeners
 * write "Name:Event" strings into the fixture's one `events` log, and the tests compare that log
 * whole or filtered by suffix. Injected input takes effect when Step() runs a frame, so input
 * queued before one Step() belongs to the same frame. Tests that go through several stages clear
 * the log between them, and loops over cases also destroy their objects so that one case can't be
 * hit or heard in the next.
 */
#include <gtest/gtest.h>

#include "host/object/World.h"
#include "host/render/Camera.h"
#include "host/scene/SceneReader.h"
#include "host/testing/UiFixture.h"
#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/EventSystem.h"
#include "host/ui/InputField.h"
#include "host/ui/SelectHandlers.h"

namespace {

using namespace Host;
using Strings = std::vector<std::string>;

// Notes the selection changes its object hears; `onSelect` may act inside one.
class SelectionRecorder : public Behaviour, public ISelectHandler, public IDeselectHandler {
public:
    // The log is not owned and must outlive the object; the tests pass the fixture's `events`.
    explicit SelectionRecorder(Strings* log) : log_(log) {}
    // The cast tells how the change came about: a press hands over pointer data, while a call from
    // code or a system being switched off hands over plain event data, logged as "(no pointer)".
    void OnSelect(BaseEventData& d) override {
        log_->push_back(gameObject()->name() +
                        (dynamic_cast<PointerEventData*>(&d) ? ":Select" : ":Select(no pointer)"));
        // Runs after the entry is written and while the selection change is still under way, so a
        // selection asked for from here is a nested one.
        if (onSelect) onSelect();
    }
    void OnDeselect(BaseEventData& d) override {
        log_->push_back(gameObject()->name() +
                        (dynamic_cast<PointerEventData*>(&d) ? ":Deselect" : ":Deselect(no pointer)"));
    }
    // Empty unless a test sets it, and checked before each call.
    std::function<void()> onSelect;

private:
    Strings* log_;
};

class EventSystemTest : public Testing::UiFixture {
protected:
    // A button at the screen's centre with a label graphic inside it that has no handlers.
    Button* MakeButton(const std::string& name, Transform* parent) {
        // The label is a child and is drawn over the image, so a press at the centre hits the
        // label first and has to bubble up to reach the button.
        Image* image = MakeImage(name, parent, {}, {200, 100});
        MakeImage(name + "Label", image->transform(), {}, {50, 20});
        auto* button = image->gameObject()->AddComponent<Button>();
        // The name is copied into the listener, as the parameter is gone by the time a click
        // comes.
        button->onClick().Add([this, name] { events.push_back(name + ":onClick"); });
        return button;
    }
    // The objects of a scene file's "objects" list, as a scene load builds them.
    std::vector<GameObject*> Build(const nlohmann::json& objects) {
        // Held until Build has returned its list, so the whole tree is made inside one batch.
        World::Batch batch(world());
        return SceneReader("menu").Build(objects, world().ActiveScene());
    }
    // Asks the current event system directly, with no frame and no input, so it sends no events.
    // There must be an enabled system when it is called.
    static std::vector<RaycastResult> HitsAt(Vector2 at) {
        PointerEventData data;
        data.position = at;
        std::vector<RaycastResult> hits;
        EventSystem::current()->RaycastAll(data, hits);
        return hits;
    }
    static Strings Names(const std::vector<RaycastResult>& hits) {
        Strings names;
        for (auto& h : hits) names.push_back(h.gameObject->name());
        return names;
    }
    // The selection changes heard, without the buttons' clicks.
    Strings Selections() const {
        // Matches the end of each entry and keeps the order heard. Entries of a pointer recorder
        // would stay in, so it suits tests that attach only selection recorders and buttons.
        Strings out;
        for (const auto& e : events)
            if (!e.ends_with(":onClick")) out.push_back(e);
        return out;
    }
    // The colon is part of the match, which keeps "Click" and "onClick" apart: "Play:onClick" ends
    // with "onClick" but not with ":Click".
    Strings Only(const std::string& kind) const {
        Strings out;
        for (const auto& e : events)
            if (e.ends_with(":" + kind)) out.push_back(e);
        return out;
    }
};

TEST_F(EventSystemTest, AClickReachesTheTopmostButtonThroughGraphicsAndGroups) {
    struct Case {
        const char* name;
        // The two group flags belong to different groups: groupBlocks to the one around the cover,
        // groupInteractable to the one around the button. Without `cover` the cover's group is
        // empty, so coverTarget and groupBlocks change nothing.
        bool cover, coverTarget, groupBlocks, groupInteractable, topCanvas;
        Vector2 at;
        Strings clicked;
    };
    const Vector2 centre{500, 250};
    const Case cases[] = {
        {"label bubbles up to its button", false, true, true, true, false, centre, {"Play:onClick"}},
        {"outside every button", false, true, true, true, false, {900, 450}, {}},
        {"a cover that takes pointers", true, true, true, true, false, centre, {"Cover:Click"}},
        {"a group that lets pointers through", true, true, false, true, false, centre, {"Play:onClick"}},
        {"a cover that is no raycast target", true, false, true, true, false, centre, {"Play:onClick"}},
        {"a group that is not interactable", false, true, true, false, false, centre, {}},
        {"a canvas sorted above", false, true, true, true, true, centre, {"Top:Click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Canvas > Group (alpha group) > Play button; Canvas > CoverGroup (alpha group) > Cover,
        // drawn after the button and so above it.
        GameObject* group = MakeRect("Group", canvas->transform(), {}, {1000, 500})->gameObject();
        group->AddComponent<CanvasGroup>()->SetInteractable(c.groupInteractable);
        MakeButton("Play", group->transform());
        GameObject* coverGroup = MakeRect("CoverGroup", canvas->transform(), {}, {1000, 500})->gameObject();
        coverGroup->AddComponent<CanvasGroup>()->SetBlocksRaycasts(c.groupBlocks);
        if (c.cover) {
            Image* cover = MakeImage("Cover", coverGroup->transform(), {}, {1000, 500});
            cover->SetRaycastTarget(c.coverTarget);
            Record(cover->gameObject());
        }
        GameObject* top = nullptr;
        if (c.topCanvas) {
            top = MakeCanvas("TopCanvas", 5)->gameObject();
            Record(MakeImage("Top", top->transform(), {}, {100, 100})->gameObject());
        }
        // Cleared after the objects are built, so that the log holds what this click causes and
        // nothing from the case before.
        events.clear();
        Click(c.at);
        // Buttons log "onClick" and recorded images log "Click". The two are joined one after the
        // other, so the order between them is lost, which doesn't matter while a case expects one
        // entry at most.
        Strings clicks = Only("onClick");
        for (auto& e : Only("Click")) clicks.push_back(e);
        EXPECT_EQ(clicks, c.clicked);
        // Destroyed at once, not at the end of a frame, because the next case builds objects with
        // the same names in the same places. `top` is null except in the case that makes the upper
        // canvas.
        for (GameObject* g : {group, coverGroup, top})
            if (g) world().DestroyImmediate(g);
    }
}

TEST_F(EventSystemTest, RaycastAllListsHitsTopmostFirst) {
    MakeButton("Play", canvas->transform());
    Canvas* top = MakeCanvas("TopCanvas", 3);
    MakeImage("Badge", top->transform(), {}, {10, 10});
    Step();
    const auto hits = HitsAt({500, 250});
    const Strings names = Names(hits);
    // The canvas with the higher sorting order comes first. Within the lower canvas the child is
    // drawn after its parent, so the label precedes the button.
    EXPECT_EQ(names, (Strings{"Badge", "PlayLabel", "Play"}));
    // A hit's index is its place in the sorted list.
    EXPECT_EQ(hits[1].index, 1);
}

// Hits that rank alike (canvases of one sorting order, each graphic first in its canvas) keep the
// order their canvases were cast in, which is the order they were made in.
TEST_F(EventSystemTest, HitsThatRankAlikeKeepTheirCanvasOrder) {
    // The first pair is written out to fix the element type for the braced ones after it. Low is
    // made first and Top last, so sorting order has to turn those two round, while A, B and C tie
    // at 2 and must stay as made.
    for (const auto& [name, order] : {std::pair{"Low", 1}, {"A", 2}, {"B", 2}, {"C", 2}, {"Top", 3}})
        MakeImage(std::string(name) + "Panel", MakeCanvas(name, order)->transform(), {}, {10, 10});
    Step();
    EXPECT_EQ(Names(HitsAt({500, 250})), (Strings{"TopPanel", "APanel", "BPanel", "CPanel", "LowPanel"}));
}

TEST_F(EventSystemTest, OverlayCanvasesAreAboveWorldCanvasesWhichSortByDistance) {
    GameObject* camObject = Create("Camera");
    camObject->SetTag("MainCamera");
    camObject->AddComponent<Camera>()->SetFieldOfView(90.0f);
    // The far canvas is made first, so the expected order can't come from the order of creation.
    for (float z : {8.0f, 5.0f}) {
        // Sorting order 10 is higher than the overlay canvas's, yet Badge is still expected first:
        // an overlay canvas beats a world canvas whatever their orders.
        Canvas* wc = MakeCanvas(z < 6 ? "Near" : "Far", 10);
        wc->SetRenderMode(RenderMode::WorldSpace);
        wc->rectTransform()->SetSizeDelta({4, 4});
        wc->rectTransform()->SetPosition({0, 0, z});
        MakeImage(wc->gameObject()->name() + "Panel", wc->transform(), {}, {4, 4});
    }
    MakeImage("Badge", canvas->transform(), {}, {10, 10});
    const auto hits = HitsAt({500, 250});
    const Strings names = Names(hits);
    EXPECT_EQ(names, (Strings{"Badge", "NearPanel", "FarPanel"}));
    // The near canvas stands at z = 5, straight ahead of the camera, so the ray to the screen's
    // centre travels 5 units.
    EXPECT_NEAR(hits[1].distance, 5.0f, 1e-3f);
}

TEST_F(EventSystemTest, ACanvasFromASceneFileTakesClicks) {
    const auto objects = nlohmann::json::parse(R"([
      {"name": "Menu", "components": [
         {"type": "Host.Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 2}},
         {"type": "Host.GraphicRaycaster"}],
       "children": [{"name": "Ok", "transform": {"rect": {"sizeDelta": [100, 40], "anchoredPosition": [-200, 0]}},
                     "components": [{"type": "Host.Image", "fields": {"color": [1, 0, 0, 1]}},
                                    {"type": "Host.Button"}]}]}
    ])");
    const std::vector<GameObject*> roots = Build(objects);
    auto* ok = roots.at(0)->GetComponentInChildren<Button>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(roots[0]->GetComponent<Canvas>()->sortingOrder(), 2);
    ok->onClick().Add([this] { events.push_back("Ok:onClick"); });
    // Ok is 100 x 40 and sits 200 left of the centre, so it spans x 250 to 350. This click lands
    // on it and the next, at x 500, misses, which leaves one entry in the log.
    Click({300, 250});
    Click({500, 250});
    EXPECT_EQ(events, Strings{"Ok:onClick"});
    EXPECT_FALSE(logs().Contains("", LogType::Warning));
}

TEST_F(EventSystemTest, AButtonsClickRunsTheListenersItsFileBindsThenTheRuntimeOnes) {
    // A tap area (a button over a clear graphic) that hides the panel and plays nothing else.
    const auto objects = nlohmann::json::parse(R"([
      {"name": "Menu", "components": [{"type": "Host.Canvas"}, {"type": "Host.GraphicRaycaster"}],
       "children": [{"name": "Panel", "transform": {"rect": {"sizeDelta": [1000, 500]}}},
                    {"name": "Tap", "transform": {"rect": {"sizeDelta": [1000, 500]}},
                     "components": [{"type": "Host.Image", "fields": {"color": [1, 1, 1, 0]}},
                                    {"type": "Host.Button", "fields": {"onClick": [
                                      {"target": "Menu/Panel", "type": "Host.GameObject", "operation": "SetActive",
                                       "argument": {"bool": false}}]}}]}]}
    ])");
    const std::vector<GameObject*> roots = Build(objects);
    auto* tap = roots.at(0)->GetComponentInChildren<Button>();
    ASSERT_NE(tap, nullptr);
    GameObject* panel = roots[0]->transform()->Find("Panel")->gameObject();
    // Logs what the panel looks like at the moment the runtime listener runs. "panel hidden"
    // therefore proves that the file's SetActive(false) ran before it.
    tap->onClick().Add([&] { events.push_back(panel->activeSelf() ? "panel shown" : "panel hidden"); });
    // The image's alpha is 0, but it still takes the click: being invisible doesn't stop a graphic
    // from being a raycast target.
    Click({500, 250});
    EXPECT_EQ(events, Strings{"panel hidden"});
    // Only the binding from the file counts as stored; the listener added above does not.
    EXPECT_EQ(tap->onClick().Stored().Count(), 1u);
    EXPECT_TRUE(logs().Messages(LogType::Error).empty());
}

TEST_F(EventSystemTest, DragEventsArriveInOrderPastTheThreshold) {
    Image* knob = MakeImage("Knob", canvas->transform(), {}, {300, 100});
    Record(knob->gameObject());
    // Kept beyond the handler to read the last delta later, which relies on the pointer's data
    // living on from frame to frame.
    const PointerEventData* seen = nullptr;
    knob->GetComponent<Testing::EventRecorder>()->onEvent = [&](const std::string& what, PointerEventData& d) {
        if (what == "Drag") {
            seen = &d;
            EXPECT_TRUE(d.dragging);
            // The press position stays where the button went down, however far the drag has moved.
            EXPECT_EQ(d.pressPosition, Vector2(500, 250));
        }
    };
    MoveMouse({500, 250});
    InputInjector::PressMouseButton();
    Step();
    MoveMouse({505, 250});  // under the 10-pixel threshold
    EXPECT_EQ(Only("BeginDrag").size(), 0u);
    // 30 pixels from the press, so BeginDrag and the first Drag both arrive in this frame; the
    // next move brings the second Drag.
    MoveMouse({530, 250});
    MoveMouse({560, 260});
    ASSERT_NE(seen, nullptr);
    // The delta is measured from the previous frame, not from the press: (560, 260) less (530,
    // 250) is (30, 10).
    EXPECT_EQ(seen->delta, Vector2(30, 10));
    InputInjector::ReleaseMouseButton();
    Step();
    // The knob took both the press and the drag and is still under the pointer, so it gets its
    // Click even after dragging, between Up and EndDrag.
    EXPECT_EQ(events, (Strings{"Knob:Enter", "Knob:Down", "Knob:InitDrag", "Knob:BeginDrag", "Knob:Drag", "Knob:Drag",
                               "Knob:Up", "Knob:Click", "Knob:EndDrag"}));

    // A button inside something dragged lets go of its press once the drag begins: no click.
    events.clear();
    world().DestroyImmediate(knob->gameObject());
    Image* list = MakeImage("List", canvas->transform(), {}, {400, 400});
    Record(list->gameObject());
    Button* item = MakeButton("Item", list->transform());
    InputInjector::PressMouseAt({500, 250});
    Step();
    EXPECT_TRUE(item->isPointerDown());
    // 50 pixels is past the threshold. The button has no drag handler, so the drag goes to the
    // list around it, and the press is taken from the button because another object is being
    // dragged.
    MoveMouse({500, 300});
    EXPECT_FALSE(item->isPointerDown());
    InputInjector::ReleaseMouseButton();
    Step();
    EXPECT_EQ(Only("Click"), Strings{});
    EXPECT_EQ(Only("onClick"), Strings{});
    EXPECT_EQ(Only("Down"), Strings{}) << "the press went to the button, the nearest that takes it";
    EXPECT_EQ(Only("BeginDrag"), Strings{"List:BeginDrag"});
    EXPECT_EQ(Only("EndDrag"), Strings{"List:EndDrag"});
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointerThroughTheHierarchy) {
    Image* panel = MakeImage("Panel", canvas->transform(), {}, {400, 200});
    Image* left = MakeImage("Left", panel->transform(), {-100, 0}, {100, 100});
    Image* right = MakeImage("Right", panel->transform(), {100, 0}, {100, 100});
    for (Image* i : {panel, left, right}) Record(i->gameObject());
    // Left spans x 350 to 450 and Right 550 to 650, inside a panel from 300 to 700. The four stops
    // are thus Left, Right, the bare panel between them and a point outside everything.
    MoveMouse({400, 250});
    MoveMouse({600, 250});
    MoveMouse({500, 250});
    MoveMouse({10, 10});
    // Entering goes from the child up to its parents. Moving between siblings leaves the shared
    // parent alone, so the panel is entered once and exited only when the pointer leaves it
    // altogether.
    EXPECT_EQ(events, (Strings{"Left:Enter", "Panel:Enter", "Left:Exit", "Right:Enter", "Right:Exit", "Panel:Exit"}));
    // The wheel goes to what is under the pointer, or the nearest ancestor that scrolls.
    events.clear();
    InputInjector::MoveMouse({400, 250});
    InputInjector::Scroll({0, -3});
    Step();
    EXPECT_EQ(Only("Scroll"), Strings{"Left:Scroll"});
    // The mouse's pointer data is kept under the id -1.
    EXPECT_EQ(EventSystem::current()->PointerData(-1)->scrollDelta, Vector2(0, -3));
}

TEST_F(EventSystemTest, DestroyedTargetsGetNothingAndNothingBreaks) {
    // Destroyed between press and release: the release finds no one.
    Button* play = MakeButton("Play", canvas->transform());
    Record(play->gameObject());
    InputInjector::PressMouseAt({500, 250});
    Step();
    // Destroy takes effect by the end of the next Step(), so the button is gone before the release
    // is queued.
    world().Destroy(play->gameObject());
    Step();
    InputInjector::ReleaseMouseButton();
    Step();
    EXPECT_EQ(events, (Strings{"Play:Enter", "Play:Down", "Play:InitDrag"}));
    // The held press reads as empty once its object is destroyed, so it can't be followed to a
    // dead button.
    EXPECT_FALSE(EventSystem::current()->PointerData(-1)->pointerPress);

    // Destroyed at once by a handler of the same event: the handlers after it and the later
    // events of the frame do not reach it.
    events.clear();
    Image* bomb = MakeImage("Bomb", canvas->transform(), {}, {100, 100});
    auto* first = Record(bomb->gameObject());
    // A second recorder on the same object makes each event arrive twice, as Enter does. Down is
    // logged once, because the first recorder destroys the object before the second has its turn.
    Record(bomb->gameObject());
    first->onEvent = [&](const std::string& what, PointerEventData&) {
        if (what == "Down") world().DestroyImmediate(bomb->gameObject());
    };
    // Takes the pointer off the centre, so that the press there starts with an Enter.
    MoveMouse({0, 0});
    // Press and release are queued for one frame, so Up and Click would still be due after the
    // handler has destroyed their target.
    InputInjector::PressMouseAt({500, 250});
    InputInjector::ReleaseMouseButton();
    Step();
    EXPECT_EQ(events, (Strings{"Bomb:Enter", "Bomb:Enter", "Bomb:Down"}));
    // A further frame has to get through with the destroyed object as the pointer's last target.
    Step();
}

TEST_F(EventSystemTest, TouchesClickAndCountRepeatedTaps) {
    Image* tile = MakeImage("Tile", canvas->transform(), {}, {100, 100});
    Record(tile->gameObject());
    std::vector<int> counts;
    tile->GetComponent<Testing::EventRecorder>()->onEvent = [&](const std::string& what, PointerEventData& d) {
        if (what != "Click") return;
        // The second tap falls on the same object right after the first, so its count goes on to 2
        // instead of starting again at 1.
        counts.push_back(d.clickCount);
        // A touch's pointer id is the finger id it was injected with.
        EXPECT_EQ(d.pointerId, 7);
    };
    for (int i = 0; i < 2; ++i) {
        InputInjector::BeginTouch(7, {510, 240});
        Step();
        InputInjector::EndTouch(7);
        Step();
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2}));
    EXPECT_EQ(Only("Exit").size(), 2u) << "a lifted finger leaves what it was over";
}

// The selection follows presses as an engine's does: a press on an interactable control selects
// it, a press on anything that is not the selection's handler deselects it, and each change
// reaches the objects with the pointer's data.
TEST_F(EventSystemTest, PressesSelectControlsAndDeselectThemElsewhere) {
    struct Case {
        const char* name;
        // Runs only after the loop has built A, B and Plain, which is why scripts look objects up
        // by name instead of capturing pointers.
        std::function<void()> script;
        Strings heard;
        const char* selectedAfter;  // null: nothing selected
    };
    const Vector2 a{300, 250}, b{700, 250}, empty{500, 450}, plain{500, 250};
    // Returns a click to be made later, so the position is captured by value.
    const auto click = [this](Vector2 at) { return [this, at]() { Click(at); }; };
    // Chains two scripts into one and keeps copies of both, since the arguments are temporaries.
    const auto then = [](std::function<void()> x, std::function<void()> y) {
        return [x, y]() {
            x();
            y();
        };
    };
    const Case cases[] = {
        {"a press selects", click(a), {"A:Select"}, "A"},
        {"a second press keeps it", then(click(a), click(a)), {"A:Select"}, "A"},
        {"another control takes it", then(click(a), click(b)), {"A:Select", "A:Deselect", "B:Select"}, "B"},
        {"empty screen deselects", then(click(a), click(empty)), {"A:Select", "A:Deselect"}, nullptr},
        {"a graphic without a select handler deselects",
         then(click(a), click(plain)),
         {"A:Select", "A:Deselect"},
         nullptr},
        {"a control that is not interactable",
         [this, a]() {
             world().Find("A")->GetComponent<Button>()->SetInteractable(false);
             Click(a);
         },
         {},
         nullptr},
        {"the right button",
         [this, a]() {
             InputInjector::MoveMouse(a);
             InputInjector::PressMouseButton(1);
             Step();
             InputInjector::ReleaseMouseButton(1);
             Step();
         },
         {},
         nullptr},
        {"a tap",
         [this, b]() {
             InputInjector::BeginTouch(3, b);
             Step();
             InputInjector::EndTouch(3);
             Step();
         },
         {"B:Select"},
         "B"},
        {"set by code, without a pointer",
         [this]() {
             // No pointer is involved, so both entries carry the "(no pointer)" mark.
             EventSystem::current()->SetSelectedGameObject(world().Find("B"));
             EventSystem::current()->SetSelectedGameObject(nullptr);
         },
         {"B:Select(no pointer)", "B:Deselect(no pointer)"},
         nullptr},
        {"the event system switched off gives it up",
         [this, a]() {
             Click(a);
             // Leaves the system disabled; the loop enables it again before the next case.
             world().Find("EventSystem")->GetComponent<EventSystem>()->SetEnabled(false);
         },
         {"A:Select", "A:Deselect(no pointer)"},
         nullptr},
        {"a destroyed selection hears nothing more",
         [this, a, b]() {
             Click(a);
             world().Destroy(world().Find("A"));
             Step();
             // The selection reads as null after the object is destroyed, and the click on B then
             // logs no Deselect for A.
             EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
             Click(b);
         },
         {"A:Select", "B:Select"},
         "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* panel = MakeRect("Panel", canvas->transform(), {}, {1000, 500})->gameObject();
        for (const auto& [name, at] : {std::pair{"A", a}, {"B", b}}) {
            Button* button = MakeButton(name, panel->transform());
            // Turns a screen position into an offset from the centre: A at (300, 250) gets (-200,
            // 0).
            button->GetComponent<RectTransform>()->SetAnchoredPosition(at - Vector2{500, 250});
            button->gameObject()->AddComponent<SelectionRecorder>(&events);
        }
        MakeImage("Plain", panel->transform(), {}, {100, 100});
        events.clear();
        c.script();
        EXPECT_EQ(Selections(), c.heard);
        // Looked up by name and not through current(), since one case ends with the system
        // switched off.
        EventSystem* system = world().Find("EventSystem")->GetComponent<EventSystem>();
        GameObject* selected = system->currentSelectedGameObject();
        EXPECT_EQ(selected ? selected->name() : std::string("none"), c.selectedAfter ? c.selectedAfter : "none");
        system->SetEnabled(true);
        // Dropped before the panel goes, so the next case starts with nothing selected. The
        // Deselect this may log is cleared there before the script runs.
        system->SetSelectedGameObject(nullptr);
        world().DestroyImmediate(panel);
        Step();
    }
}

// A change asked for by a handler of a change is refused; a text field is selected by its click
// and held as the selection until a press elsewhere.
TEST_F(EventSystemTest, SelectionChangesDoNotNestAndTextFieldsSelectAtTheirClick) {
    Button* a = MakeButton("A", canvas->transform());
    auto* recorder = a->gameObject()->AddComponent<SelectionRecorder>(&events);
    // Field is looked up when the handler runs, so it can be made after this line.
    recorder->onSelect = [this] { EventSystem::current()->SetSelectedGameObject(world().Find("Field")); };
    Image* fieldImage = MakeImage("Field", canvas->transform(), {0, 200}, {200, 50});
    fieldImage->gameObject()->AddComponent<InputField>();
    fieldImage->gameObject()->AddComponent<SelectionRecorder>(&events);
    Click({500, 250});
    EXPECT_EQ(Selections(), (Strings{"A:Select"}));
    EXPECT_TRUE(logs().Contains("Attempting to select Field while already selecting an object.", LogType::Error));
    // The refused request leaves the outer change intact: A stays selected.
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), a->gameObject());

    // Without the handler, selecting A again at the end goes through with no nested request.
    recorder->onSelect = nullptr;
    events.clear();
    // The field sits 200 above the centre, which is (500, 450) on the screen.
    InputInjector::PressMouseAt({500, 450});
    Step();
    EXPECT_EQ(Selections(), (Strings{"A:Deselect"})) << "the press leaves A; the field waits for its click";
    InputInjector::ReleaseMouseButton();
    Step();
    EXPECT_EQ(Selections(), (Strings{"A:Deselect", "Field:Select"}));
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), fieldImage->gameObject());
    EXPECT_TRUE(fieldImage->gameObject()->GetComponent<InputField>()->isFocused());
    // One press makes both changes, and the field hears its Deselect before A hears its Select.
    Click({500, 250});
    EXPECT_EQ(Selections(), (Strings{"A:Deselect", "Field:Select", "Field:Deselect", "A:Select"}));
}

}  // namespace
