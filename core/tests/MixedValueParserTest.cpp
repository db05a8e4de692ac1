/*
 * Checks the conversion of property texts into typed variants, selected by a type key, and the
 * writing of colours and vectors back to text. A table drives most of it: each row goes through
 * FromString and is then judged by a predicate on the variant, or must give no variant. The
 * parsers sit in a registry shared by the whole process, so a test that adds one also takes it out
 * again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Runtime/Utils/MixedValueParser.h"
#include "core/Runtime/Utils/TrackDirectionType.h"
#include "host/base/Log.h"
#include "host/base/Quaternion.h"
#include "host/base/Vector2.h"
#include "host/testing/LogCapture.h"

namespace {

using Host::Color;
using Host::Vector3;
using Qor::MixedValue;
using Qor::MixedValueParser;
using Qor::TrackDirectionType;

class MixedValueParserTest : public ::testing::Test {
protected:
    // Console output is off only while a test runs; the capture below still collects the lines for
    // the checks.
    void SetUp() override { Host::Log::SetConsoleEnabled(false); }
    void TearDown() override { Host::Log::SetConsoleEnabled(true); }
    Host::Testing::LogCapture logs_;
};

// One row: a text, its type key and what the variant must hold (none: no variant).
struct Row {
    std::string value, ctype;
    std::function<bool(const MixedValue&)> holds;  // null: the parser gives none
};

// Tests the held type before reading the value, so a variant of another type fails the row without
// being read as T.
template <typename T>
std::function<bool(const MixedValue&)> Is(T expected) {
    return [expected](const MixedValue& v) { return v.Holds<T>() && v.GetValue<T>() == expected; };
}

TEST_F(MixedValueParserTest, ParsesEveryTypedPropertyText) {
    // Unreadable or overflowing numbers become 0, so 99999999999 gives 0 as an int. Too few
    // components give no variant, while extra ones are dropped and empty ones count as 0. The 255
    // colour keys divide each channel, 127.5 / 255 = 0.5, and color_rgb255 sets alpha to 1. An
    // empty text is still one array element.
    const std::vector<Row> rows = {
        {" TRUE ", "bool", Is(true)},
        {"yes", "bool", Is(false)},
        {" -42 ", "int", Is(-42)},
        {"99999999999", "int", Is(0)},
        {"4.5", "int", Is(0)},
        {"1,234.5", "float", Is(1234.5f)},
        {" -2.5e2 ", "float", Is(-250.0f)},
        {"abc", "float", Is(0.0f)},
        {" as is ", "string", Is(std::string(" as is "))},
        {"1,2", "vector2", Is(Host::Vector2(1, 2))},
        {"1", "vector2", nullptr},
        {"1,2", "vector3", nullptr},
        {"1,2,3,4", "vector3", Is(Vector3(1, 2, 3))},
        {"1,,x", "vector3", Is(Vector3(1, 0, 0))},
        {"0,0,0,1", "quaternion", Is(Host::Quaternion(0, 0, 0, 1))},
        {"0,0,1", "quaternion", nullptr},
        {"1,0.5,0,1", "color_rgba", Is(Color(1, 0.5f, 0, 1))},
        {"255,127.5,0,51", "color_rgba255", Is(Color(1, 0.5f, 0, 51 / 255.0f))},
        {"255,0,0", "color_rgb255", Is(Color(1, 0, 0, 1))},
        {"255,0", "color_rgb255", nullptr},
        {"", "int_array", Is(std::vector<int>{0})},
        {"1;x;3", "int_array", Is(std::vector<int>{1, 0, 3})},
        {"a;;b", "string_array", Is(std::vector<std::string>{"a", "", "b"})},
        {"0.5;2", "float_array", Is(std::vector<float>{0.5f, 2})},
        {"1,2,3;4,5,6", "vector3_array", Is(std::vector<Vector3>{{1, 2, 3}, {4, 5, 6}})},
        {"7", "vector3_array", Is(std::vector<Vector3>{{7, 0, 0}})},
        {"TANGENT", "track_dir", Is(TrackDirectionType::Tangent)},
        {"target", "track_dir", Is(TrackDirectionType::Target)},
        {"up", "track_dir", Is(TrackDirectionType::Fixed)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ctype + " \"" + row.value + "\"");
        const std::optional<MixedValue> v = MixedValueParser::FromString(row.value, row.ctype);
        if (!row.holds) {
            // Too few components are a quiet failure: no variant and, as checked after the loop,
            // no log line.
            EXPECT_FALSE(v.has_value());
            continue;
        }
        ASSERT_TRUE(v.has_value());
        EXPECT_TRUE(row.holds(*v));
    }
    EXPECT_TRUE(logs_.Lines().empty());
}

TEST_F(MixedValueParserTest, UnknownTypeKeyIsReportedAndRegistryIsOpen) {
    // Type keys are case-sensitive, so "Bool" is unknown although "bool" is registered.
    EXPECT_FALSE(MixedValueParser::FromString("true", "Bool").has_value());
    EXPECT_EQ(logs_.Messages(Host::LogType::Error),
              (std::vector<std::string>{"[MixedValue] Act property type 'Bool' not supported."}));

    const std::vector<std::string> types = MixedValueParser::GetRegisteredTypes();
    // The types come back in the order of registration, which is why a newly added parser is
    // expected last.
    ASSERT_EQ(types.size(), 15u);
    EXPECT_EQ(types.front(), "bool");
    EXPECT_EQ(types.back(), "track_dir");

    MixedValueParser::StringParserMap().Add(
        "twice", [](const std::string& v) -> std::optional<MixedValue> { return MixedValue::New(v + v); });
    EXPECT_EQ(MixedValueParser::FromString("ab", "twice")->GetValue<std::string>(), "abab");
    EXPECT_EQ(MixedValueParser::GetRegisteredTypes().back(), "twice");
    // Without this removal the extra key would outlive the test and upset the count of 15 in a
    // later run within the same process.
    MixedValueParser::StringParserMap().Remove("twice");
}

TEST_F(MixedValueParserTest, WritesTextsThatReadBack) {
    // Colours are written on the 0 to 255 scale, so 0.5 becomes 127.5. Such a text must be read
    // with "color_rgba255"; "color_rgba" would take the numbers unscaled.
    EXPECT_EQ(MixedValueParser::ToString(Color(1, 0.5f, 0, 1)), "255,127.5,0,255");
    EXPECT_EQ(MixedValueParser::ToString(Vector3(1.25f, -2, 0.1f)), "1.25,-2,0.1");
    const Color tint(0.25f, 0.5f, 0.75f, 1);
    EXPECT_EQ(MixedValueParser::FromString(MixedValueParser::ToString(tint), "color_rgba255")->GetValue<Color>(), tint);
    const Vector3 p(3.5f, 1e-3f, -7);
    EXPECT_EQ(MixedValueParser::FromString(MixedValueParser::ToString(p), "vector3")->GetValue<Vector3>(), p);
}

}  // namespace
