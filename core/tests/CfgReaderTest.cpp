// The binary table reader over hand-made files: the format's worked example, its varints and
// strings, rows stored in any order, and damaged files, which are errors and never read garbage.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/Runtime/Config/CfgReader.h"
#include "core/tests/support/TableWriters.h"
#include "host/testing/LogCapture.h"

namespace {

using namespace Qor::Cfg;
using Qor::Testing::CfgBytes;
using Qor::Testing::CfgFileWriter;
using Qor::Testing::StreamOver;

struct Item {
    std::int32_t id = 0;
    CfgString name;
    float rate = 0;
    std::int32_t DoRead(CfgReader& reader) {
        id = reader.DoReadInt();
        name = reader.DoReadString();
        rate = reader.DoReadFloat();
        return id;
    }
};

// A row of one Int64 field.
struct Wide {
    std::int64_t value = 0;
    std::int64_t DoRead(CfgReader& reader) { return value = reader.DoReadLong(); }
};

// A row whose fields are string-table indexes.
struct Names {
    std::vector<CfgString> names;
    std::int32_t DoRead(CfgReader& reader) {
        for (int i = 0; i < 4; ++i) names.push_back(reader.DoReadString());
        return 0;
    }
};

const std::vector<std::uint8_t> kExample = {0x86, 0x86, 0x8A, 0x8A, 0x53, 0x77, 0x6F, 0x72, 0x64, 0x82,
                                            0x58, 0x84, 0x80, 0x58, 0x84, 0x84, 0x00, 0x00, 0x20, 0x40};

// A table with no strings and one row (id 0) holding `row`.
std::vector<std::uint8_t> OneRow(const std::vector<std::uint8_t>& row) {
    std::vector<std::uint8_t> bytes = {0x86, 0x84, 0x80, 0x82, 0x80, 0x80};
    bytes.insert(bytes.end(), row.begin(), row.end());
    return bytes;
}

TEST(CfgReaderTest, TheWorkedExampleOpensItsIndexAndDecodesItsRowOnDemand) {
    auto stream = StreamOver(kExample);
    CfgReader reader;
    const auto table = reader.DoStartRead<Item, std::int32_t>(stream.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Count(), 0u);
    EXPECT_EQ(reader.StringTable().size(), 3u);
    EXPECT_EQ(reader.Count(), 1);
    EXPECT_EQ(reader.RowStartPos(), 13);

    const auto row = reader.DoRead<Item>(300);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->id, 300);
    ASSERT_TRUE(row->name);
    EXPECT_EQ(*row->name, "Sword");
    EXPECT_FLOAT_EQ(row->rate, 2.5f);
    EXPECT_EQ(row->name, reader.StringTable()[2]) << "every field naming the entry shares its string";
    EXPECT_EQ(reader.DoRead<Item>(301), nullptr);
    EXPECT_EQ(reader.DoRead<Item>(0), nullptr);
}

TEST(CfgReaderTest, VarintsEndAtTheByteWithBitSevenSetAndZigZag) {
    const struct {
        std::vector<std::uint8_t> bytes;
        std::int64_t value;
    } cases[] = {{{0x80}, 0},       {{0x82}, 1},          {{0x81}, -1},         {{0x86}, 3},
                 {{0xFE}, 63},      {{0xFF}, -64},        {{0x00, 0x81}, 64},   {{0x58, 0x84}, 300},
                 {{0x57, 0x84}, -300}, {{0x00, 0x80}, 0}, {{0x00, 0x00, 0x80}, 0}};
    for (const auto& c : cases) {
        auto stream = StreamOver(OneRow(c.bytes));
        CfgReader reader;
        ASSERT_NE((reader.DoStartRead<Wide, std::int32_t>(stream.get())), nullptr);
        const auto row = reader.DoRead<Wide>(0);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->value, c.value) << "first byte " << int(c.bytes[0]);
    }
    // The 64-bit extremes take ten bytes each and decode exactly.
    for (const std::int64_t v : {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        std::vector<std::uint8_t> bytes;
        CfgBytes::Int(bytes, v);
        EXPECT_EQ(bytes.size(), 10u);
        auto stream = StreamOver(OneRow(bytes));
        CfgReader reader;
        ASSERT_NE((reader.DoStartRead<Wide, std::int32_t>(stream.get())), nullptr);
        EXPECT_EQ(reader.DoRead<Wide>(0)->value, v);
    }
}

TEST(CfgReaderTest, AbsentAndEmptyStringsAreApartAndAnOverlongEntryIsSkippedWhole) {
    CfgFileWriter writer;
    const std::int32_t absent = writer.String(std::nullopt);
    const std::int32_t empty = writer.String(std::string());
    const std::int32_t word = writer.String(std::string("Sword"));
    std::vector<std::uint8_t>& row = writer.Row(0);
    for (const std::int32_t index : {absent, empty, 0, 1}) CfgBytes::Int(row, index);
    auto stream = StreamOver(writer.Bytes());
    CfgReader reader;
    ASSERT_NE((reader.DoStartRead<Names, std::int32_t>(stream.get())), nullptr);
    const auto names = reader.DoRead<Names>(0)->names;
    EXPECT_EQ(names[0], nullptr) << "length -1";
    ASSERT_TRUE(names[1]);
    EXPECT_EQ(*names[1], "") << "length 0";
    EXPECT_EQ(names[2], nullptr) << "index 0";
    ASSERT_TRUE(names[3]);
    EXPECT_EQ(*names[3], "") << "index 1";
    EXPECT_EQ(*reader.StringTable()[static_cast<std::size_t>(word)], "Sword");

    // Index N reads empty; a negative index is an error.
    std::vector<std::uint8_t> bytes = {0x86, 0x84, 0x80, 0x82, 0x80, 0x80};
    CfgBytes::Int(bytes, 2);
    CfgBytes::Int(bytes, 1);
    CfgBytes::Int(bytes, 1);
    CfgBytes::Int(bytes, -1);
    stream = StreamOver(bytes);
    CfgReader past;
    ASSERT_NE((past.DoStartRead<Names, std::int32_t>(stream.get())), nullptr);
    EXPECT_THROW(past.DoRead<Names>(0), CfgReadError);

    // L says 2 but the first entry holds 3 bytes: skipped by its length, the next stays aligned.
    const std::vector<std::uint8_t> longer = {0x86, 0x88, 0x84, 0x86, 'a', 'b', 'c', 0x84, 'x', 'y', 0x80};
    stream = StreamOver(longer);
    CfgReader skipped;
    ASSERT_NE((skipped.DoStartRead<Names, std::int32_t>(stream.get())), nullptr);
    EXPECT_EQ(skipped.StringTable()[2], nullptr);
    ASSERT_TRUE(skipped.StringTable()[3]);
    EXPECT_EQ(*skipped.StringTable()[3], "xy");
}

TEST(CfgReaderTest, RowsDecodeInAnyStoredOrderAndAFullReadForgetsTheStream) {
    CfgFileWriter writer;
    for (const std::int32_t id : {-5, 7, 300}) {
        std::vector<std::uint8_t>& row = writer.Row(id);
        CfgBytes::Int(row, id);
        CfgBytes::Int(row, writer.String("n" + std::to_string(id)));
        CfgBytes::Float(row, static_cast<float>(id) / 2);
    }
    auto stream = StreamOver(writer.Bytes(true));
    CfgReader reader;
    const auto table = reader.DoStartRead<Item, std::int32_t>(stream.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(reader.GetIdAtRowIndex(0), -5) << "ids ascending as signed numbers";
    EXPECT_EQ(*reader.DoRead<Item>(7)->name, "n7");
    table->Add(7, reader.DoRead<Item>(7));
    reader.DoReadAll(*table);
    ASSERT_EQ(table->Count(), 3u);
    EXPECT_EQ(table->Entries()[0].first, 7) << "the row asked for first stays first";
    EXPECT_EQ(table->Entries()[1].first, -5);
    EXPECT_FLOAT_EQ(table->Find(300)->rate, 150.0f);
    EXPECT_EQ(reader.DoRead<Item>(300), nullptr) << "after the full read";

    // N 2 with R 0 is an empty table.
    stream = StreamOver({0x86, 0x84, 0x80, 0x80});
    CfgReader empty;
    ASSERT_NE((empty.DoStartRead<Item, std::int32_t>(stream.get())), nullptr);
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.DoRead<Item>(0), nullptr);
}

TEST(CfgReaderTest, ForeignAndDamagedFilesAreRefusedWithoutReadingGarbage) {
    Host::Testing::LogCapture logs;
    CfgReader none;
    EXPECT_EQ((none.DoStartRead<Item, std::int32_t>(nullptr)), nullptr);
    EXPECT_EQ(logs.Count("CfgReader start read Item on null stream"), 1);

    auto stream = StreamOver({0x88, 0x84, 0x80, 0x80});
    CfgReader foreign;
    EXPECT_EQ((foreign.DoStartRead<Item, std::int32_t>(stream.get())), nullptr);
    EXPECT_EQ(logs.Count("CfgReader Version 4 != 3"), 1);

    // Every cut of the example short of its row start fails the opening.
    for (std::size_t n = 0; n < 13; ++n) {
        stream = StreamOver(std::vector<std::uint8_t>(kExample.begin(), kExample.begin() + static_cast<long>(n)));
        CfgReader cut;
        EXPECT_THROW((cut.DoStartRead<Item, std::int32_t>(stream.get())), CfgReadError) << n << " bytes";
    }
    // Cut inside the row: the read past the end is an error, not FF bytes.
    stream = StreamOver(std::vector<std::uint8_t>(kExample.begin(), kExample.end() - 2));
    CfgReader shortRow;
    ASSERT_NE((shortRow.DoStartRead<Item, std::int32_t>(stream.get())), nullptr);
    EXPECT_THROW(shortRow.DoRead<Item>(300), CfgReadError);

    // A row offset past the file, a string count and a row count larger than the bytes left.
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {0x86, 0x84, 0x80, 0x82, 0x80, 0x00, 0x81, 0x80},  // row 0 at offset 64 of a 1-byte row area
        {0x86, 0x7E, 0x84, 0x80, 0x80},                     // N = 8063
        {0x86, 0x84, 0x80, 0x00, 0x81},                     // R = 64
        {0x86, 0x82, 0x80, 0x80},                           // N = 1
    };
    for (const auto& bytes : damaged) {
        stream = StreamOver(bytes);
        CfgReader reader;
        EXPECT_THROW(
            {
                if (reader.DoStartRead<Item, std::int32_t>(stream.get())) reader.DoRead<Item>(0);
            },
            CfgReadError);
    }
}

TEST(CfgReaderTest, ArraysDictionariesAndNestedRecordsReadByTheirCounts) {
    struct Point : CfgCmBase {
        std::int32_t x = 0, y = 0;
        void DoRead(CfgReader& reader) override {
            x = reader.DoReadInt();
            y = reader.DoReadInt();
        }
    };
    struct Mixed {
        std::vector<std::vector<std::int32_t>> grid;
        std::unordered_map<std::int32_t, bool> flags;
        std::vector<std::shared_ptr<Point>> points;
        std::int32_t DoRead(CfgReader& reader) {
            grid = reader.DoReadListInt2();
            flags = reader.DoReadDictionary<std::int32_t, bool>([](CfgReader& r) { return r.DoReadInt(); },
                                                                [](CfgReader& r) { return r.DoReadBool(); });
            points = reader.DoReadListClass<Point>();
            return 0;
        }
    };
    std::vector<std::uint8_t> row;
    for (const std::int64_t v : {2, 1, 5, 2, -1, 9}) CfgBytes::Int(row, v);  // [[5], [-1, 9]]
    for (const std::int64_t v : {2, 3, 0, 4, 1}) CfgBytes::Int(row, v);      // {3: false, 4: true}
    for (const std::int64_t v : {1, 6, 7}) CfgBytes::Int(row, v);            // [(6, 7)]
    auto stream = StreamOver(OneRow(row));
    CfgReader reader;
    ASSERT_NE((reader.DoStartRead<Mixed, std::int32_t>(stream.get())), nullptr);
    const auto mixed = reader.DoRead<Mixed>(0);
    EXPECT_EQ(mixed->grid, (std::vector<std::vector<std::int32_t>>{{5}, {-1, 9}}));
    EXPECT_EQ(mixed->flags, (std::unordered_map<std::int32_t, bool>{{3, false}, {4, true}}));
    ASSERT_EQ(mixed->points.size(), 1u);
    EXPECT_EQ(mixed->points[0]->y, 7);

    // A repeated key and a negative count are errors.
    for (const std::vector<std::int64_t>& fields :
         {std::vector<std::int64_t>{0, 2, 3, 0, 3, 1, 0}, std::vector<std::int64_t>{-1}}) {
        std::vector<std::uint8_t> bad;
        for (const std::int64_t v : fields) CfgBytes::Int(bad, v);
        stream = StreamOver(OneRow(bad));
        CfgReader r;
        ASSERT_NE((r.DoStartRead<Mixed, std::int32_t>(stream.get())), nullptr);
        EXPECT_THROW(r.DoRead<Mixed>(0), CfgReadError);
    }
}

}  // namespace
