/*
 * Checks the binary form of a bundle manifest, its zip wrapping, and the group splitting and text
 * table that go with it. Manifests built by hand go through EncodeContent; the tests then read the
 * bytes directly or zip them and hand them to Deserialize. The content is one int32, a table of
 * numbered texts and five counted sections, which refer to those texts by id. Several tests write
 * or patch bytes at fixed places, so a change of format must be carried into their offsets too.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>

#include "common/Runtime/IO/BinaryData.h"
#include "host/testing/TempFolder.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Utility/ZipEntry.h"

namespace {

using namespace Qor::ResourceManagement;
using Bytes = std::vector<std::uint8_t>;

std::shared_ptr<BundleData> Bundle(const std::string& name, const std::string& groups,
                                   std::vector<std::string> deps, const std::string& hash = std::string(32, 'a')) {
    auto d = std::make_shared<BundleData>();
    d->bundleName = name;
    d->bundleHash = hash;
    d->groups = groups;
    d->bundleDependencies = std::move(deps);
    d->bundleSize = 1234;
    d->bundleCrc = 0xCAFEBABE;
    d->bundleInPack = true;
    return d;
}

// b1 depends on b2, which has no record here; tests that need both bundles add it themselves.
BundleDatas Sample() {
    BundleDatas d;
    d.Datas.Add("b1", Bundle("b1", "g", {"b2"}));
    d.Names.Add("p", BundleName{"b1"});
    return d;
}

// A zip archive of the given entries, in order.
Bytes Zip(const std::vector<std::pair<std::string, Bytes>>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    // Starts as an empty memory buffer that grows while the archive is written, so no file is
    // involved.
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* za = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    // zip_close drops the archive's reference to the source. This extra one keeps the buffer alive
    // for reading and is given back by zip_source_free.
    zip_source_keep(target);
    // The last argument of zip_source_buffer is 0, so libzip neither copies nor frees the bytes.
    // It reads them in zip_close, and entries must live until then.
    for (const auto& [name, bytes] : entries)
        zip_file_add(za, name.c_str(), zip_source_buffer(za, bytes.data(), bytes.size(), 0), 0);
    zip_close(za);
    zip_stat_t st;
    zip_source_stat(target, &st);
    Bytes out(st.size);
    zip_source_open(target);
    zip_source_read(target, out.data(), out.size());
    zip_source_close(target);
    zip_source_free(target);
    return out;
}

TEST(BundleDatasTest, TheEmptyManifestIsThirtyThreeBytes) {
    const Bytes content = BundleDatas::EncodeContent(BundleDatas());
    // The leading int32, the text count 1, then id 0 with a one-byte length of 0 make 4 + 4 + 4 +
    // 1 = 13 bytes. The five empty sections add 5 * 4 = 20 zero bytes, giving 33.
    Bytes expected = {7, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    expected.resize(33, 0);
    EXPECT_EQ(content, expected);
}

TEST(BundleDatasTest, TextsAreNumberedInOrderOfFirstUse) {
    BundleDatas d = Sample();
    d.Datas.Add("b2", Bundle("b2", "", {}));
    // The empty text takes id 0. Writing b1 then meets its name (1), its group (2) and its
    // dependency b2 (3), so b2 has its id before its own record comes; p follows from the names
    // section as 4.
    const Bytes content = BundleDatas::EncodeContent(d);
    Qor::BinaryReader r(content);
    EXPECT_EQ(r.ReadInt32(), 7);
    ASSERT_EQ(r.ReadInt32(), 5) << "b2 is stored once although named twice";
    const char* texts[] = {"", "b1", "g", "b2", "p"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.ReadInt32(), i);
        EXPECT_EQ(r.ReadString(), texts[i]);
    }
    EXPECT_EQ(r.ReadInt32(), 2);  // bundles
    EXPECT_EQ(r.ReadInt32(), 1);  // b1
    // The hash stands in the record as a string, not as an id, which is why it is missing from the
    // five texts above.
    EXPECT_EQ(r.ReadString(), std::string(32, 'a'));
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_FALSE(r.ReadBoolean());
    EXPECT_EQ(r.ReadInt32(), 2);  // g
    EXPECT_EQ(r.ReadInt32(), 1);
    EXPECT_EQ(r.ReadInt32(), 3);  // b2
    EXPECT_EQ(r.ReadInt64(), 1234);
    EXPECT_EQ(r.ReadUInt32(), 0xCAFEBABEu);
}

TEST(BundleDatasTest, WriteReadWriteIsByteIdenticalAndKeepsEveryField) {
    BundleDatas d = Sample();
    d.Datas.Add("b2", Bundle("b2", "", {}));
    d.Sprites.Add("s.png", SpriteInfo{"", "s"});
    d.Atlases.Add("atlas", "Assets/atlas.spriteatlas");
    d.AddAddress("hd", "hero", "Assets/hero.prefab");
    d.AddAddress("hd", "ui", "Assets/ui.prefab");
    d.Version = 9;

    Host::Testing::TempFolder temp("brask-manifest");
    const std::string path = temp.path() + "/m";
    BundleDatas::Serialize(path, d);
    const auto back = BundleDatas::Deserialize(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Version, 9);
    const auto& b1 = **back->Datas.Find("b1");
    EXPECT_EQ(b1.groups, "g");
    EXPECT_EQ(b1.bundleDependencies, std::vector<std::string>{"b2"});
    EXPECT_EQ(b1.bundleSize, 1234);
    EXPECT_TRUE(b1.bundleInPack);
    EXPECT_FALSE(b1.bundleAssets.has_value());
    EXPECT_EQ((*back->Datas.Find("b2"))->groups, "");
    EXPECT_EQ(back->Sprites.Find("s.png")->atlasPath, "");
    EXPECT_EQ(*back->Address.Get("hd", "ui"), "Assets/ui.prefab");
    // Compared before the asset lists are collected, so both sides hold just what was stored.
    EXPECT_EQ(BundleDatas::EncodeContent(*back), BundleDatas::EncodeContent(d));

    // The lists are not part of the stored form; they are rebuilt from the names section. A bundle
    // without assets gets an empty list, no longer an unset one.
    back->CollectAllBundleAssets();
    EXPECT_EQ(*(*back->Datas.Find("b1"))->bundleAssets, std::vector<std::string>{"p"});
    EXPECT_TRUE((*back->Datas.Find("b2"))->bundleAssets->empty());
}

TEST(BundleDatasTest, TheFirstEntryIsReadWhateverItsName) {
    const Bytes content = BundleDatas::EncodeContent(Sample());
    // The second archive carries the expected name on a two-byte entry that could not be decoded,
    // so success shows that position decides.
    for (const auto& archive : {Zip({{"other", content}}), Zip({{"first", content}, {"BundleDatas", Bytes{1, 2}}})}) {
        const auto d = BundleDatas::Deserialize(archive);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Names.Find("p")->bundleName, "b1");
    }
    EXPECT_EQ(BundleDatas::Deserialize(Zip({})), nullptr);
}

TEST(BundleDatasTest, IdsOutOfOrderReadAndAMissingIdGivesNull) {
    Qor::BinaryWriter w;
    w.Write(std::int32_t{7});
    w.Write(std::int32_t{3});
    w.Write(std::int32_t{2});
    w.Write(std::string_view("p"));
    w.Write(std::int32_t{1});
    w.Write(std::string_view("b1"));
    w.Write(std::int32_t{0});
    w.Write(std::string_view(""));
    w.Write(std::int32_t{0});  // bundles
    w.Write(std::int32_t{1});  // names
    w.Write(std::int32_t{2});
    w.Write(std::int32_t{1});
    // A copy up to and including the name entry p -> b1. Its last four bytes are the id of b1,
    // which the second half of the test replaces.
    const Bytes head = w.Bytes();
    w.Write(std::int32_t{0});
    w.Write(std::int32_t{0});
    w.Write(std::int32_t{0});
    const auto d = BundleDatas::Deserialize(ZipSingleEntry("BundleDatas", w.Bytes()));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Names.Find("p")->bundleName, "b1");

    Qor::BinaryWriter missing;
    missing.WriteBytes(std::span(head).first(head.size() - 4));
    // Id 9 is not among the texts 0, 1 and 2. The rest of the content stays well formed, so this
    // id alone causes the null.
    missing.Write(std::int32_t{9});
    for (int i = 0; i < 3; ++i) missing.Write(std::int32_t{0});
    EXPECT_EQ(BundleDatas::Deserialize(ZipSingleEntry("BundleDatas", missing.Bytes())), nullptr);
}

TEST(BundleDatasTest, DamagedAndHostileContentGivesNull) {
    const Bytes good = BundleDatas::EncodeContent(Sample());
    auto patched = [&](std::size_t at, std::int32_t value) {
        Bytes b = good;
        // Writes the value lowest byte first, as the format stores it. The cast to unsigned keeps
        // the shifts free of sign bits for -1.
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
        return b;
    };
    // Offset 4 is the text count. Cutting 3 bytes leaves one byte of the last int32 count, and 10
    // bytes end in the middle of the first text's id (bytes 8 to 11).
    const std::vector<Bytes> bad = {
        patched(4, -1),                      // negative text count
        patched(4, 0x7FFFFFFF),              // a count far beyond the bytes left
        Bytes(good.begin(), good.end() - 3),  // cut inside the last section
        Bytes(good.begin(), good.begin() + 10),
    };
    for (const auto& content : bad) EXPECT_EQ(BundleDatas::Deserialize(ZipSingleEntry("BundleDatas", content)), nullptr);

    // An id 0 with text.
    Qor::BinaryWriter w;
    w.Write(std::int32_t{7});
    w.Write(std::int32_t{1});
    w.Write(std::int32_t{0});
    w.Write(std::string_view("x"));
    EXPECT_EQ(BundleDatas::Deserialize(ZipSingleEntry("BundleDatas", w.Bytes())), nullptr);

    const Bytes notZip = {'P', 'K', 3, 4, 0, 0};
    EXPECT_EQ(BundleDatas::Deserialize(notZip), nullptr);
    // The entry itself is valid; only the limit of 10 bytes makes it fail.
    EXPECT_EQ(BundleDatas::Deserialize(ZipSingleEntry("BundleDatas", good), 10), nullptr) << "over the entry cap";
}

TEST(BundleDatasTest, NegativeAddressCountsReadAsNone) {
    Bytes content = BundleDatas::EncodeContent(BundleDatas());
    // The address count is the last int32 of the 33 bytes, at 29 to 32. Four 0xFF bytes make it
    // -1, which is read as no addresses, whereas a negative text count rejects the whole manifest.
    for (int i = 0; i < 4; ++i) content[29 + i] = 0xFF;
    const auto d = BundleDatas::Deserialize(ZipSingleEntry("BundleDatas", content));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->Address.empty());
}

TEST(BundleDatasTest, GroupsSplitAtEverySemicolonAndAreCached) {
    EXPECT_TRUE(BundleData::GetGroups("").empty());
    EXPECT_EQ(BundleData::GetGroups("a"), std::vector<std::string>{"a"});
    // A trailing or doubled semicolon yields an empty group, but an empty text yields no groups at
    // all.
    EXPECT_EQ(BundleData::GetGroups("a;b;"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(BundleData::GetGroups("a;;b"), (std::vector<std::string>{"a", "", "b"}));
    // Equal addresses show that the cache goes by the text's value, not by the string object
    // passed in.
    EXPECT_EQ(&BundleData::GetGroups("a;b;"), &BundleData::GetGroups(std::string("a;b;")));
}

TEST(BundleDatasTest, HashTableKeepsOneEntryPerTextAndRefusesConflicts) {
    HashTable t(true, false);
    t.Add("x");
    t.Add("x");
    // The table holds one entry before anything is added, so x gets id 1 and the count is 2; the
    // repeated add changes nothing.
    EXPECT_EQ(t.Count(), 2);
    EXPECT_EQ(t["x"], 1);
    EXPECT_EQ(t[1], "x");
    try {
        t.Add(1, "y");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "HashTable add failed: y, hash conflict with 'x'");
    }
    EXPECT_THROW(t[7], std::out_of_range);
    EXPECT_THROW(t["nope"], std::out_of_range);
    EXPECT_THROW(HashTable(-1, true, false), std::invalid_argument);

    HashTable hashed(false, true);
    hashed.Add("AB");
    std::int32_t id = 0;
    ASSERT_TRUE(hashed.Get(std::string("AB"), &id));
    std::string text;
    EXPECT_TRUE(hashed.Get(id, &text));
    EXPECT_EQ(text, "AB");
    // Both texts lead to the same id but differ, so the add is a conflict and not a harmless
    // repeat.
    EXPECT_THROW(hashed.Add("ab"), std::runtime_error) << "folded case hashes alike";
}

}  // namespace
