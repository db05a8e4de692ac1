/*
 * Checks when destroyed objects and components really go: at the end of the frame, after a delay
 * in scaled time, or at once. The tests create objects, ask the world to destroy some, then step
 * frames. Ref handles show what is left, because a raw pointer can't be asked once its object is
 * gone. Where callbacks matter, Recorder components append to the shared Calls() list, which is
 * then counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/testing/HostFixture.h"
#include "host/testing/Recorder.h"

namespace {

using namespace Host;
using Host::Testing::Calls;
using Host::Testing::Recorder;

class DestroyTest : public Testing::HostFixture {
protected:
    EngineOptions Options() const override {
        auto o = HostFixture::Options();
        // The delays below are read against this step: after n frames the scaled clock has moved n
        // * 0.1 s.
        o.stepDelta = 0.1f;
        return o;
    }
};

TEST_F(DestroyTest, DeferredToTheEndOfTheFrameThenNoneEverywhere) {
    GameObject* g = Create("target");
    auto* r = g->AddComponent<Recorder>();
    Ref<GameObject> ref(g);
    Ref<Recorder> compRef(r);
    world().Destroy(g);
    EXPECT_TRUE(IsAlive(g));  // usable until the frame ends
    EXPECT_TRUE(ref);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(compRef);
    EXPECT_TRUE(ref.WasDestroyed());
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(GameObject::Find("target"), nullptr);
    EXPECT_TRUE(world().AllObjects().empty());
}

TEST_F(DestroyTest, DelayCountsScaledTime) {
    Ref<GameObject> g(Create("text"));
    world().Destroy(g.Get(), 1.0f);
    StepSeconds(0.9f);
    EXPECT_TRUE(g);
    // At scale 0 the next second adds nothing to the scaled clock, which stays near 0.9, short of
    // the 1.0 due time.
    Time::SetTimeScale(0.0f);  // a paused game keeps it
    StepSeconds(1.0f);
    EXPECT_TRUE(g);
    Time::SetTimeScale(1.0f);
    // Two frames move the clock from about 0.9 to 1.1, past 1.0 even if rounding leaves the first
    // just short.
    Step(2);
    EXPECT_FALSE(g);
}

TEST_F(DestroyTest, MixedDelaysEachGoAtTheirTimeWhileTheOthersWait) {
    const char* names[] = {"a", "b", "c", "d", "e"};
    const float delays[] = {0.25f, 0.0f, 0.45f, 0.15f, 0.0f};  // frames of 0.1 s
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < 5; ++i) {
        objects.emplace_back(Create(names[i]));
        world().Destroy(objects.back().Get(), delays[i]);
    }
    const auto left = [&] {
        std::string out;
        for (int i = 0; i < 5; ++i)
            if (objects[static_cast<std::size_t>(i)]) out += names[i];
        return out;
    };
    // b and e have no delay and go in frame 1, d (0.15) at 0.2, a (0.25) at 0.3, and c (0.45)
    // waits until 0.5.
    const char* afterFrame[] = {"acd", "ac", "c", "c", ""};
    for (const char* expected : afterFrame) {
        Step();
        EXPECT_EQ(left(), expected) << Time::FrameCount();
    }
}

TEST_F(DestroyTest, ParentTakesItsChildrenAndComponentsGoAlone) {
    GameObject* parent = Create("parent");
    GameObject* child = Create("child");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Recorder>();
    Ref<GameObject> childRef(child);

    GameObject* keeper = Create("keeper");
    Ref<Recorder> part(keeper->AddComponent<Recorder>());
    world().Destroy(part.Get());
    world().Destroy(parent);
    Step();
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(part);
    EXPECT_TRUE(IsAlive(keeper));
    EXPECT_EQ(keeper->GetComponent<Recorder>(), nullptr);
    // The child was not destroyed by name; it went with its parent, and its OnDestroy must run
    // exactly once.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "child.OnDestroy"), 1);
}

TEST_F(DestroyTest, ImmediateDestroyDuringAPassIsSafe) {
    GameObject* a = Create("a");
    GameObject* b = Create("b");
    auto* ra = a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    Ref<GameObject> bRef(b);
    // a was created first, so its Update removes b before b's turn in the same pass. The callback
    // stays set and runs again in the second Step, when bRef already reads none.
    ra->onUpdate = [&] { world().DestroyImmediate(bRef.Get()); };
    Step();
    EXPECT_FALSE(bRef);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "b.Update"), 0);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "b.OnDestroy"), 1);
    Step();  // the pass list was compacted
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "a.Update"), 2);
}

TEST_F(DestroyTest, TransformCannotBeDestroyedAlone) {
    GameObject* g = Create("g");
    world().DestroyImmediate(g->transform());
    EXPECT_TRUE(IsAlive(g->transform()));
    EXPECT_TRUE(logs().Contains("Destroying the transform", LogType::Error));
}

}  // namespace
