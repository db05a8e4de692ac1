// The prayer and seal zones: when entering opens their view, leaving closes it, a busy view is
// not opened twice, and the seal's map gems and fires follow the seal view's announcements.
#include <gtest/gtest.h>

#include <vector>

#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Map/Pray.h"
#include "game/Script/Game/Map/Unseal.h"
#include "game/Script/Game/UI/UI_Pray.h"
#include "game/Script/Game/UI/UI_Unseal.h"
#include "game/tests/ZoneFixture.h"

namespace {

using GameTest::ZoneFixture;
using Type = Unit::UnitType;
// Serves both as the counter triggered for a prayer site and as the type in the seal's task row.
constexpr int kPrayTask = 13;

class PraySealZoneTest : public ZoneFixture {
protected:
    // The zone is added inside the unit's setup callback, after its trigger volume, and `setup`
    // can fill its fields there. ID and position are set before the step, so the first frame
    // already finds the zone in its final place under its own ID.
    template <typename Zone>
    Zone* MakeZone(int id, Host::Vector3 at, const std::function<void(Zone&)>& setup = {}) {
        Zone* zone = nullptr;
        Unit* unit = MakeUnit(Type::Object, [&](Host::GameObject& g) {
            Volume(g);
            zone = g.AddComponent<Zone>();
            if (setup) setup(*zone);
        });
        unit->SetID(id);
        unit->transform()->SetPosition(at);
        Step();
        return zone;
    }
    static std::vector<bool> Shown(const std::vector<Host::Ref<Host::GameObject>>& objects) {
        std::vector<bool> shown;
        for (const auto& o : objects) shown.push_back(o->activeSelf());
        return shown;
    }
    // The objects start inactive, so one that is shown later must have been activated by an event.
    std::vector<Host::Ref<Host::GameObject>> Hidden(const char* name, int count) {
        std::vector<Host::Ref<Host::GameObject>> list;
        for (int i = 0; i < count; ++i) {
            list.emplace_back(Create(name + std::to_string(i)));
            list.back()->SetActive(false);
        }
        return list;
    }
};

TEST_F(PraySealZoneTest, ASiteWhereThePlayerHasPrayedOpensNothingAndAnotherStillOpensItsView) {
    // The counter is triggered for ID 60 only. Site 61 has no such entry, which is why the same
    // hero opens a view there.
    Counters().Trigger(kPrayTask, 60);
    Pray* prayed = MakeZone<Pray>(60, {});
    Pray* other = MakeZone<Pray>(61, {10, 0, 0});
    WalkTo({});
    EXPECT_EQ(prayed->PrayUpUI(), nullptr);
    EXPECT_EQ(Views().OpenedCount(), 0u);
    WalkTo({10, 0, 0});
    auto* view = Open<UI_Pray>("Pray");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Unit()->ID(), 61);
    EXPECT_EQ(other->PrayUpUI(), view->gameObject());
    Leave();
    EXPECT_EQ(other->PrayUpUI(), nullptr);
}

TEST_F(PraySealZoneTest, TheSealOpensAFreshViewOnEachEntryNoneWhileBusyAndNoneOnceTheBattleStarted) {
    SetTasks({Row(1, kPrayTask, 70)});  // the current task belongs to the seal's actor
    Chain();
    Unseal* seal = MakeZone<Unseal>(70, {});
    WalkTo({});
    Host::GameObject* first = seal->UnsealUpUI();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetComponent<UI_Unseal>()->Unit()->ID(), 70);
    // A second collider of the hero's entering meets the view still busy with the seal's task.
    Host::GameObject* spear = Create("HeroSpear");
    spear->SetTag("Player");
    spear->AddComponent<Host::SphereCollider>()->SetRadius(0.2f);
    // The collider first spends a step far outside, so its move to x = 0.5 is a new entry into the
    // volume.
    spear->transform()->SetPosition({30, 0, 30});
    Step();
    spear->transform()->SetPosition({0.5f, 0, 0});
    Step();
    EXPECT_EQ(Views().OpenedCount(), 1u);
    EXPECT_EQ(seal->UnsealUpUI(), first);
    // Marked, so that a view opened later is told from this one even at the same address.
    first->SetName("first view");
    // Removed before the hero leaves, so that no second collider tagged Player remains in the
    // volume.
    world().Destroy(spear);
    Leave();
    EXPECT_EQ(seal->UnsealUpUI(), nullptr);
    Step();
    EXPECT_EQ(Views().OpenedCount(), 0u);
    WalkTo({});
    ASSERT_NE(seal->UnsealUpUI(), nullptr);
    EXPECT_NE(seal->UnsealUpUI()->name(), "first view");
    Leave();

    // Saved while the hero is outside. The zone made earlier still respects it on the next entry,
    // so the flag is not fixed at creation.
    Brask::ESDataSave::Inst().Save<bool>("IsFinishBattle", true);
    WalkTo({});
    EXPECT_EQ(seal->UnsealUpUI(), nullptr);
    EXPECT_EQ(Views().OpenedCount(), 0u);
}

TEST_F(PraySealZoneTest, TheMapGemsFollowTheSealViewsAnnouncements) {
    const auto gems = Hidden("Gem", 4);
    const auto fires = Hidden("Fire", 2);
    MakeZone<Unseal>(70, {}, [&](Unseal& u) {
        u._gemMapList = gems;
        u._gemFireList = fires;
    });
    // Index 2 shows the third gem. With four gems, 4 is one past the end and -1 lies before the
    // start, and both must leave the list unchanged.
    for (const int index : {2, 4, -1}) {
        EventData d;
        d.AddParameter("index", index);
        Raise("OnShowMapGem", &d);
    }
    EXPECT_EQ(Shown(gems), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(Shown(fires), (std::vector<bool>{false, false}));
    // This event carries no data: it hides every map gem, including the one shown above, and
    // lights both fires.
    Raise("OnShowMapGemFire");
    EXPECT_EQ(Shown(gems), (std::vector<bool>(4, false)));
    EXPECT_EQ(Shown(fires), (std::vector<bool>(2, true)));
    EventData wrong;
    // A parameter is found by name and type together. The float under "index" does not answer a
    // request for an int, and the exception passes out through Raise.
    wrong.AddParameter("index", 2.0f);
    EXPECT_THROW(Raise("OnShowMapGem", &wrong), EventParameterNotFound);
}

}  // namespace
