// Configuration tables through their row types over packed table files: decoding on demand, the
// default row, full reads, places in the index, switching files, and the recycler on the stepped
// clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Runtime/Config/CfgBase.h"
#include "core/Runtime/Config/CfgRecycle.h"
#include "core/tests/support/TableFixture.h"
#include "core/tests/support/TableWriters.h"
#include "host/testing/LogCapture.h"

namespace {

using namespace Qor::Cfg;
using Qor::Testing::CfgBytes;
using Qor::Testing::CfgFileWriter;

int g_decoded = 0;

class Weapon : public CfgBase<Weapon, std::int32_t> {
public:
    std::int32_t id = 0;
    CfgString name;
    std::int32_t DoRead(CfgReader& reader) override {
        ++g_decoded;
        id = reader.DoReadInt();
        name = reader.DoReadString();
        return id;
    }
    std::int32_t GetId() const override { return id; }
    static void RegisterCfg() {
        SetFileAssetPath("Bundles/tables/Cfg/weapon.bytes");
        UseInt32RowFunctions();
    }
};

// A row type whose registration forgot its file.
class Unset : public CfgBase<Unset, std::int32_t> {
public:
    std::int32_t DoRead(CfgReader&) override { return 0; }
    std::int32_t GetId() const override { return 0; }
    static void RegisterCfg() { UseInt32RowFunctions(); }
};

std::vector<std::uint8_t> TableOf(std::initializer_list<std::pair<std::int32_t, const char*>> rows) {
    CfgFileWriter writer;
    for (const auto& [id, name] : rows) {
        std::vector<std::uint8_t>& row = writer.Row(id);
        CfgBytes::Int(row, id);
        CfgBytes::Int(row, writer.String(std::string(name)));
    }
    return writer.Bytes();
}

class CfgTablesTest : public Qor::Testing::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        g_decoded = 0;
        Publish({{"Bundles/tables/Cfg/weapon.bytes", TableOf({{1, "A"}, {2, "B"}, {5, "C"}})},
                 {"Bundles/tables/Cfg/weapon_event.bytes", TableOf({{2, "event B"}, {9, "event only"}})},
                 {"Bundles/tables/Cfg/empty.bytes", TableOf({})}});
    }
    Host::Testing::LogCapture logs;
};

TEST_F(CfgTablesTest, RowsDecodeOnceOnDemandAndDefaultRowsAreNotKept) {
    const auto b = Weapon::I(2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(*b->name, "B");
    EXPECT_EQ(Weapon::I(2), b) << "the same object";
    EXPECT_EQ(g_decoded, 1);
    EXPECT_EQ(Weapon::I(3), nullptr);
    EXPECT_EQ(Weapon::Count(), 3);

    int asked = 0;
    Weapon::SetDefaultCfgCallback([&asked](Weapon::Table* table, const std::int32_t& key) {
        ++asked;
        EXPECT_NE(table, nullptr);
        auto row = std::make_shared<Weapon>();
        row->id = key;
        return row;
    });
    EXPECT_EQ(Weapon::I(7)->id, 7);
    EXPECT_NE(Weapon::I(7), nullptr);
    EXPECT_EQ(asked, 2) << "a default row is not kept";
    EXPECT_FALSE(Weapon::RawDict()->ContainsKey(7));
    Weapon::SetDefaultCfgCallback({});
    Weapon::Clear();
}

TEST_F(CfgTablesTest, AFullReadClosesTheStreamAndPlacesFollowTheIndex) {
    EXPECT_NE(Weapon::I(2), nullptr);
    EXPECT_TRUE(Weapon::HasOpenStream());
    std::int32_t index = -2;
    const auto a = Weapon::FindInValues([](const Weapon& w) { return w.id == 1; }, index);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(index, 1) << "B was looked up first";
    EXPECT_FALSE(Weapon::HasOpenStream());
    const int decoded = g_decoded;
    EXPECT_EQ(Weapon::I(4), nullptr);
    EXPECT_EQ(g_decoded, decoded) << "an absent key reads nothing";
    EXPECT_EQ(Weapon::Count(), 3);
    EXPECT_EQ(Weapon::RawList()->size(), 3u);
    EXPECT_EQ(Weapon::FindAll([](const Weapon& w) { return w.id > 1; })->size(), 2u);

    Weapon::Clear();
    EXPECT_EQ(Weapon::First()->id, 1);
    EXPECT_EQ(Weapon::Last()->id, 5);
    EXPECT_EQ(Weapon::GetAtIndex(-1), nullptr);
    EXPECT_EQ(Weapon::GetAtIndex(Weapon::Count()), nullptr);

    Weapon::DoResetAssetName("empty", true);
    EXPECT_EQ(Weapon::Count(), 0);
    EXPECT_EQ(Weapon::First(), nullptr);
    EXPECT_EQ(Weapon::Last(), nullptr);
    Weapon::DoResetAssetName("weapon", true);
    Weapon::Clear();
}

TEST_F(CfgTablesTest, SearchingOtherFilesSwitchesBackToItsOwn) {
    EXPECT_EQ(Weapon::GetCfgInAllAsset(9, {}), nullptr);
    EXPECT_EQ(*Weapon::GetCfgInAllAsset(2, {"weapon_event", "weapon"})->name, "event B");
    EXPECT_EQ(*Weapon::GetCfgInAllAsset(5, {"weapon_event", "weapon"})->name, "C");
    EXPECT_EQ(Weapon::FileAssetPath(), "Bundles/tables/Cfg/weapon.bytes");
    EXPECT_EQ(*Weapon::I(2)->name, "B");
    const auto other = Weapon::GetDictInAsset("weapon_event");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Count(), 2u);
    EXPECT_EQ(*Weapon::I(2)->name, "B");
    Weapon::Clear();
}

TEST_F(CfgTablesTest, TheRecyclerLetsUnusedTablesGoAndTheirStreamsClose) {
    CfgRecycle::Init();
    const auto tick = [this] { StepSeconds(CfgRecycle::GC_CYCLE); };
    Weapon::I(1);
    for (int i = 0; i < 4; ++i) {
        tick();
        Weapon::I(2);  // used between every two ticks
    }
    EXPECT_EQ(CfgRecycle::Count(), 1u);
    EXPECT_TRUE(Weapon::HasOpenStream());
    tick();
    tick();
    EXPECT_EQ(CfgRecycle::Count(), 0u) << "left alone for 20 s";
    EXPECT_FALSE(Weapon::HasOpenStream()) << "the list held the last reference";

    // Not released while AutoRelease is off; released two ticks after its last use once it is back on.
    Weapon::SetAutoRelease(false);
    Weapon::I(1);
    for (int i = 0; i < 3; ++i) tick();
    EXPECT_EQ(CfgRecycle::Count(), 1u);
    Weapon::SetAutoRelease(true);
    tick();
    EXPECT_EQ(CfgRecycle::Count(), 1u);
    tick();
    EXPECT_EQ(CfgRecycle::Count(), 0u);

    CfgRecycle::DeInit();
    Weapon::Clear();
}

TEST_F(CfgTablesTest, RegistrationMistakesAndASecondEntryOfOneNameAreLogged) {
    EXPECT_EQ(Unset::I(1), nullptr);
    EXPECT_EQ(Unset::Count(), 0);
    EXPECT_EQ(logs.Count("Unset has not set file asset path or register field method"), 2);

    struct Named : ICfgStatus {
        CfgTableStatus Status() const override { return CfgTableStatus::InUse; }
        void SetStatus(CfgTableStatus) override {}
        const std::string& TableName() const override { return name; }
        std::string name = "Same";
    };
    CfgRecycle::AddCfg(std::make_shared<Named>(), {});
    const auto second = std::make_shared<Named>();
    CfgRecycle::AddCfg(second, {});
    EXPECT_EQ(logs.Count("Same Not Remove"), 1);
    EXPECT_EQ(CfgRecycle::Count(), 1u);
    EXPECT_TRUE(CfgRecycle::Contains(second.get()));
    CfgRecycle::DeInit();
}

}  // namespace
