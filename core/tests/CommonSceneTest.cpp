/*
 * Runs the scene helpers of Qor::Common on object trees built inside the tests: lookup by name and
 * path, layers, click forwarding, text splitting, animators, transforms, materials and camera
 * conversions. Tests that judge a warning clear the log just before the call, so older lines
 * cannot satisfy or spoil the check. Step() advances a frame where the canvas, pointer or
 * animators have to settle before the helper is called. The camera tests add a view of known
 * scale, so expected positions can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/Common/CommonProperty.h"
#include "core/Runtime/Common/CommonScene.h"
#include "host/anim/Animator.h"
#include "host/anim/AnimatorController.h"
#include "host/object/Layers.h"
#include "host/object/World.h"
#include "host/render/Camera.h"
#include "host/render/Renderer.h"
#include "host/testing/UiFixture.h"
#include "host/ui/Text.h"

namespace {

using namespace Host;
namespace Common = Qor::Common;
using Lines = std::vector<std::string>;

// Switches the tagged log on once the base fixture is ready, and off before the base is torn down.
// The switch is global, so leaving it on would change the log output of later tests in the same
// process.
class CommonSceneTest : public Testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Qor::D::SetEnable(true);
    }
    void TearDown() override {
        Qor::D::SetEnable(false);
        UiFixture::TearDown();
    }
};

TEST_F(CommonSceneTest, FindChildByPathPrefersTheFullPathAndWarnsAboutPartialOnes) {
    GameObject* canvasObj = Create("Root");
    GameObject* panel = CreateChild("Panel", canvasObj);
    GameObject* button = CreateChild("Button", panel);
    struct Case {
        const char* path;
        bool fuzzy;
        GameObject* found;
        bool warned;
    };
    // A full path is found quietly. A bare name is found by the fuzzy search, at the price of a
    // warning that spells out the full path, and is not found without it. A failed fuzzy search
    // gives null without that warning.
    const Case cases[] = {
        {"Panel/Button", true, button, false},
        {"Button", true, button, true},
        {"Button", false, nullptr, false},
        {"Panel/Missing", true, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Without this, the warning from the second row would still be there for the rows after
        // it.
        logs().Clear();
        Transform* hit = Common::FindChildByPath(canvasObj->transform(), c.path, c.fuzzy);
        EXPECT_EQ(hit ? hit->gameObject() : nullptr, c.found);
        EXPECT_EQ(logs().Contains("Please Use FullPath to GetChildByPath: root = Root, path = Button, "
                                  "fullPath = Panel/Button",
                                  LogType::Warning),
                  c.warned);
    }
    logs().Clear();
    // A null root is an error in the log and a null result, not a crash.
    EXPECT_EQ(Common::FindChildByPath(nullptr, "Panel"), nullptr);
    EXPECT_TRUE(logs().Contains("Null root node", LogType::Error));
}

TEST_F(CommonSceneTest, ChildSearchTakesADirectChildFirstThenDepthFirstInOrder) {
    GameObject* root = Create("Root");
    GameObject* a = CreateChild("A", root);
    GameObject* deepX = CreateChild("X", CreateChild("B", a));
    GameObject* c = CreateChild("C", root);
    GameObject* laterX = CreateChild("X", c);
    // The X under A and B lies three levels down and the one under C two, yet the deeper one wins:
    // the whole branch of A is searched before C.
    EXPECT_EQ(Common::FindObjInChild(root, "X"), deepX);
    // Added last, so it wins by being a direct child and not by its place among the siblings.
    GameObject* directX = CreateChild("X", root);
    EXPECT_EQ(Common::FindObjInChild(root, "X"), directX);
    EXPECT_EQ(Common::FindObjInChild(c, "X"), laterX);
    EXPECT_EQ(Common::FindObjInChild(root, "Nothing"), nullptr);
}

TEST_F(CommonSceneTest, FindComponentInObjChildTakesItsOwnThenTheNamedChildsAndWarnsByShortName) {
    GameObject* root = Create("Root");
    auto* childCam = CreateChild("Eye", CreateChild("Head", root))->AddComponent<Camera>();
    // The named child may sit at any depth; Eye is a grandchild of root. This has to run before
    // root gets a Camera of its own, which would be returned instead.
    EXPECT_EQ(Common::FindComponentInObjChild<Camera>(root, "Eye"), childCam);

    const std::string warning = "对象 Root 的子对象中，没有找到名为 Tail 的 Camera 控件.";
    logs().Clear();
    // The last argument turns the warning off; the default leaves it on, as the next call shows.
    EXPECT_EQ(Common::FindComponentInObjChild<Camera>(root, "Tail", false), nullptr);
    EXPECT_FALSE(logs().Contains(warning));
    EXPECT_EQ(Common::FindComponentInObjChild<Camera>(root, "Tail"), nullptr);
    EXPECT_EQ(logs().Count(warning, LogType::Warning), 1);

    // Once root has a Camera, it is returned even though a child with the requested name has one
    // too.
    auto* own = root->AddComponent<Camera>();
    EXPECT_EQ(Common::FindComponentInObjChild<Camera>(root, "Eye"), own);
}

TEST_F(CommonSceneTest, HierarchyPathsAreFullOrRelativeToAnAncestor) {
    GameObject* top = Create("Canvas");
    GameObject* button = CreateChild("Button", CreateChild("Panel", top));
    GameObject* other = Create("Other");
    EXPECT_EQ(Common::GetHierarchyPath(button->transform()), "Canvas/Panel/Button");
    // The ancestor itself is left out, and the relative path keeps a leading slash.
    EXPECT_EQ(Common::GetHierarchyPath(button->transform(), top->transform()), "/Panel/Button");
    // Other is not above the button, so the walk reaches the top and the result is the full path.
    EXPECT_EQ(Common::GetHierarchyPath(button->transform(), other->transform()), "Canvas/Panel/Button");
    EXPECT_EQ(Common::GetHierarchyPath(top->transform()), "Canvas");
    EXPECT_EQ(Common::GetHierarchyPath(nullptr), "");
}

TEST_F(CommonSceneTest, SetLayerSkipsInactiveBranchesWhileTraverseSetLayerDoesNot) {
    const int ui = Layers::NameToLayer("UI");
    // New objects are on layer 0, so the checks below mean something only if UI has a different
    // number.
    ASSERT_GT(ui, 0);
    GameObject* root = Create("Root");
    GameObject* active = CreateChild("Active", root);
    GameObject* hidden = CreateChild("Hidden", root);
    // This object stays active itself; it is skipped because the walk does not enter its inactive
    // parent.
    GameObject* belowHidden = CreateChild("BelowHidden", hidden);
    hidden->SetActive(false);

    Common::SetLayer(root, "UI");
    EXPECT_EQ(root->layer(), ui);
    EXPECT_EQ(active->layer(), ui);
    EXPECT_EQ(hidden->layer(), 0);
    EXPECT_EQ(belowHidden->layer(), 0);

    // With false as the last argument just the object itself changes, so its child keeps the UI
    // layer.
    Common::SetLayer(root, "Default", false);
    EXPECT_EQ(root->layer(), 0);
    EXPECT_EQ(active->layer(), ui);

    // Takes a layer number instead of a name and also reaches inactive objects.
    Common::TraverseSetLayer(root, 3);
    for (GameObject* g : {root, active, hidden, belowHidden}) EXPECT_EQ(g->layer(), 3) << g->name();

    logs().Clear();
    // An unknown name is logged and leaves the layers as they were.
    Common::SetLayer(root, "NoSuchLayer");
    EXPECT_EQ(root->layer(), 3);
    EXPECT_TRUE(logs().Contains("Unknown layer: NoSuchLayer", LogType::Error));
}

TEST_F(CommonSceneTest, PassUIEventSkipsTheReceiverAndTheNamedHit) {
    // Three full-screen images drawn in order, so the last one is on top.
    GameObject* bottom = MakeImage("Bottom", canvas->transform(), {}, {1000, 500})->gameObject();
    GameObject* middle = MakeImage("Skipped", canvas->transform(), {}, {1000, 500})->gameObject();
    GameObject* top = MakeImage("Top", canvas->transform(), {}, {1000, 500})->gameObject();
    for (GameObject* g : {bottom, middle, top}) Record(g);
    Step();
    events.clear();  // the resting pointer's enter

    PointerEventData data;
    data.position = {500, 250};
    // Marks the topmost image as the receiver that is passing the event on; it must not get the
    // click again.
    data.pointerCurrentRaycast.gameObject = top;
    const std::function<void(IPointerClickHandler&, PointerEventData&)> click =
        [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); };
    // Top is left out as the receiver and the middle image by name, which leaves the bottom one.
    Common::PassUIEvent<IPointerClickHandler>(data, click, "Skipped");
    EXPECT_EQ(events, (Lines{"Bottom:Click"}));

    events.clear();
    Common::PassUIEvent<IPointerClickHandler>(data, click);
    // Without a name to skip, the middle image takes the click, and the event stops there: the
    // bottom image gets nothing.
    EXPECT_EQ(events, (Lines{"Skipped:Click"}));
    // The shared result list keeps the skipped hits too, so it holds three entries.
    EXPECT_EQ(Common::recastAllResult().size(), 3u);

    events.clear();
    // Off the screen nothing is hit, so nobody receives the click.
    data.position = {-50, -50};
    Common::PassUIEvent<IPointerClickHandler>(data, click);
    EXPECT_TRUE(events.empty());
}

TEST_F(CommonSceneTest, SplitBattleLogTextCarriesOneOpenTagAcrossLines) {
    const auto font = Font::GetDefault();
    ASSERT_TRUE(font->loaded());
    GameObject* g = Create("Log");
    auto* text = g->AddComponent<Text>();
    text->SetFontSize(30);
    // Widths are measured from the loaded font instead of written as constants, so the line breaks
    // below do not depend on the metrics of one font.
    const int w = font->Advance('W', 30), i = font->Advance('i', 30);
    // The box is w + i - 1 wide: "Wi" misses it by one pixel, and three i's fit because 3i is less
    // than w.
    ASSERT_GT(w, 3 * i);
    // "W" fits but "Wi" does not; "iii" fits.
    static_cast<RectTransform*>(g->transform())->SetSizeDelta({static_cast<float>(w + i - 1), 50});

    struct Case {
        const char* value;
        Lines lines;
    };
    // Tags take no width. In the first row the line breaks after W, so the open colour is closed
    // there and opened again on the next line; the remaining "ii" then follows the closing tag,
    // and the three i's fit together.
    const Case cases[] = {
        {"<color=red>Wi</color>ii", {"<color=red>W</color>", "<color=red>i</color>ii"}},
        {"Wiii", {"W", "iii"}},
        {"<b>ii</b>", {"<b>ii</b>"}},
        {"", {}},
        {"<", {"<"}},  // no closing bracket: a plain character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Common::SplitBattleLogText(text, c.value), c.lines);
    }
}

TEST_F(CommonSceneTest, CommonPropertyMapsThePairsWithTheLaterValueWinning) {
    GameObject* g = Create("Props");
    auto* none = g->AddComponent<Qor::CommonProperty>();
    // Without pairs the result is null, not an empty map.
    EXPECT_EQ(none->Properties(), nullptr);

    auto* props = g->AddComponent<Qor::CommonProperty>();
    props->properties = {{"a", "1"}, {"b", "x"}, {"a", "2"}};
    // Built when the component was created, before the pairs were set.
    EXPECT_EQ(props->Properties(), nullptr);

    // An inactive object's component is not created yet, so the first read builds the map.
    GameObject* asleep = Create("Asleep");
    // The object must be inactive before the component is added, or the map would be built at once
    // from no pairs.
    asleep->SetActive(false);
    auto* late = asleep->AddComponent<Qor::CommonProperty>();
    late->properties = {{"a", "1"}, {"a", "2"}};
    ASSERT_NE(late->Properties(), nullptr);
    // The key a appears twice and keeps its later value, "2".
    EXPECT_EQ(*late->Properties(), (std::unordered_map<std::string, std::string>{{"a", "2"}}));
}

TEST_F(CommonSceneTest, TryPlayGameObjectAniStartsTheFirstActiveAnimator) {
    auto controller = std::make_shared<AnimatorController>();
    AnimatorControllerLayer layer;
    // Idle comes first and is the state that animators left alone report below.
    for (const char* name : {"Idle", "Wave"}) {
        AnimatorState state;
        state.name = name;
        layer.states.push_back(state);
    }
    controller->layers = {layer};
    // Adds a child whose Animator uses the shared controller, and hands back that Animator.
    auto animated = [&](const std::string& name, GameObject* parent) {
        GameObject* g = CreateChild(name, parent);
        g->AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
        return g->GetComponent<Animator>();
    };
    auto state = [](Animator* a) { return a->GetCurrentAnimatorStateInfo(0).name; };

    GameObject* root = Create("Root");
    // The order of creation is the point: the first two candidates are ruled out, one by an
    // inactive object and one by a disabled component. Deep is nested but comes before Later, so
    // it is the one to play.
    Animator* asleep = animated("Asleep", root);
    asleep->gameObject()->SetActive(false);
    Animator* off = animated("Off", root);
    off->SetEnabled(false);
    Animator* deep = animated("Deep", CreateChild("Holder", root));
    Animator* later = animated("Later", root);
    // Lets the animators enter their first state before one of them is told to play.
    Step();

    EXPECT_TRUE(Common::TryPlayGameObjectAni(root, "Wave"));
    EXPECT_EQ(state(deep), "Wave");
    for (Animator* a : {asleep, off, later}) EXPECT_EQ(state(a), "Idle") << a->gameObject()->name();

    GameObject* bare = Create("Bare");
    CreateChild("Plain", bare);
    EXPECT_FALSE(Common::TryPlayGameObjectAni(bare, "Wave"));
    // The object has an Animator, but being inactive it does not count.
    EXPECT_FALSE(Common::TryPlayGameObjectAni(asleep->gameObject(), "Wave"));
}

TEST_F(CommonSceneTest, ResetTransformGivesTheIdentityLocalPlacement) {
    GameObject* parent = Create("Parent");
    // A parent that is moved and scaled makes local and world values differ; with a parent at the
    // origin the last check could not tell them apart.
    parent->transform()->SetPosition({3, 4, 5});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* g = CreateChild("Moved", parent);
    g->transform()->SetLocalPosition({1, 2, 3});
    g->transform()->SetLocalEulerAngles({10, 20, 30});
    g->transform()->SetLocalScale({4, 5, 6});
    Common::ResetTransform(g->transform());
    Testing::ExpectNear(g->transform()->localPosition(), Vector3::zero());
    Testing::ExpectNear(g->transform()->localScale(), Vector3::one());
    EXPECT_EQ(g->transform()->localRotation(), Quaternion::identity());
    // Local: it now sits on its parent.
    Testing::ExpectNear(g->transform()->position(), {3, 4, 5});
}

TEST_F(CommonSceneTest, ReplaceMaterialChangesTheDescendantsOnly) {
    const auto org = std::make_shared<Material>("Org");
    const auto other = std::make_shared<Material>("Other");
    const auto fresh = std::make_shared<Material>("Fresh");
    auto withRenderer = [](GameObject* g, std::shared_ptr<Material> m) {
        auto* r = g->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(m));
        return r;
    };
    // Names the five renderers of one tree by the part they play, so that the two calls below can
    // be checked against the same roles.
    struct Renderers {
        MeshRenderer *self, *match, *deepMatch, *different, *empty;
    };
    // Builds a new tree for each call, since replacing materials changes the renderers in place.
    auto build = [&] {
        GameObject* root = Create("Root");
        GameObject* match = CreateChild("Match", root);
        return Renderers{withRenderer(root, org), withRenderer(match, org), withRenderer(CreateChild("Deep", match), org),
                         withRenderer(CreateChild("Different", root), other), withRenderer(CreateChild("Empty", root), nullptr)};
    };

    const Renderers only = build();
    // The root holds org as well and keeps it, because the replacement starts with its children. A
    // descendant with another material, or with none, is left alone.
    Common::ReplaceMaterial(only.self->transform(), org, fresh);
    EXPECT_EQ(only.self->sharedMaterial(), org);
    EXPECT_EQ(only.match->sharedMaterial(), fresh);
    EXPECT_EQ(only.deepMatch->sharedMaterial(), fresh);
    EXPECT_EQ(only.different->sharedMaterial(), other);
    EXPECT_EQ(only.empty->sharedMaterial(), nullptr);

    const Renderers any = build();
    // Without a material to look for, any material on a descendant is replaced, but an empty slot
    // stays empty.
    Common::ReplaceMaterial(any.self->transform(), fresh);
    EXPECT_EQ(any.self->sharedMaterial(), org);
    for (MeshRenderer* r : {any.match, any.deepMatch, any.different})
        EXPECT_EQ(r->sharedMaterial(), fresh) << r->name();
    EXPECT_EQ(any.empty->sharedMaterial(), nullptr);
    // The renderer's own material, not a copy of it.
    EXPECT_EQ(any.different->material(), fresh);
}

// An orthographic camera at the origin looking along +Z that shows 10 world units over the 500
// pixels of the screen's height: 50 pixels per unit.
class CommonCameraTest : public CommonSceneTest {
protected:
    // An orthographic size is half the visible height, so 5 gives the 10 units that the scale
    // relies on.
    Camera* OrthoCamera(Vector3 position = Vector3::zero(), Vector3 euler = Vector3::zero()) {
        auto* cam = Create("Camera")->AddComponent<Camera>();
        cam->SetOrthographic(true);
        cam->SetOrthographicSize(5);
        cam->transform()->SetPosition(position);
        cam->transform()->SetEulerAngles(euler);
        return cam;
    }
};

TEST_F(CommonCameraTest, PixelOffsetsTurnRoundIntoWorldOffsets) {
    const Camera* cam = OrthoCamera();
    ASSERT_EQ(cam->pixelHeight(), 500);
    struct Case {
        Vector2 pixels, world;
    };
    // Offsets are divided by 50 and change sign: 100 pixels become -2 units and -50 become 1.
    for (const Case& c : {Case{{100, -50}, {-2, 1}}, Case{{0, 0}, {0, 0}}, Case{{-25, 250}, {0.5f, -5}}}) {
        SCOPED_TRACE(testing::Message() << c.pixels.x << "," << c.pixels.y);
        Testing::ExpectNear(Common::ConvertPixelOffsetToWorldOffset(c.pixels, cam), c.world);
    }
}

TEST_F(CommonCameraTest, ScreenPointsMeetTheHorizontalPlaneAtTheGivenHeight) {
    // Looking straight down from 10 up: screen right is +X, screen up is +Z.
    const Camera* down = OrthoCamera({0, 10, 0}, {90, 0, 0});
    // Tilted 45 degrees down from (0, 10, -10): the centre ray runs through the origin.
    auto* tilted = Create("Tilted")->AddComponent<Camera>();
    // This camera keeps its default projection; the rows use just the centre of the screen, so its
    // field of view does not matter.
    tilted->transform()->SetPosition({0, 10, -10});
    tilted->transform()->SetEulerAngles({45, 0, 0});
    struct Case {
        const Camera* cam;
        Vector3 screen;
        float y;
        Vector3 world;
    };
    // For the camera looking down, (600, 300) is 100 pixels right of the centre and 50 above it,
    // hence x = 2 and z = 1; its rays are parallel, so the plane's height changes y alone. The
    // tilted ray falls one unit for each unit it moves forward: from (0, 10, -10) it has dropped 5
    // at z = -5.
    const Case cases[] = {
        {down, {500, 250, 0}, 0, {0, 0, 0}},    {down, {600, 300, 0}, 0, {2, 0, 1}},
        {down, {600, 300, 0}, 3, {2, 3, 1}},    {tilted, {500, 250, 0}, 0, {0, 0, 0}},
        {tilted, {500, 250, 0}, 5, {0, 5, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cam->name() << " y " << c.y);
        const Vector3 hit = Common::ScreenPointToWorldXZPlane(c.cam, c.screen, c.y);
        Testing::ExpectNear(hit, c.world);
        // The height must be exactly the one asked for, with no rounding left over from the
        // intersection.
        EXPECT_EQ(hit.y, c.y);
    }
}

TEST_F(CommonCameraTest, WorldToCanvasPointIsTheScreenPointInTheCanvasRectangle) {
    const Camera* cam = OrthoCamera();
    Step();  // the canvas takes the screen's size
    struct Case {
        Vector3 world;
        Vector2 local;
    };
    // The overlay canvas covers the screen with its pivot in the middle.
    for (const Case& c : {Case{{0, 0, 10}, {0, 0}}, Case{{2, 1, 10}, {100, 50}}, Case{{-10, -5, 3}, {-500, -250}}}) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y);
        Testing::ExpectNear(Common::WorldToCanvasPoint(canvas, c.world, cam), c.local);
    }
}

}  // namespace
