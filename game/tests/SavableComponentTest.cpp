/*
 * Checks how a savable component restores stored values into a villager and its object, and how it
 * then finds and writes the ones that change. The tests build a villager and a component with
 * Savable(), edit the villager directly, step game time and read the shared save back by key. A
 * key joins the component's save key, the type's short name and the member, as in Npc_Villager_hp,
 * so values meant to be restored must be stored before the component starts. Later tests add the
 * registry, which gives components ids, and the helper, which saves on focus loss, pause and quit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Data/SavableComponent.h"
#include "game/Script/Game/Data/SavableComponentHelper.h"
#include "game/Script/Game/Data/SavableComponentHelperManager.h"
#include "game/Script/Game/Data/SavableComponentManager.h"
#include "host/loop/Time.h"
#include "host/object/World.h"
#include "host/reflect/TypeRegistration.h"
#include "host/testing/HostFixture.h"

namespace SavableTest {

// A component with members of the kinds the game saves.
class Villager : public Host::Behaviour {
public:
    // The tests tell a restored value from an untouched one by this 10, so no stored hp may equal
    // it.
    int hp = 10;
    // The leading underscore stays in the key, which therefore has two in a row:
    // Npc_Villager__isRescue.
    bool _isRescue = false;
    std::vector<int> counts;
    bool IsDie() const { return die_; }
    void SetDie(bool value) { die_ = value; }

private:
    // Not registered itself: the save reaches it through the IsDie property, which covers the
    // getter and setter route beside the plain fields.
    bool die_ = false;
};
// Two empty subclasses for the lookup by type: one gets registered in a test, the other stays
// without an instance.
class Marked : public SavableComponent {};
class OtherMarked : public SavableComponent {};

// Runs during static initialisation, before any test body. The strings are what saveFields must
// name; a member left out here cannot be found by the component. Keys take only the last part of
// the type name, Villager.
const Host::TypeRegistration kVillager = Host::RegisterType<Villager>("Brask.Tests.Villager")
                                             .Base<Host::Behaviour>()
                                             .Field("hp", &Villager::hp)
                                             .Field("_isRescue", &Villager::_isRescue)
                                             .Field("counts", &Villager::counts)
                                             .Property("IsDie", &Villager::IsDie, &Villager::SetDie);

namespace {

using Brask::ESDataSave;

// Builds savable objects and gives short access to the save and to the villager made last.
class SavableComponentTest : public Host::Testing::HostFixture {
protected:
    // The time scale is static, so a test that stops early with time halted would otherwise halt
    // the next ones too.
    void TearDown() override {
        Host::Time::SetTimeScale(1.0f);
        HostFixture::TearDown();
    }

    // An object `name` with a villager, and a savable component of type T on `holder` (the same
    // object when none) listing `members` of the villager and `properties` of its object, filled
    // before the component starts, as a scene would.
    template <typename T = SavableComponent>
    T* Savable(const std::string& name, std::vector<std::string> members, std::vector<std::string> properties = {},
               Host::GameObject* holder = nullptr, bool active = true) {
        // Holds back the start of the new components until the function returns, when their lists
        // are filled. Inside a caller's own batch the start waits for that outer one, which lets a
        // test add registry references after this call.
        Host::World::Batch batch(world());
        Host::GameObject* go = Create(name);
        // Overwritten by each call, so a test with several villagers must fetch villager() before
        // it calls Savable() again.
        villager_ = go->AddComponent<Villager>();
        // The save key comes from the holder's name, not from the villager's object, when the two
        // differ.
        T* savable = (holder ? holder : go)->template AddComponent<T>();
        savable->saveFields.push_back({villager_, std::move(members)});
        if (!properties.empty()) savable->gameObjectSaveFields.push_back({go, std::move(properties)});
        // Switched off while the batch is still open, so the component does not start and stays
        // uninitialized.
        if (!active) (holder ? holder : go)->SetActive(false);
        return savable;
    }
    Villager* villager() const { return villager_; }
    ESDataSave& save() { return ESDataSave::Inst(); }
    std::vector<std::string> Keys() { return save().GetKeys(); }

private:
    // Not owned: it belongs to its object in the world.
    Villager* villager_ = nullptr;
};

// Passes come about once a second, so 1.1 s covers the first and each further second one more.
TEST_F(SavableComponentTest, TheFirstPassKeepsBaselinesAndEachChangeIsWrittenAloneWithinASecondOfGameTime) {
    SavableComponent* savable = Savable("Npc", {"hp", "counts", "IsDie"}, {"layer"});
    Villager* v = villager();
    EXPECT_TRUE(savable->IsInitialized());
    EXPECT_EQ(savable->saveKey(), "Npc");
    // The first pass finds hp at 10 with nothing stored, and still writes no key: an unchanged
    // default never reaches the save.
    StepSeconds(1.1f);
    EXPECT_TRUE(Keys().empty());

    v->hp = 5;
    StepSeconds(1.0f);
    // Comparing the whole key list shows that counts, IsDie and layer were left out, not just that
    // hp was written.
    EXPECT_EQ(Keys(), std::vector<std::string>{"Npc_Villager_hp"});
    EXPECT_EQ(save().Load("Npc_Villager_hp", 0), 5);

    // A list changed in place differs from its baseline, which is a copy.
    v->counts.push_back(3);
    v->SetDie(true);
    // A property of the object has a key with the word GameObject and the object's name in it:
    // Npc_GameObject_Npc_layer.
    v->gameObject()->SetLayer(4);
    StepSeconds(1.0f);
    EXPECT_EQ(save().Load("Npc_Villager_counts", std::vector<int>{}), std::vector<int>{3});
    EXPECT_TRUE(save().Load("Npc_Villager_IsDie", false));
    EXPECT_EQ(save().Load("Npc_GameObject_Npc_layer", 0), 4);
    EXPECT_EQ(savable->DirtyFieldCount(), 0);
    // One field in the pass for hp, three in the pass for counts, IsDie and layer. The counts are
    // taken here because the layer change below writes one field again and would raise the first
    // of them to 2.
    EXPECT_EQ(logs().Count("[SavableComponent] 保存了 1 个变化的数据字段"), 1);
    EXPECT_EQ(logs().Count("[SavableComponent] 保存了 3 个变化的数据字段"), 1);

    // Keys keep the names recorded at start.
    v->gameObject()->SetName("Renamed");
    // A new value is needed after the renaming, or the next pass would have nothing to write and
    // the key would prove nothing.
    v->gameObject()->SetLayer(5);
    StepSeconds(1.0f);
    EXPECT_EQ(save().Load("Npc_GameObject_Npc_layer", 0), 5);
    EXPECT_EQ(savable->saveKey(), "Npc");

    // Passes count game time: none while it stands still.
    Host::Time::SetTimeScale(0.0f);
    // Three seconds of steps would hold three passes at normal speed; here the stored 5 stays
    // until the scale is 1 again, and a second later 6 is written.
    v->hp = 6;
    StepSeconds(3.0f);
    EXPECT_EQ(save().Load("Npc_Villager_hp", 0), 5);
    Host::Time::SetTimeScale(1.0f);
    StepSeconds(1.0f);
    EXPECT_EQ(save().Load("Npc_Villager_hp", 0), 6);
}

// Stores one fitting and one unfitting value for the villager's members, and the same for the
// object's properties, then lets the component start on them.
TEST_F(SavableComponentTest, StoredValuesAreRestoredAndOnesOfAnotherTypeLeaveTheMemberAndItsStoredValue) {
    save().Save("Npc_Villager_hp", 7);
    save().Save("Npc_Villager__isRescue", std::string("yes"));
    save().Save("Npc_GameObject_Npc_layer", std::string("x"));
    save().Save("Npc_GameObject_Npc_tag", std::string("Player"));
    SavableComponent* savable = Savable("Npc", {"hp", "_isRescue"}, {"layer", "tag"});
    Villager* v = villager();
    EXPECT_EQ(v->hp, 7);
    EXPECT_FALSE(v->_isRescue);
    EXPECT_EQ(v->gameObject()->tag(), "Player");
    // The text "x" cannot become a layer number, so the object keeps its default layer 0.
    EXPECT_EQ(v->gameObject()->layer(), 0);
    EXPECT_TRUE(logs().Contains("[SavableComponent] 设置 Villager._isRescue 时出错: ", Host::LogType::Error));
    EXPECT_FALSE(logs().Contains("设置GameObject"));  // a layer of another type is ignored silently

    // The member's live value becomes its baseline (its stored value stays), while the layer's
    // stored text is the baseline and differs from the live layer.
    StepSeconds(1.1f);
    EXPECT_EQ(save().Load("Npc_Villager__isRescue", std::string()), "yes");
    // The default of -1 tells a written 0 from a key that holds no number.
    EXPECT_EQ(save().Load("Npc_GameObject_Npc_layer", -1), 0);
    EXPECT_EQ(save().Load("Npc_Villager_hp", 0), 7);
    EXPECT_EQ(savable->DirtyFieldCount(), 0);
}

// A write that fails keeps the file as it was and the changes for the next write.
TEST_F(SavableComponentTest, AFailedWriteKeepsTheChangesForTheNext) {
    // Puts the save file on disk, since the rename below throws if there is none, and gives hp a
    // stored baseline of 7.
    save().Save("Npc_Villager_hp", 7);
    SavableComponent* savable = Savable("Npc", {"hp"});
    const std::string file = TempDir() + "/persistent/gameData.es3";
    const std::string aside = file + ".kept";
    std::filesystem::rename(file, aside);
    std::filesystem::create_directory(file);  // no file can be renamed into place
    villager()->hp = 8;
    // The very first pass already has a change to write here, because the restored 7 is the
    // baseline and the live value is 8.
    StepSeconds(1.1f);
    // The change still counts as dirty after the failure; clearing it before the write succeeded
    // would lose the 8.
    EXPECT_EQ(savable->DirtyFieldCount(), 1);
    EXPECT_TRUE(logs().Contains("[SavableComponent] 保存时发生错误: ", Host::LogType::Error));
    EXPECT_TRUE(logs().Contains("[SavableComponent] 保存脏数据时出错: ", Host::LogType::Error));
    EXPECT_FALSE(logs().Contains("[SavableComponent] 保存了"));

    // The directory has to go first, as a file cannot be renamed onto it. This remove works only
    // while the directory is empty.
    std::filesystem::remove(file);
    std::filesystem::rename(aside, file);
    // hp is not touched again, so the 8 can only come from the change kept by the failed pass.
    StepSeconds(1.0f);
    EXPECT_EQ(savable->DirtyFieldCount(), 0);
    EXPECT_EQ(save().Load("Npc_Villager_hp", 0), 8);
}

// The unknown member stands before hp in the list, and 3.1 s give three passes, each of which
// meets it again; the message must still appear once.
TEST_F(SavableComponentTest, AMemberThatDoesNotExistIsSkippedAndLoggedOnceAndItsStoredValueKept) {
    save().Save("Npc_Villager_nothing", 3);
    Savable("Npc", {"nothing", "hp"});
    StepSeconds(3.1f);
    EXPECT_EQ(save().Load("Npc_Villager_nothing", 0), 3);
    EXPECT_EQ(logs().Count("[SavableComponent] Villager 没有可读的字段或属性 nothing"), 1);
}

// A change made less than a second before the component goes is kept; after a destroy no pass runs.
TEST_F(SavableComponentTest, DisablingOrDestroyingWritesTheChangesOfTheLastMoment) {
    // Each round uses its own object name and thus its own key, so the second cannot pass on the
    // first one's stored value.
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "disable");
        const std::string holderName = destroy ? "Destroyed" : "Disabled";
        Host::GameObject* holder = Create(holderName);
        // The component sits on the holder and the villager on an object of its own, so the
        // villager outlives the destroyed holder and can be edited afterwards.
        Savable("Tree" + holderName, {"hp"}, {}, holder);
        Villager* v = villager();
        const std::string key = holderName + "_Villager_hp";
        StepSeconds(1.1f);
        v->hp = 3;
        // One frame after the change the next timed pass is not yet due, so a stored 3 must come
        // from the disabling or destroying.
        Step(1);
        if (destroy) {
            world().Destroy(holder);
            Step(1);
        } else {
            // No step follows: the write has to be done when SetActive returns.
            holder->SetActive(false);
        }
        EXPECT_EQ(save().Load(key, 0), 3);
        if (destroy) {
            v->hp = 4;
            StepSeconds(3.0f);
            EXPECT_EQ(save().Load(key, 0), 3);
        }
    }
}

// Uses three components: one with a reference from before, one without and one on an inactive
// object.
TEST_F(SavableComponentTest, TheRegistryKeepsStoredIdsAndLoadsHiddenComponentsUnderTheirObjectsNames) {
    save().Save("SC_20250101000000_0042_Villager_hp", 11);
    save().Save("Hidden_Villager_hp", 9);
    SavableComponentManager* registry = nullptr;
    SavableComponent* stored = nullptr;
    SavableComponent* fresh = nullptr;
    SavableComponent* hidden = nullptr;
    Villager* hiddenVillager = nullptr;
    {
        Host::World::Batch batch(world());
        registry = Create("Registry")->AddComponent<SavableComponentManager>();
        stored = Savable("Stored", {"hp"});
        fresh = Savable("Fresh", {"hp"});
        hidden = Savable("Hidden", {"hp"}, {}, nullptr, false);
        hiddenVillager = villager();
        // Added inside the batch, so the reference is there when the component starts and asks for
        // its key. Otherwise it would take the name Stored and miss the 11 kept under the id.
        registry->componentReferences.push_back({"SC_20250101000000_0042", stored, "Stored", "SavableComponent", true});
    }
    EXPECT_EQ(stored->saveKey(), "SC_20250101000000_0042");
    EXPECT_EQ(stored->gameObject()->GetComponent<Villager>()->hp, 11);
    // No reference exists for this one at its start, so it falls back to its object's name.
    EXPECT_EQ(fresh->saveKey(), "Fresh");
    EXPECT_FALSE(hidden->IsInitialized());
    EXPECT_EQ(registry->RegisteredComponentCount(), 1);

    Step(1);  // the scan, one frame after the registry was created
    ASSERT_EQ(registry->RegisteredComponentCount(), 3);
    // "SC_" + the local time as yyyyMMddHHmmss + "_" + the counter in four digits.
    auto idForm = [](const std::string& id, const std::string& counter) {
        // The length is 3 + 14 + 1 + 4 = 22. The search from index 3 passes the 14 digits of the
        // time and must stop at index 17, the underscore, from which the counter is compared.
        return id.size() == 22 && id.starts_with("SC_") && id.find_first_not_of("0123456789", 3) == 17 &&
               id.substr(17) == "_" + counter;
    };
    auto refs = registry->ComponentReferences();
    // The scan appends: the stored reference keeps its place and its id, and the new ones follow.
    EXPECT_EQ(refs[0].uniqueId, "SC_20250101000000_0042");
    EXPECT_TRUE(idForm(refs[1].uniqueId, "0001")) << refs[1].uniqueId;
    EXPECT_TRUE(idForm(refs[2].uniqueId, "0002")) << refs[2].uniqueId;
    EXPECT_EQ(refs[2].gameObjectName, "Hidden");
    EXPECT_FALSE(refs[2].isActive);
    EXPECT_EQ(registry->GetComponentById(refs[1].uniqueId), fresh);
    EXPECT_EQ(registry->GetActiveComponentReferences().size(), 2u);
    // Fresh and Hidden are new, Stored is updated, and Hidden alone was loaded by force.
    EXPECT_TRUE(logs().Contains("[SavableComponentManager] 扫描完成！新增: 2, 更新: 1, 隐藏物体强制加载: 1, 总计: 3"));

    // The hidden one was loaded, under its object's name: the id this run gave it would differ at
    // the next start, and its progress would not be found again.
    EXPECT_TRUE(hidden->IsInitialized());
    EXPECT_EQ(hidden->saveKey(), "Hidden");
    EXPECT_EQ(hiddenVillager->hp, 9);
    hiddenVillager->hp = 12;
    // Called directly on a component whose object is inactive; the returned task is already
    // complete, so the value can be read at once.
    EXPECT_TRUE(hidden->ForceSaveAsync().IsCompletedSuccessfully());
    EXPECT_EQ(save().Load("Hidden_Villager_hp", 0), 12);
    // This 1 is never saved, so the forced load puts the stored 12 back over it: loading discards
    // unsaved live values.
    hiddenVillager->hp = 1;
    registry->ForceLoadHiddenComponentsData();
    EXPECT_EQ(hiddenVillager->hp, 12);
}

TEST_F(SavableComponentTest, TheRegistrysListOperations) {
    SavableComponentManager* registry = nullptr;
    {
        Host::World::Batch batch(world());
        registry = Create("Registry")->AddComponent<SavableComponentManager>();
        // Set before the registry starts, so that only the calls below fill the list and the
        // counts are exact.
        registry->autoScanOnStart = false;
    }
    SavableComponent* plain = Savable("Plain", {"hp"});
    Marked* marked = Savable<Marked>("Marked", {"hp"});
    SavableComponent* loose = Savable("Loose", {"hp"});

    // The last number that fits four digits; the next id starts again at 1.
    registry->nextUniqueId = 9999;
    const auto first = registry->AddComponentToReferences(plain);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->substr(first->size() - 5), "_9999");
    // Both ids have the same length, so the offset taken from the first also cuts the last five
    // characters of this one.
    EXPECT_EQ(registry->AddComponentToReferences(marked)->substr(first->size() - 5), "_0001");
    registry->AddComponentToReferences(plain);  // a second reference, under a new id
    EXPECT_EQ(registry->RegisteredComponentCount(), 3);
    // With two references to the same component, the search gives the earlier id.
    EXPECT_EQ(registry->GetComponentUniqueId(plain), first);
    EXPECT_EQ(registry->GetComponentUniqueId(loose), std::nullopt);
    EXPECT_FALSE(registry->AddComponentToReferences(nullptr).has_value());
    EXPECT_TRUE(logs().Contains("[SavableComponentManager] 尝试添加空组件到引用索引！", Host::LogType::Error));

    auto byType = registry->GetComponentReferencesByType<Marked>();
    ASSERT_EQ(byType.size(), 1u);
    EXPECT_EQ(byType[0].component.Get(), marked);
    // Asking for the base type also finds the Marked component: two references to plain and one to
    // marked.
    EXPECT_EQ(registry->GetComponentReferencesByType<SavableComponent>().size(), 3u);
    EXPECT_TRUE(registry->GetComponentReferencesByType<OtherMarked>().empty());
    // The result is a copy, so emptying it leaves the registry's three references in place.
    byType.clear();
    EXPECT_EQ(registry->RegisteredComponentCount(), 3);

    EXPECT_TRUE(registry->RemoveComponentFromReferences(loose));  // never registered: nothing goes
    EXPECT_FALSE(registry->RemoveComponentFromReferences(nullptr));
    // Three references become two: marked, and the second one to plain.
    EXPECT_TRUE(registry->RemoveComponentFromReferences(plain));  // the first reference's id only
    EXPECT_EQ(registry->RegisteredComponentCount(), 2);

    world().Destroy(marked->gameObject());
    Step(1);
    // Destroying an object does not take its reference out of the list; this call does, from two
    // to one.
    registry->CleanupInvalidReferences();
    EXPECT_EQ(registry->RegisteredComponentCount(), 1);
    EXPECT_TRUE(logs().Contains("[SavableComponentManager] 清理了 1 个无效引用"));
    registry->ClearAllReferences();
    EXPECT_EQ(registry->RegisteredComponentCount(), 0);
    // Clearing also starts the counter over, so later ids count from 0001.
    EXPECT_EQ(registry->nextUniqueId, 1);
}

// Focus loss, then pause: each save-all is complete when the callback returns, and the second
// writes only what changed since the first.
TEST_F(SavableComponentTest, TheHelperSavesEverythingOnFocusLossPauseAndQuit) {
    // The first call creates the helper with an object of its own, and later calls return the same
    // one.
    SavableComponentHelperManager* helper = SavableComponentHelperManager::Instance();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->gameObject()->name(), "SavableComponentHelperManager");
    EXPECT_EQ(SavableComponentHelperManager::Instance(), helper);
    // Held by Ref, which can still be asked about a component after it was destroyed; a raw
    // pointer could not.
    Host::Ref<SavableComponentHelperManager> second = Create("Second")->AddComponent<SavableComponentHelperManager>();
    Step(1);
    EXPECT_TRUE(second.WasDestroyed());

    Savable("Npc", {"hp", "_isRescue"});
    Villager* v = villager();
    StepSeconds(1.1f);
    v->hp = 2;
    v->_isRescue = true;
    // No step runs between this and the checks, so a save that finished a frame later would fail
    // them.
    engine().SetFocused(false);
    EXPECT_EQ(save().Load("Npc_Villager_hp", 0), 2);
    EXPECT_TRUE(save().Load("Npc_Villager__isRescue", false));
    EXPECT_EQ(logs().Count("[SavableComponent] 保存了 2 个变化的数据字段"), 1);
    v->hp = 3;
    engine().SetPaused(true);
    EXPECT_EQ(save().Load("Npc_Villager_hp", 0), 3);
    EXPECT_EQ(logs().Count("[SavableComponent] 保存了 1 个变化的数据字段"), 1);
    engine().SetPaused(false);
    engine().SetFocused(true);

    // Changed with focus and pause already reset and no step before the restart, so neither a
    // timed pass nor those two events can have written the 4.
    v->hp = 4;
    RestartHost();  // quits
    EXPECT_EQ(save().Load("Npc_Villager_hp", 0), 4);
}

TEST_F(SavableComponentTest, TheHelperLoadsHiddenComponentsAFrameLater) {
    save().Save("Hidden_Villager_hp", 9);
    SavableComponent* hidden = Savable("Hidden", {"hp"}, {}, nullptr, false);
    Villager* v = villager();
    // Only schedules the load: hp is still the default 10 on return and becomes the stored 9 in
    // the next frame.
    SavableComponentHelper::DelayedInitializeAll();
    EXPECT_EQ(v->hp, 10);
    Step(1);
    EXPECT_EQ(v->hp, 9);
    EXPECT_TRUE(hidden->IsInitialized());
    v->hp = 8;
    // Also covers the component on the inactive object, whose 8 is stored when the call returns.
    EXPECT_TRUE(SavableComponentHelper::SaveAllSavableComponentsAsync().IsCompletedSuccessfully());
    EXPECT_EQ(save().Load("Hidden_Villager_hp", 0), 8);
}

}  // namespace
}  // namespace SavableTest
