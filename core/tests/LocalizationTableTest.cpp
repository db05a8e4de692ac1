// Localization table files over hand-made bytes: the key hash, the signed index, hash collisions,
// patch parts and damaged files; and the two separated-value readers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Runtime/Localization/BinaryLocalizationTable.h"
#include "core/Runtime/Localization/XSVStreamReader.h"
#include "core/tests/support/TableWriters.h"
#include "host/testing/LogCapture.h"

namespace {

using namespace Qor::Localization;
using Qor::Testing::LocalizationFileWriter;
using Qor::Testing::StreamOver;

// The writer is given the table's own hash function, so the hashes stored in the bytes are the
// ones a lookup computes.
std::unique_ptr<BinaryLocalizationTable> TableOf(const LocalizationFileWriter& writer) {
    return BinaryLocalizationTable::Load(StreamOver(writer.Bytes(&BinaryLocalizationTable::CalculateHash)));
}

std::string Lookup(ILocalizationTable& table, std::string_view key) {
    std::string value;
    return table.TryGetValue(key, value) ? value : "<none>";
}

TEST(LocalizationTableTest, KeysHashOverUtf16UnitsAndTheIndexIsSigned) {
    EXPECT_EQ(BinaryLocalizationTable::CalculateHash(""), 3);
    EXPECT_EQ(BinaryLocalizationTable::CalculateHash("abc"), 721197021);
    EXPECT_EQ(BinaryLocalizationTable::CalculateHash("LC_K562789"), -486856117);
    // Same negative hash as the key above: the collision test below is built on this pair.
    EXPECT_EQ(BinaryLocalizationTable::CalculateHash("LC_K779192"), -486856117);

    // The keys mix signs: "abc" hashes to 721197021 and "LC_K562789" to -486856117. Signed order
    // puts the second first, while an unsigned comparison would put it last, so the index and its
    // search must agree on the sign.
    LocalizationFileWriter writer;
    // Keys with negative and non-negative hashes, and a stored empty text.
    for (const char* key : {"abc", "LC_K562789", "LC_MENU_a", "LC_MENU_b", "LC_x"}) writer.Add(key, std::string("t_") + key);
    writer.Add("LC_empty", "");
    auto table = TableOf(writer);
    ASSERT_NE(table, nullptr);
    for (const char* key : {"abc", "LC_K562789", "LC_MENU_a", "LC_MENU_b", "LC_x"})
        EXPECT_EQ(Lookup(*table, key), std::string("t_") + key);
    EXPECT_EQ(Lookup(*table, "LC_empty"), "") << "a stored empty text is a hit";
    EXPECT_EQ(Lookup(*table, "LC_missing"), "<none>");
    EXPECT_EQ(Lookup(*table, ""), "<none>");
    // Five "t_" texts and the empty one; the lookups that missed added nothing.
    EXPECT_EQ(table->GetAllLocaleKeys().size(), 6u);

    // N = 0 loads and misses.
    auto empty = TableOf(LocalizationFileWriter());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(Lookup(*empty, "abc"), "<none>");
}

TEST(LocalizationTableTest, CollidingKeysAreToldApartByTheirStoredKeys) {
    LocalizationFileWriter pair;
    pair.Add("LC_K562789", "first");
    pair.Add("LC_K779192", "second");
    auto table = TableOf(pair);
    EXPECT_EQ(Lookup(*table, "LC_K562789"), "first");
    EXPECT_EQ(Lookup(*table, "LC_K779192"), "second");
    EXPECT_EQ(BinaryLocalizationTable::CalculateHash("LC_H13263977"), -486856117);
    // Two records share this hash, so the stored keys are compared, and neither is this one.
    EXPECT_EQ(Lookup(*table, "LC_H13263977"), "<none>") << "a third key of that hash";

    LocalizationFileWriter single;
    single.Add("LC_K562789", "only");
    auto lone = TableOf(single);
    // With one record under the hash, its text is returned without comparing keys, so even a key
    // that was never stored gets an answer when its hash collides.
    EXPECT_EQ(Lookup(*lone, "LC_K779192"), "only") << "a single candidate's key is not read";
    // The switch is static and so shared by every table. It must go back to false before the test
    // ends, or later lookups would run in the other mode; the check between is an EXPECT so that a
    // failure still reaches the reset.
    BinaryLocalizationTable::preciseSearch = true;
    std::string value;
    EXPECT_FALSE(lone->TryReadKey("LC_K779192", value));
    BinaryLocalizationTable::preciseSearch = false;
}

TEST(LocalizationTableTest, PartsAreSearchedFirstInTheOrderTheirNamesCame) {
    LocalizationFileWriter own, a, b, c;
    own.Add("LC_k", "own");
    own.Add("LC_own", "own only");
    a.Add("LC_k", "a");
    b.Add("LC_k", "b");
    b.Add("LC_b", "b only");
    c.Add("LC_b", "c");
    // "LC_k" is in the table itself and in both parts, so its answer shows which is asked first;
    // the table's own texts come last.
    auto table = TableOf(own);
    table->AddLocalization("a", TableOf(a));
    table->AddLocalization("b", TableOf(b));
    EXPECT_EQ(Lookup(*table, "LC_k"), "a");
    EXPECT_EQ(Lookup(*table, "LC_b"), "b only");
    EXPECT_EQ(Lookup(*table, "LC_own"), "own only");
    // Replacing "a" keeps its place in the order.
    table->AddLocalization("a", TableOf(c));
    EXPECT_EQ(Lookup(*table, "LC_k"), "b");
    // Both parts now hold "LC_b". Had the replacement moved "a" behind "b", this would still read
    // "b only".
    EXPECT_EQ(Lookup(*table, "LC_b"), "c");
}

TEST(LocalizationTableTest, DamagedFilesFailTheLoadOrTheLookupNeverReadingPastTheEnd) {
    Host::Testing::LogCapture logs;
    EXPECT_EQ(BinaryLocalizationTable::Load(nullptr), nullptr);
    const std::vector<std::vector<std::uint8_t>> refused = {
        {}, {1, 0}, {0xFF, 0xFF, 0xFF, 0xFF}, {2, 0, 0, 0, 1, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0x0F, 0, 0, 0, 0}};
    for (const auto& bytes : refused) EXPECT_EQ(BinaryLocalizationTable::Load(StreamOver(bytes)), nullptr);
    EXPECT_EQ(logs.Lines().size(), refused.size()) << "one line per refused load, none for the null stream";

    LocalizationFileWriter writer;
    writer.Add("abc", "text");
    auto bytes = writer.Bytes(&BinaryLocalizationTable::CalculateHash);
    bytes.resize(bytes.size() - 3);  // the key string is cut short
    auto cut = BinaryLocalizationTable::Load(StreamOver(bytes));
    ASSERT_NE(cut, nullptr);
    // Loading does not read the key strings, so this damage shows only when the keys are listed.
    EXPECT_THROW(cut->GetAllLocaleKeys(), LocalizationReadError);
    bytes.resize(12);  // the record itself is gone: its offset lies past the end
    auto gone = BinaryLocalizationTable::Load(StreamOver(bytes));
    std::string value;
    // Damage is thrown, not returned as false, so a caller can tell it from a missing key.
    EXPECT_THROW(gone->TryGetValue("abc", value), LocalizationReadError);
}

std::unique_ptr<Qor::Misc::TextAssetExStream> TextStream(std::string_view text) {
    return StreamOver(std::vector<std::uint8_t>(text.begin(), text.end()));
}

TEST(LocalizationTableTest, SeparatedValueReadersSplitFieldsAndLines) {
    XSVStreamReader stream(TextStream("a;b\r\nc"), U';');
    EXPECT_EQ(stream.ReadString(), "a");
    EXPECT_EQ(stream.ReadString(), "b");
    // Reading runs on over the line break: "c" comes from the second line without a call to
    // NextLine.
    EXPECT_EQ(stream.ReadString(), "c");
    EXPECT_TRUE(stream.EndOfStream());
    stream.Rewind();
    EXPECT_TRUE(stream.NextLine()) << "skips the first line";
    EXPECT_EQ(stream.ReadString(), "c");
    EXPECT_FALSE(stream.NextLine());

    // The UTF-8 byte order mark is dropped and does not become part of the first field.
    XSVStreamReader bom(TextStream("\xEF\xBB\xBFx;y"), U';');
    EXPECT_EQ(bom.ReadString(), "x");

    XSVTextReader text;
    text.Set("a,b", U',');
    EXPECT_EQ(text.ReadString(), "a");
    EXPECT_EQ(text.ReadString(), "b");
    EXPECT_FALSE(text.NextLine());

    // The second line starts with the separator, so it has an empty field before "y".
    text.Set("x\r\n,y", U',');
    EXPECT_EQ(text.ReadString(), "x");
    EXPECT_TRUE(text.NextLine());
    EXPECT_EQ(text.ReadString(), "");
    EXPECT_EQ(text.ReadString(), "y");
    EXPECT_FALSE(text.NextLine());

    // The text holds both "\n" and "\r\n". The latter is taken as the line break, so the lone "\n"
    // stays inside the first field.
    text.Set("a\nb\r\nc", U',');
    EXPECT_EQ(text.ReadString(), "a\nb") << "one line-break kind for the whole text";

    // Set also drops what was left of the previous text: the unread "c" does not show up here. An
    // empty text still yields one empty field.
    text.Set("", U',');
    EXPECT_EQ(text.ReadString(), "");
    EXPECT_FALSE(text.NextLine());
}

}  // namespace
