/*
 * Pins down the text that Format and ToString produce and the text that Parse and TryParse accept.
 * Most tests build a table of results beside the expected strings and then compare row by row, so
 * one wrong row does not hide the others. The recurring themes are rounding away from zero,
 * doubles rounded on their exact binary value, floats rounded on their shortest text, and
 * separators taken from a Culture. Format strings that do not fit their arguments throw
 * FormatError, while TryParse returns false.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "host/base/Format.h"
#include "host/base/NumberParse.h"
#include "host/base/Rounding.h"

namespace {

using namespace Host;

enum class GemStatus { Locked = 0, Ready = 1, Spent = 2 };
enum class Unnamed : std::uint8_t { A = 7 };
HOST_ENUM_NAMES(Unnamed);  // known to have no names, so its values print as numbers

struct Named {
    int id;
};
// Format finds this overload by argument-dependent lookup, so it has to live in the namespace of
// Named. It appends to out, which may already hold earlier text, and hands the format on: D3 with
// id 7 gives "Named#007".
void FormatValue(std::string& out, const Named& n, std::string_view format, const Culture& culture) {
    out += "Named#";
    AppendNumber(out, n.id, format, culture);
}

TEST(FormatTest, StandardNumericFormats) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Hexadecimal uses the width of the argument's type, so an int -1 gives eight digits and an
    // int16 -2 gives "FFFE". E writes at least three exponent digits, while G writes at least two.
    // The value 0.49999999999999994 guards against rounding by adding 0.5, which would carry it up
    // to 1. The float 2.675f lies slightly below 2.675, yet gives "2.68" because rounding starts
    // from its shortest text.
    const Case cases[] = {
        // integers
        {Format("{0:N2}", 1234567), "1,234,567.00"},
        {Format("{0:N0}", -1234), "-1,234"},
        {Format("{0:N0}", 0), "0"},
        {Format("{0:D5}", 42), "00042"},
        {Format("{0:D5}", -42), "-00042"},
        {Format("{0:D2}", 123), "123"},
        {Format("{0:D}", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {Format("{0:X8}", 255), "000000FF"},
        {Format("{0:x}", 0xBEEFu), "beef"},
        {Format("{0:X}", -1), "FFFFFFFF"},
        {Format("{0:X}", std::int16_t{-2}), "FFFE"},
        {Format("{0:X}", 0x1F600), "1F600"},
        {Format("{0:E2}", 123456789), "1.23E+008"},
        {Format("{0:G3}", 12345), "1.23E+04"},
        {Format("{0:P1}", 1), "100.0 %"},
        {Format("{0:C}", -5),
         "(\xC2\xA4"
         "5.00)"},
        {Format("{0:F1}", std::uint64_t{18446744073709551615u}), "18446744073709551615.0"},
        // doubles: away from zero on the exact value
        {Format("{0:F0}", 2.5), "3"},
        {Format("{0:F0}", -2.5), "-3"},
        {Format("{0:F0}", 0.5), "1"},
        {Format("{0:F0}", 0.49999999999999994), "0"},
        {Format("{0:F2}", 0.125), "0.13"},
        {Format("{0:F2}", 1.005), "1.00"},  // 1.00499999999999989...
        {Format("{0:f2}", 3.14159), "3.14"},
        {Format("{0:F2}", 9.995), "9.99"},  // 9.99499999999999921...
        {Format("{0:F1}", 9.96), "10.0"},
        {Format("{0:F2}", -0.001), "0.00"},  // no sign on a value that rounds to zero
        {Format("{0:F3}", 1e-7), "0.000"},
        {Format("{0:F2}", 1e20), "100000000000000000000.00"},
        {Format("{0:N2}", 1234567.891), "1,234,567.89"},
        {Format("{0:N1}", -0.05), "-0.1"},
        {Format("{0:P0}", 0.5), "50 %"},
        {Format("{0:P1}", -0.1234), "-12.3 %"},
        {Format("{0:P0}", 0.125), "13 %"},
        {Format("{0:E}", 12345.6789), "1.234568E+004"},
        {Format("{0:e3}", -0.00012346), "-1.235e-004"},
        {Format("{0:E2}", 0.0), "0.00E+000"},
        {Format("{0:E1}", 9.96), "1.0E+001"},
        {Format("{0:G3}", 0.0001234), "0.000123"},
        {Format("{0:G2}", 0.00001234), "1.2E-05"},
        {Format("{0:C2}", 1234.5),
         "\xC2\xA4"
         "1,234.50"},
        // default text and "R": shortest round trip
        {Format("{0}", 0.1), "0.1"},
        {Format("{0}", 1.0 / 3), "0.3333333333333333"},
        {Format("{0}", 100.0), "100"},
        {Format("{0}", -0.0), "0"},
        {Format("{0}", 1e15), "1E+15"},
        {Format("{0}", 123456789012345.0), "123456789012345"},
        {Format("{0}", 1.2345678901234568e17), "1.2345678901234568E+17"},
        {Format("{0}", 0.0001), "0.0001"},
        {Format("{0}", 0.00001), "1E-05"},
        {Format("{0:R}", 5e-324), "5E-324"},
        {Format("{0}", 1.7976931348623157e308), "1.7976931348623157E+308"},
        {Format("{0}", nan), "NaN"},
        {Format("{0:F2}", inf), "Infinity"},
        {Format("{0:N0}", -inf), "-Infinity"},
        // floats: from their shortest text
        {Format("{0}", 1.1f), "1.1"},
        {Format("{0:F2}", 1.1f), "1.10"},
        {Format("{0:F2}", 2.675f), "2.68"},
        {Format("{0}", 58.499996f), "58.499996"},
        {Format("{0}", 1e7f), "1E+07"},
        {Format("{0}", 1234567.0f), "1234567"},
        {Format("{0}", 3.0f), "3"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(FormatTest, CustomNumericFormats) {
    struct Case {
        double value;
        const char* format;
        std::string expected;
    } cases[] = {
        {1234.5, "0.00", "1234.50"},
        {1234.5, "#,##0.00", "1,234.50"},
        {1234567.0, "#,##0.#", "1,234,567"},
        {0.5, "#,##0.#", "0.5"},
        {2.345, "0.##", "2.35"},  // 2.34500000000000019...
        {2.0, "0.##", "2"},
        {1.5, "0.##", "1.5"},
        {0.0, "#", ""},
        {0.0, "0", "0"},
        {7.0, "00", "07"},
        {123.0, "00", "123"},
        {0.25, ".00", ".25"},
        {12.5, ".00", "12.50"},
        {0.256, "0.0%", "25.6%"},
        {0.0125, "0\xE2\x80\xB0", "13\xE2\x80\xB0"},
        {1234567.0, "#,##0,K", "1,235K"},
        {5551234567.0, "(###) ###-####", "(555) 123-4567"},
        {-1.5, "0.0", "-1.5"},
        {-1.5, "0.0;(0.0)", "(1.5)"},
        {1.5, "0.0;(0.0);zero", "1.5"},
        {0.0, "0.0;(0.0);zero", "zero"},
        {-0.04, "0.0;(0.0);zero", "zero"},  // rounds to zero: the zero section
        {-0.04, "0.0", "0.0"},
        {42.0, "'#'0 \"pts\"", "#42 pts"},
        {42.0, "\\#0\\%", "#42%"},
    };
    // ToString takes the bare pattern without braces. A comma after the last digit place divides
    // by a thousand, so 1234567 with "#,##0,K" becomes 1234.567 and then "1,235K". The per mille
    // sign multiplies by a thousand: 0.0125 becomes 12.5 and then 13. Sections separated by
    // semicolons serve positive, negative and zero values, and the negative section gets no
    // automatic minus sign, so -1.5 gives "(1.5)".
    for (const auto& c : cases) EXPECT_EQ(ToString(c.value, c.format), c.expected) << c.format;
    EXPECT_EQ(Format("{0:0.##}K", 1.5), "1.5K");
    EXPECT_EQ(Format("{0:00}:{1:00}", 5, 30), "05:30");
    EXPECT_EQ(Format("{0:#,##0}", -1234567), "-1,234,567");
    EXPECT_EQ(Format("{0:0.00}", 1.005f), "1.01");          // from the float's text "1.005"
    // The nearest float is 123456792, so the digits after the seventh would be noise; they are
    // written as zeros.
    EXPECT_EQ(Format("{0:0}", 123456789.0f), "123456800");  // seven significant digits of a float
}

TEST(FormatTest, CompositeItemsAndValues) {
    // Spent is left out, so it prints as 2 in the table below. The registration must come first,
    // because the rows are formatted while the array is being built.
    EnumNames::Register<GemStatus>({{GemStatus::Locked, "Locked"}, {GemStatus::Ready, "Ready"}});
    // A positive width pads on the left and a negative one on the right, and longer text is never
    // cut. Width counts characters, not bytes: the two Chinese characters take six bytes but still
    // get two spaces in a width of 4. A null C string adds nothing, and so does an empty Any. An
    // Any passes the format on to a number it holds, but for a Named it prints the type's name
    // instead of calling FormatValue.
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {Format("{0} of {1}", 3, 10), "3 of 10"},
        {Format("{1}{0}{1}", "a", 'b'), "bab"},
        {Format("[{0,5}]", 42), "[   42]"},
        {Format("[{0,-5}]", 42), "[42   ]"},
        {Format("[{0,3}]", "toolong"), "[toolong]"},
        {Format("[{0,4}]", "\xE4\xBD\xA0\xE5\xA5\xBD"), "[  \xE4\xBD\xA0\xE5\xA5\xBD]"},  // two characters
        {Format("[{0,-8:F2}]", 3.14159), "[3.14    ]"},
        {Format("[{0 , 6 :D3}]", 7), "[   007]"},
        {Format("{{{0}}}", 5), "{5}"},
        {Format("{{0}}"), "{0}"},
        {Format("{0} {1}", true, false), "True False"},
        {Format("{0}/{1}/{2}", GemStatus::Ready, GemStatus::Spent, Unnamed::A), "Ready/2/7"},
        {Format("{0:D}", GemStatus::Ready), "1"},
        {Format("{0}", Vector3(1, 2.5f, -3)), "(1.00, 2.50, -3.00)"},
        {Format("{0:F1}", Vector2(0.25f, 1)), "(0.3, 1.0)"},
        {Format("{0}", Quaternion()), "(0.00000, 0.00000, 0.00000, 1.00000)"},
        {Format("{0}", Color(1, 0.5f, 0, 1)), "RGBA(1.000, 0.500, 0.000, 1.000)"},
        {Format("{0:D3}", Named{7}), "Named#007"},
        {Format("{0}{1}{2}", std::string("s"), std::string_view("v"), static_cast<const char*>(nullptr)), "sv"},
        {Format("{0} {1}", std::int8_t{-5}, std::uint8_t{200}), "-5 200"},
        {Format("plain"), "plain"},
        {Format("{0:F1}|{1}|{2}|{3}|{4}", Any(2.25), Any(std::string("s")), Any(true), Any(), Any(Named{1})),
         "2.3|s|True||(anonymous namespace)::Named"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(FormatTest, MismatchedFormatsThrow) {
    // Each string is formatted with a single argument, so "{1}" fails because its index is out of
    // range. The others have unbalanced braces, a missing or non-numeric index or width, or a
    // width that is too large.
    const char* bad[] = {"{1}",  "{0",    "{0}}",  "x}y",    "{a}", "{-1}",
                         "{0,}", "{0,x}", "{0:F2", "{0:{}}", "{}",  "{0,10000000}"};
    for (const char* f : bad) EXPECT_THROW(Format(f, 1), FormatError) << f;
    // D and X apply to integers only, so a floating-point argument throws even when the format is
    // otherwise valid.
    EXPECT_THROW(Format("{0:D2}", 1.5), FormatError);
    EXPECT_THROW(Format("{0:X}", 1.5f), FormatError);
    EXPECT_THROW(Format("{0:Z}", 1), FormatError);
    EXPECT_THROW(Format("{0:F100}", 1), FormatError);
    EXPECT_THROW(Format("{0:'open}", 1), FormatError);
}

TEST(FormatTest, CultureSymbols) {
    Culture german;
    german.Name = "de";
    german.DecimalSeparator = ",";
    german.GroupSeparator = ".";
    Culture indian;
    // The first size applies to the rightmost group and the last one repeats: 1234567890 splits
    // into 890, then 67, 45, 23 and 1.
    indian.GroupSizes = {3, 2};
    EXPECT_EQ(Format(german, "{0:N2}", 1234567.891), "1.234.567,89");
    // In a pattern, the comma and the point mark grouping and the decimal place whatever the
    // culture; only the output uses the culture's symbols.
    EXPECT_EQ(Format(german, "{0:#,##0.0}", 1234.56), "1.234,6");
    EXPECT_EQ(Format(german, "{0}", 1.5), "1,5");
    EXPECT_EQ(Format(indian, "{0:N0}", 1234567890), "1,23,45,67,890");
    EXPECT_EQ(Format("{0:N2}", 1234567.891), "1,234,567.89");  // invariant unless asked

    // The current culture outlasts this test, so it is saved here and put back at the end;
    // otherwise later code that reads it would get German separators.
    const auto before = Culture::Current();
    Culture::SetCurrent(german);
    EXPECT_EQ(Format(*Culture::Current(), "{0:F1}", 2.25), "2,3");
    Culture::SetCurrent(*before);
    EXPECT_EQ(Culture::Current()->DecimalSeparator, ".");
}

TEST(FormatTest, RoundingModes) {
    // The fractions 0.125 and 1.25 are exact in binary, so these are true midpoints where the two
    // modes can differ. In 3.5 they agree, since 4 is both the even neighbour and the one away
    // from zero. Doubles near 1e17 are 16 apart and have no fraction, so that value must come back
    // unchanged.
    struct Case {
        double value;
        int decimals;
        double even;
        double away;
    } cases[] = {
        {2.5, 0, 2, 3},         {3.5, 0, 4, 4},         {-2.5, 0, -2, -3},
        {0.125, 2, 0.12, 0.13}, {-1.25, 1, -1.2, -1.3}, {1e17, 2, 1e17, 1e17},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Round(c.value, c.decimals, MidpointRounding::ToEven), c.even) << c.value;
        EXPECT_EQ(Round(c.value, c.decimals, MidpointRounding::AwayFromZero), c.away) << c.value;
    }
    EXPECT_TRUE(std::isnan(Round(std::nan(""), 2)));
    // Asking for 16 decimals is refused with an exception instead of being clamped.
    EXPECT_THROW(Round(1.0, 16), std::out_of_range);
}

TEST(FormatTest, StrictParsing) {
    EXPECT_EQ(Parse<int>("-42"), -42);
    EXPECT_EQ(Parse<int>("+42"), 42);
    EXPECT_EQ(Parse<std::int64_t>("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Parse<double>("1.5e3"), 1500.0);
    EXPECT_EQ(Parse<double>("-Infinity"), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(Parse<double>("NaN")));
    // Exact equality is intended. The set includes the smallest positive double and 1e15, whose
    // default text "1E+15" makes the parser read an exponent.
    const double values[] = {0.1, 1.0 / 3, 1e15, 5e-324, -123.456};
    for (const double v : values) EXPECT_EQ(Parse<double>(ToString(v)), v);  // the default text round-trips
    // The whole text must be the number: spaces, group separators, a hex prefix, doubled signs and
    // a fraction all fail. 2147483648 is one above the largest 32-bit int and must fail instead of
    // wrapping.
    const char* bad[] = {"", " 1", "1 ", "1,000", "0x10", "+-1", "--1", "1.5", "2147483648", "abc"};
    int ignored = 0;
    for (const char* b : bad) EXPECT_FALSE(TryParse(b, ignored)) << b;
    unsigned u = 0;
    // A negative number is refused for an unsigned target instead of wrapping to a large value.
    EXPECT_FALSE(TryParse("-1", u));
    double d = 0;
    // Only the spellings that Format writes, such as "NaN" and "-Infinity", are read, so "inf" and
    // "nan" fail. 1e400 is too large for a double and fails instead of becoming infinity.
    for (const char* b : {"inf", "nan", "1e400", ".", "e5", "1.5x"}) EXPECT_FALSE(TryParse(b, d)) << b;
    EXPECT_THROW(Parse<int>("12a"), FormatError);
}

}  // namespace
