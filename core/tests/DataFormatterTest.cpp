#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/Runtime/IO/StreamErrors.h"
#include "core/Runtime/Utils/DataFormatter.h"
#include "core/tests/FormatterTypes.h"
#include "host/base/Vector3.h"
#include "host/storage/AtomicFile.h"
#include "resources/tests/HandleFixture.h"

namespace {

using namespace FormatterTest;
using Qor::DataFormatter;
using Qor::SerializationException;

SuperHero Sample() {
    SuperHero h;
    h.name = "Aria \xE5\x8B\x87\xE8\x80\x85";
    h.level = -9000000000;
    h.alive = true;
    h.position = {1.5f, -2.25f, 0.1f};
    h.stats = {120, 3.75f, {"fast", ""}};
    h.history = {{1, 0.5f, {}}, {2, 1e-7f, {"a", "b"}}};
    h.grid = {{1, 2}, {}, {3}};
    h.power = 42;
    return h;
}

void ExpectSameHero(const Hero& a, const Hero& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.alive, b.alive);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.stats, b.stats);
    EXPECT_EQ(a.history, b.history);
    EXPECT_EQ(a.grid, b.grid);
}

// Bytes of the file format, for damaged files.
struct Bytes {
    std::string s;
    Bytes& U8(int v) { return s.push_back(static_cast<char>(v)), *this; }
    Bytes& U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
        return *this;
    }
    Bytes& Text(const std::string& t) { return U32(static_cast<std::uint32_t>(t.size())), s += t, *this; }
    Bytes& Header(const std::string& type) { return s += "QORB", U8(1), Text(type); }
};
enum : int { Null, False, True, Int, UInt, Double, String, Array, Object };

class DataFormatterTest : public Qor::ResourceManagement::Testing::HandleFixture {
protected:
    std::string AssetFile(const std::string& name) const { return ContentDir() + "/Resources/data/" + name + ".bytes"; }
    // The written files packed into the bundle "data", each asked by "data/<name>".
    void PackData(const std::vector<std::string>& names) {
        PackBundles("bundle data\nResources/data\n");
        std::map<std::string, std::string> paths, addresses;
        for (const std::string& name : names) {
            paths["Resources/data/" + name + ".bytes"] = "data";
            addresses["data/" + name] = "Resources/data/" + name + ".bytes";
        }
        UseManifest({{"data"}}, paths, Addresses(addresses));
    }
};

TEST_F(DataFormatterTest, AnObjectGraphReadsBackEqualFromThePackagedAsset) {
    SuperHero hero = Sample();
    DataFormatter::Serialize(&hero, AssetFile("hero"));
    PackData({"hero"});

    auto back = DataFormatter::Deserialize<SuperHero>("data/hero");
    ASSERT_TRUE(back);
    ExpectSameHero(*back, hero);
    EXPECT_EQ(back->power, 42);

    // Read through its base, the object keeps its own type.
    auto asBase = DataFormatter::Deserialize<Hero>("data/hero");
    ASSERT_TRUE(asBase);
    auto* super = dynamic_cast<SuperHero*>(asBase.get());
    ASSERT_NE(super, nullptr);
    EXPECT_EQ(super->power, 42);

    // A file holding another type reads as none.
    EXPECT_EQ(DataFormatter::Deserialize<Villain>("data/hero"), nullptr);
}

TEST_F(DataFormatterTest, NothingIsWrittenWithoutAnObjectOrAPath) {
    Hero hero;
    DataFormatter::Serialize(&hero, "");
    DataFormatter::Serialize<Hero>(nullptr, AssetFile("none"));
    EXPECT_FALSE(std::filesystem::exists(AssetFile("none")));
}

TEST_F(DataFormatterTest, ATypeNotRegisteredAsSerializableIsRefusedAndTheOldFileKept) {
    ASSERT_TRUE(Host::WriteFileAtomically(AssetFile("old"), "kept"));
    Secret secret;
    EXPECT_THROW(DataFormatter::Serialize(&secret, AssetFile("old")), SerializationException);
    EXPECT_EQ(Host::ReadWholeFile(AssetFile("old")), "kept");
}

TEST_F(DataFormatterTest, AMissingAssetFailsAfterTheLoadersError) {
    EXPECT_THROW(DataFormatter::Deserialize<Hero>("data/missing"), Qor::ArgumentNullException);
    EXPECT_EQ(logs().Count("[ResourceMgr] Failed to load text asset: data/missing.", Host::LogType::Error), 1);
}

TEST_F(DataFormatterTest, DamagedOrForeignDataIsACleanError) {
    SuperHero hero = Sample();
    const std::string good = DataFormatter::ToBytes({Host::TypeRegistry::Of<SuperHero>(), &hero});
    // Every cut of a good file is damage, never a crash or a half-read object.
    for (std::size_t n = 0; n < good.size(); ++n)
        ASSERT_THROW(DataFormatter::FromBytes<Hero>(good.substr(0, n)), SerializationException) << n;

    std::string deep = Bytes().Header("QorTest.Hero").U8(Object).U32(1).Text("grid").s;
    for (int i = 0; i < 40; ++i) deep += Bytes().U8(Array).U32(1).s;
    deep += Bytes().U8(Null).s;

    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"another format", "PK\x03\x04 not ours"},
        {"unknown version", Bytes().s + "QORB" + Bytes().U8(9).Text("QorTest.Hero").U8(Object).U32(0).s},
        {"unregistered type", Bytes().Header("QorTest.Nobody").U8(Object).U32(0).s},
        {"registered but not serializable", Bytes().Header("QorTest.Secret").U8(Object).U32(0).s},
        {"short name only", Bytes().Header("Hero").U8(Object).U32(0).s},
        {"huge type name", Bytes().U8(0).s.substr(1) + "QORB" + Bytes().U8(1).U32(0xFFFFFFFF).s},
        {"huge field count", Bytes().Header("QorTest.Hero").U8(Object).U32(0xFFFFFFFF).s},
        {"huge text", Bytes().Header("QorTest.Hero").U8(Object).U32(1).Text("name").U8(String).U32(1u << 30).s},
        {"nested too deep", deep},
        {"unknown tag", Bytes().Header("QorTest.Hero").U8(Object).U32(1).Text("name").U8(77).s},
        {"unknown field", Bytes().Header("QorTest.Hero").U8(Object).U32(1).Text("ghost").U8(Null).s},
        {"wrong value kind", Bytes().Header("QorTest.Hero").U8(Object).U32(1).Text("level").U8(String).Text("x").s},
        {"not fields", Bytes().Header("QorTest.Hero").U8(Array).U32(0).s},
        {"bytes after the object", good + "x"},
    };
    for (const auto& c : cases) EXPECT_THROW(DataFormatter::FromBytes<Hero>(c.bytes), SerializationException) << c.what;

    // An empty object of an allowed type reads as its defaults.
    auto empty = DataFormatter::FromBytes<Villain>(Bytes().Header("QorTest.Villain").U8(Object).U32(0).s);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->evil, 0);
}

}  // namespace
