// Text tables, typed-title tables and string-table streams over small files and byte strings.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Runtime/Config/BinaryReaderWithStringTable.h"
#include "core/Runtime/Config/CTypeName.h"
#include "core/Runtime/Config/TsvTable.h"
#include "core/Runtime/Config/XsvReader.h"
#include "host/testing/ContentFixture.h"
#include "host/testing/LogCapture.h"

namespace {

using Cfg::IO::BinaryReaderWithStringTable;
using Cfg::IO::BinaryWriterWithStringTable;

// A row whose first cell is its id; a cell "bad" fails it.
class Row : public Cfg::H::IConfigContainer {
public:
    std::int32_t Id() const override { return id; }
    const std::unordered_map<std::string, Host::Any>& Kvs() const override { return kvs; }
    void PreInitialize(std::int32_t index, const std::vector<std::string>&, const std::vector<std::string>& headers) override {
        rowIndex = index;
        names = headers;
    }
    void Initialize(std::int32_t, const std::vector<std::string>& cells) override {
        for (const std::string& c : cells)
            if (c == "bad") throw std::invalid_argument("bad cell");
        id = std::stoi(cells.at(0));
        name = cells.size() > 1 ? cells[1] : "";
    }
    void AfterInitialize() override {}
    Host::Any Get(std::string_view) const override { return {}; }
    void Read(BinaryReaderWithStringTable& reader) override {
        id = reader.ReadInt32();
        name = *reader.ReadString();
    }

    std::int32_t id = 0, rowIndex = -1;
    std::string name;
    std::vector<std::string> names;
    std::unordered_map<std::string, Host::Any> kvs;
};

class TextTablesTest : public Host::Testing::ContentFixture {
protected:
    Host::Testing::LogCapture logs;
};

TEST_F(TextTablesTest, HeadersLoseTheirPrefixesAndTheFirstRowOfAnIdWins) {
    const std::pair<const char*, const char*> names[] = {{"C_INT_level", "level"}, {"S_STR_name", "name"},
                                                         {"FLOAT_rate", "rate"},   {"INT64_exp", "exp"},
                                                         {"MAP_A_x", "A_x"},       {"S_FLOAT_speed", "speed"},
                                                         {"A_name", "name"},       {"plain", "plain"}};
    for (const auto& [header, name] : names) EXPECT_EQ(Cfg::TsvTable::FieldName(header), name) << header;

    WriteContent("t.txt", "\xEF\xBB\xBF" "C_INT_id\tS_STR_name\r\n1\tone\n2\tbad\r3\tthree\n1\tagain\n");
    const auto table = Cfg::TsvTable::Of<Row>(ContentDir() + "/t.txt");
    ASSERT_EQ(table.configMap.size(), 2u);
    const auto* three = dynamic_cast<const Row*>(table.configMap.at(3).get());
    EXPECT_EQ(three->name, "three");
    EXPECT_EQ(three->rowIndex, 2) << "the failing row still counted";
    EXPECT_EQ(three->names, (std::vector<std::string>{"id", "name"}));
    EXPECT_EQ(dynamic_cast<const Row*>(table.configMap.at(1).get())->name, "one");
    EXPECT_EQ(logs.Count("bad cell"), 1);

    WriteContent("h.txt", "C_INT_id\n");
    EXPECT_TRUE(Cfg::TsvTable::Of<Row>(ContentDir() + "/h.txt").configMap.empty());
    EXPECT_THROW(Cfg::TsvTable::Of<Row>(ContentDir() + "/none.txt"), std::runtime_error);
}

TEST_F(TextTablesTest, StringTableStreamsWriteEachStringWithItsFirstIndex) {
    BinaryWriterWithStringTable writer;
    writer.Write(std::int32_t{2});
    for (const char* text : {"ab", "cd", "ab"}) writer.Write(std::string_view(text));
    const std::vector<std::uint8_t> expected = {2, 0, 0, 0,                               // the count
                                                0, 0, 0, 0, 2, 'a', 'b', 1, 0, 0, 0, 2, 'c', 'd',
                                                0, 0, 0, 0, 2, 'a', 'b'};
    EXPECT_EQ(writer.Bytes(), expected);
    BinaryReaderWithStringTable reader(writer.Bytes());
    EXPECT_EQ(reader.ReadInt32(), 2);
    const auto ab = reader.ReadString();
    EXPECT_EQ(*reader.ReadString(), "cd");
    EXPECT_EQ(reader.ReadString(), ab) << "the same object";
    EXPECT_EQ(reader.GetPosition(), static_cast<std::int64_t>(expected.size()));

    // Index 1 met before index 0: both read in full.
    const std::vector<std::uint8_t> swapped = {1, 0, 0, 0, 2, 'c', 'd', 0, 0, 0, 0, 2, 'a', 'b'};
    BinaryReaderWithStringTable other(swapped);
    EXPECT_EQ(*other.ReadString(), "cd");
    EXPECT_EQ(*other.ReadString(), "ab");
    EXPECT_THROW(other.ReadString(), Qor::BinaryDataError) << "past the end";
}

TEST_F(TextTablesTest, TheBinaryFormReadsRecordsByTheirIds) {
    BinaryWriterWithStringTable writer;
    writer.Write(std::int32_t{2});
    writer.Write(std::int32_t{7});
    writer.Write(std::string_view("Sword"));
    writer.Write(std::int32_t{8});
    writer.Write(std::string_view("Sword"));
    const auto rows = Cfg::TsvTable::Deserialize<Row>(writer.Bytes());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at(8)->name, "Sword");

    std::vector<std::uint8_t> cut = writer.Bytes();
    cut.resize(cut.size() - 2);
    EXPECT_THROW(Cfg::TsvTable::Deserialize<Row>(cut), Qor::BinaryDataError);
    const std::vector<std::uint8_t> huge = {0xFF, 0xFF, 0xFF, 0x7F};
    EXPECT_THROW(Cfg::TsvTable::Deserialize<Row>(huge), Qor::BinaryDataError) << "a count above the bytes left";
}

TEST_F(TextTablesTest, TypedTitlesGiveTypedValuesKeyedByTheFirstColumn) {
    WriteContent("Config/items.tsv", "key_INT_id\tx_STR_item_name\tx_FLT_rate\tx_ARR_list\tx_ODD_note\n"
                                     "7\tSword\t1.5\t[1,2]\tkept\n"
                                     "8\tShield\t-2e1\t[]\t\n");
    const auto rows = XsvReader::Parse("Config/items.tsv");
    ASSERT_EQ(rows.size(), 2u);
    const XsvReader::Row& sword = rows.at(XsvReader::Value(std::int64_t{7}));
    EXPECT_EQ(std::get<std::int64_t>(sword.at("id")), 7);
    EXPECT_EQ(std::get<std::string>(sword.at("item_name")), "Sword");
    EXPECT_FLOAT_EQ(std::get<float>(sword.at("rate")), 1.5f) << "the point is the decimal separator everywhere";
    EXPECT_EQ(std::get<nlohmann::json>(sword.at("list")), nlohmann::json::parse("[1,2]"));
    EXPECT_EQ(std::get<std::string>(sword.at("note")), "kept") << "an unlisted type keeps its text";
    EXPECT_FLOAT_EQ(std::get<float>(rows.at(XsvReader::Value(std::int64_t{8})).at("rate")), -20.0f);
    EXPECT_EQ(XsvReader::Path(), "Config/items.tsv");
    EXPECT_THROW(XsvReader::Parse("Config/none.tsv"), std::runtime_error);
}

TEST_F(TextTablesTest, TheFirstBadLineEndsTheParseAndKeepsTheRowsBefore) {
    const struct {
        const char* text;
        std::size_t rows;
        const char* line;
    } cases[] = {
        {"k_INT_id\tx_FLT_rate\n1\t1.0\n2\tx\n3\t1\n", 1, "[t] rate: \"x\" parse error"},
        {"k_INT_id\tx_FLT_rate\n1\t\n", 0, "[t] rate: \"\" parse error"},
        {"k_INT_id\tx_STR_a\ty_STR_a\n1\tp\tq\n", 0, "[t] a: \"q\" add error"},
        {"k_INT_id\tx_STR_a\n1\tp\n1\tq\n", 1, "[t] [1]: add error"},
        {"k_INT_id\tx_STR_a\n1\tp\tq\n", 0, "[t] a line of 3 cells under 2 titles"},
        {"k_INT_id\tbad\n1\tp\n", 0, "[t] bad: title without a type and a name"},
    };
    for (const auto& c : cases) {
        logs.Clear();
        EXPECT_EQ(XsvReader::ParseText(c.text, "t").size(), c.rows) << c.text;
        EXPECT_EQ(logs.Count(c.line), 1) << c.text;
    }
    // A short line has no value for the missing columns.
    const auto rows = XsvReader::ParseText("k_INT_id\tx_STR_a\n4\n", "t");
    EXPECT_EQ(rows.at(XsvReader::Value(std::int64_t{4})).size(), 1u);
}

TEST_F(TextTablesTest, AnUnregisteredTypeGetsNoPath) {
    std::string path;
    EXPECT_FALSE(Cfg::H::CTypeName::TryGetAssetPath(typeid(Row), path));
    EXPECT_FALSE(Cfg::H::CTypeName::SetAssetPath(typeid(Row), "x"));
    EXPECT_EQ(logs.Count("Config type (anonymous namespace)::Row not found"), 1);
    EXPECT_FALSE(Cfg::H::CTypeName::TryGetAssetPath(typeid(Row), path));
}

}  // namespace
