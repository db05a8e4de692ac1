/*
 * Checks how enum members are tied to their names, both when formatting and when parsing.
 * HOST_ENUM_NAMES gives an enum a table that EnumNamesOf returns, and Format looks names up for
 * the same enum. An enum without such a table yields a null pointer, and formatting it by name
 * ends the process.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "host/base/EnumNames.h"
#include "host/base/Format.h"

namespace {

using namespace Host;

enum class Gait { Walk, Trot, Gallop };
HOST_ENUM_NAMES(Gait, Walk, Trot, Gallop);

// Explicit values, a negative one, and an alias declared after the member it repeats.
enum class Power : std::int16_t { Unknown = -1, Off = 0, Low = 10, High = 20, Max = 20 };
// High is listed before Max, so 20 prints as "High", while either name parses to 20.
HOST_ENUM_NAMES(Power, Unknown, Off, Low, High, Max);

// Flags: the combinations that have a member print by name, the others as their number.
enum class Access : std::uint8_t { None = 0, Read = 1, Write = 2, ReadWrite = 3, Execute = 4 };
HOST_ENUM_NAMES(Access, None, Read, Write, ReadWrite, Execute);
// Read | Write is 3, which is the member ReadWrite; Read | Execute is 5, which no member has, so
// it prints as "5".
constexpr Access operator|(Access a, Access b) {
    return static_cast<Access>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

struct Stable {
    enum class Door { Open, Shut };
};
HOST_ENUM_NAMES(Stable::Door, Open, Shut);

enum class Stray { Lost };

TEST(EnumNamesTest, DeclaredNamesFormatAndParse) {
    // Each row pairs a formatted value with a parsed name, and the two may use different members,
    // as the alias rows do.
    struct Case {
        std::string formatted;
        std::optional<std::int64_t> parsed;
        std::string name;
        std::int64_t value;
    };
    const Case cases[] = {
        {Format("{0}", Gait::Trot), EnumNamesOf<Gait>()->Parse("Trot"), "Trot", 1},
        {Format("{0}", Power::Unknown), EnumNamesOf<Power>()->Parse("Unknown"), "Unknown", -1},
        {Format("{0}", Power::Low), EnumNamesOf<Power>()->Parse("Low"), "Low", 10},
        {Format("{0}", Power::Max), EnumNamesOf<Power>()->Parse("High"), "High", 20},  // the first name wins
        {Format("{0:G}", Power::High), EnumNamesOf<Power>()->Parse("Max"), "High", 20},
        {Format("{0}", Access::Read | Access::Write), EnumNamesOf<Access>()->Parse("ReadWrite"), "ReadWrite", 3},
        {Format("{0}", Access::Read | Access::Execute), EnumNamesOf<Access>()->Parse("Execute"), "5", 4},
        {Format("{0}", Stable::Door::Shut), EnumNamesOf<Stable::Door>()->Parse("Shut"), "Shut", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.formatted, c.name) << c.name;
        EXPECT_EQ(c.parsed, c.value) << c.name;
    }
    EXPECT_EQ(EnumNamesOf<Gait>()->Parse("trot"), std::nullopt);  // case-sensitive
    // A comma-separated list is not split into members, so it matches no name.
    EXPECT_EQ(EnumNamesOf<Gait>()->Parse("Walk, Trot"), std::nullopt);
    EXPECT_EQ(Format("{0:D3}", Gait::Gallop), "002");
    EXPECT_EQ(EnumNamesOf<Stray>(), nullptr);
}

TEST(EnumNamesTest, TableListsMembersInDeclaredOrder) {
    std::string listed;
    for (const EnumNameTable::Entry& e : EnumNamesOf<Power>()->Entries())
        listed += std::string(e.name) + "=" + std::to_string(e.value) + " ";
    // The alias keeps its own entry, although formatting never picks it.
    EXPECT_EQ(listed, "Unknown=-1 Off=0 Low=10 High=20 Max=20 ");
}

TEST(EnumNamesDeathTest, NameOfAnEnumNobodyNamedAborts) {
    // The threadsafe style runs the death test in a freshly started copy of the test program
    // instead of carrying on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Format("{0}", Stray::Lost), "Stray has no member names");
    EXPECT_DEATH(EnumNames::ExpectNames(typeid(Stray)), "Stray has no member names");
    // Asking for the number is no name lookup.
    EXPECT_EQ(Format("{0:D}", Stray::Lost), "0");
}

}  // namespace
