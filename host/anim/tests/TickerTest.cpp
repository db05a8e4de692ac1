#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/anim/Ticker.h"
#include "host/object/GameObject.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;

std::vector<std::string> g_ticks;

// Writes its object's name down each tick and runs what the test gives it to do on its next one.
class Ticking : public Behaviour {
public:
    static constexpr LoopPhase kTickPhase = LoopPhase::Update;
    static constexpr int kTickOrder = HookOrder::Animation;
    std::function<void()> onNextTick;
    void Tick() {
        g_ticks.push_back(gameObject()->name());
        if (auto act = std::exchange(onNextTick, nullptr)) act();
    }

protected:
    void OnEnable() override { Ticker<Ticking>::Add(this); }
    void OnDisable() override { Ticker<Ticking>::Remove(this); }
};

class TickerTest : public Testing::HostFixture {
protected:
    Ticking* Make(const std::string& name) { return Create(name)->AddComponent<Ticking>(); }
    // The names ticked in the next frame.
    std::vector<std::string> Frame() {
        g_ticks.clear();
        Step();
        return g_ticks;
    }
};

using Names = std::vector<std::string>;

TEST_F(TickerTest, ItemsThatComeAndGoDuringAPassAreTickedFromTheRightFrameOverManyFrames) {
    Ticking* a = Make("a");
    Ticking* b = Make("b");
    Ticking* c = Make("c");
    Ticking* d = Make("d");
    d->SetEnabled(false);
    EXPECT_EQ(Frame(), (Names{"a", "b", "c"}));

    // Switched off during the pass: skipped at once. Switched on: ticked from the next frame.
    a->onNextTick = [&] {
        c->SetEnabled(false);
        d->SetEnabled(true);
    };
    EXPECT_EQ(Frame(), (Names{"a", "b"}));
    EXPECT_EQ(Frame(), (Names{"a", "b", "d"}));

    // Destroyed during the pass (skipped at once), and one back on: the next passes walk the list as it is now.
    b->onNextTick = [&] {
        world().DestroyImmediate(d->gameObject());
        c->SetEnabled(true);
    };
    EXPECT_EQ(Frame(), (Names{"a", "b"}));
    EXPECT_EQ(Frame(), (Names{"a", "b", "c"}));
    a->SetEnabled(false);
    EXPECT_EQ(Frame(), (Names{"b", "c"}));
    Make("e");
    EXPECT_EQ(Frame(), (Names{"b", "c", "e"}));
}

}  // namespace
