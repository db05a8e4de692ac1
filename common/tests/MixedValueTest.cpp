/*
 * Pins down how a value of arbitrary type is stored and read back, alone and in a named map. Reads
 * succeed only for the exact stored type; a mismatch gives the requested type's default or the
 * caller's fallback. MixedValue logs a mismatch as an error unless told to be quiet, while the
 * map's reads stay silent. The fixture captures the log, so the tests can check both the result
 * and whether an error was written.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Runtime/Collection/MixedValue.h"
#include "common/Runtime/Collection/MixedValueMap.h"
#include "host/base/Log.h"
#include "host/object/Object.h"
#include "host/testing/LogCapture.h"

namespace {

using Host::LogType;
using Qor::MixedValue;
using Qor::MixedValueMap;

enum class Mode { A, B };

struct Texture : Host::Object {};

class MixedValueTest : public ::testing::Test {
protected:
    // Errors are provoked on purpose here, so console output is off during each test and switched
    // back on afterwards; logs_ still receives them.
    void SetUp() override { Host::Log::SetConsoleEnabled(false); }
    void TearDown() override { Host::Log::SetConsoleEnabled(true); }
    std::vector<std::string> Errors() const { return logs_.Messages(LogType::Error); }
    Host::Testing::LogCapture logs_;
};

TEST_F(MixedValueTest, ReadsBackOnlyTheExactTypeAndNamesBothTypesOtherwise) {
    const MixedValue five = MixedValue::New(5);
    EXPECT_EQ(five.GetValue<int>(), 5);
    EXPECT_TRUE(Errors().empty());

    EXPECT_EQ(five.GetValue<float>(), 0.0f);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"MixedValue类型是int，期望float"}));
    // Passing true silences the mismatch: the count stays at the one error from the read above.
    EXPECT_EQ(five.GetValue<float>(true), 0.0f);
    EXPECT_EQ(Errors().size(), 1u);

    // An enumeration is not its underlying int, nor the other way round.
    const MixedValue mode = MixedValue::New(Mode::B);
    // Mode::B has the value 1, so a read that converted would give 1 here, and 5 read as a Mode
    // below would not equal Mode::A.
    EXPECT_EQ(mode.GetValue<int>(true), 0);
    EXPECT_EQ(five.GetValue<Mode>(true), Mode::A);
    EXPECT_EQ(mode.GetValue<Mode>(), Mode::B);

    EXPECT_FALSE(MixedValue().GetValueType().has_value());
    EXPECT_EQ(MixedValue().GetValue<int>(), 0);
    EXPECT_EQ(Errors().back(), "MixedValue类型是null，期望int");
}

TEST_F(MixedValueTest, HeldTypeIsTheTypeStoredNotTheValue) {
    // An empty string is still a string.
    const MixedValue text = MixedValue::New(std::string());
    EXPECT_EQ(*text.GetValueType(), typeid(std::string));
    EXPECT_EQ(text.GetValue<std::string>(), "");

    // A texture stored as the base object type answers that type, and only that type.
    Texture texture;
    const MixedValue object = MixedValue::New(Host::Ref<Host::Object>(&texture));
    EXPECT_EQ(*object.GetValueType(), typeid(Host::Ref<Host::Object>));
    EXPECT_EQ(object.GetValue<Host::Ref<Host::Object>>().Get(), &texture);
    EXPECT_EQ(object.GetValue<Host::Ref<Texture>>(true).Get(), nullptr);
    EXPECT_TRUE(Errors().empty());

    // Storing another type replaces the holder.
    MixedValue v = MixedValue::New(3);
    v.SetValue(2.5f);
    EXPECT_EQ(v.GetValue<float>(), 2.5f);
    EXPECT_EQ(v.GetValue<int>(true), 0);

    // Copies are independent.
    MixedValue copy = v;
    copy.SetValue(7.0f);
    EXPECT_EQ(v.GetValue<float>(), 2.5f);
}

TEST_F(MixedValueTest, MapSharesVariantsAndReadsQuietly) {
    MixedValueMap map;
    auto hp = std::make_shared<MixedValue>(MixedValue::New(10));
    map.SetValue("hp", hp);
    // Adding a shared variant refuses a name already in use, unlike the typed write further down.
    EXPECT_THROW(map.SetValue("hp", std::make_shared<MixedValue>()), std::invalid_argument);

    // The caller's later change shows through the map.
    hp->SetValue(12);
    EXPECT_EQ(map.GetValue<int>("hp"), 12);

    // The typed write replaces the entry; the variant read out earlier keeps its value.
    map.SetValue("hp", 20);
    map.SetValue("hp", 30);
    EXPECT_EQ(map.GetValue<int>("hp"), 30);
    EXPECT_EQ(hp->GetValue<int>(), 12);

    map.SetValue("speed", 1.5f);
    EXPECT_EQ(map.GetValue<int>("missing", 7), 7);
    // The entry exists but holds the float 1.5, so the int read gives the fallback 7, not a
    // converted 1.
    EXPECT_EQ(map.GetValue<int>("speed", 7), 7);
    int out = -1;
    EXPECT_FALSE(map.TryGetValue("speed", out));
    // A failed read overwrites the out value with the default: -1 becomes 0.
    EXPECT_EQ(out, 0);
    EXPECT_TRUE(map.HasValue<float>("speed"));
    EXPECT_FALSE(map.HasValue<int>("speed"));
    EXPECT_TRUE(Errors().empty());

    std::vector<std::string> names;
    for (const auto& [name, value] : map) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"hp", "speed"}));
}

}  // namespace
