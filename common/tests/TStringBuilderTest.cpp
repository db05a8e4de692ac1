/*
 * Checks a text builder that formats numbers itself and hands out its content as a Text sharing
 * the builder's buffer. The first tests fix the number formats, the middle ones what a Text shows
 * after appends, clears and growth, and the last ones the capacity rules, range errors and static
 * digit helpers. Sharing is the point to watch when changing the builder: a Text follows later
 * changes until growth moves the builder to a new buffer, and from then on it keeps the old
 * content.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/Runtime/GCOptmize/TStringBuilder.h"
#include "common/Runtime/Utils/ArgumentOutOfRangeException.h"
#include "host/testing/LogCapture.h"

namespace {

using Qor::ArgumentOutOfRangeException;
using Qor::TStringBuilder;

// Copy gives the caller a string of its own, independent of the local builder's buffer.
std::string FloatText(float v, unsigned precision = 3, bool trim = true) {
    TStringBuilder sb;
    return sb.Append(v, precision, trim).ToString().Copy();
}

std::string DoubleText(double v, unsigned precision = 9, bool trim = true) {
    TStringBuilder sb;
    return sb.Append(v, precision, trim).ToString().Copy();
}

TEST(TStringBuilderTest, FloatsAreFixedPointAndTruncated) {
    struct Case {
        float value;
        unsigned precision;
        bool trim;
        const char* text;
    };
    // Decimals are cut, not rounded: 1.9999 at three places gives "1.999". Trimming removes
    // trailing zeros, so 0.05 goes from "0.050" to "0.05", but leaves a fraction of zeros alone.
    // Negative zero loses its sign, and a very large value such as 1e20 switches to exponent form.
    const Case cases[] = {
        {3.14159f, 3, true, "3.141"},
        {2.0f, 3, true, "2.000"},  // an all-zero fraction keeps its zeros
        {0.05f, 3, true, "0.05"},
        {-1.5f, 3, true, "-1.5"},
        {1.9999f, 3, true, "1.999"},
        {1.5f, 3, false, "1.500"},
        {-0.0f, 3, true, "0.000"},
        {123.456f, 1, true, "123.4"},
        {3.7f, 0, true, "3"},              // no decimals asked for: no lone point
        {1234567.5f, 3, true, "1234567"},  // the integer part fills the float's seven digits
        {12345678.0f, 3, true, "12345678"},
        {9999.9995f, 3, true, "9999.999"},  // the float below 10000: no carry into the integer
        {std::numeric_limits<float>::quiet_NaN(), 3, true, "NaN"},
        {-std::numeric_limits<float>::infinity(), 3, true, "-Infinity"},
        {1e20f, 3, true, "1e+20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatText(c.value, c.precision, c.trim), c.text) << c.value << " precision " << c.precision;
}

TEST(TStringBuilderTest, DoublesUseTheirOwnLimits) {
    EXPECT_EQ(DoubleText(3.14159265358979), "3.141592653");
    EXPECT_EQ(DoubleText(2.0), "2.000000000");
    EXPECT_EQ(DoubleText(0.1), "0.1");
    EXPECT_EQ(DoubleText(-12.25, 4), "-12.25");
    // The integer part already takes up fifteen digits, so the .5 is dropped together with the
    // point.
    EXPECT_EQ(DoubleText(123456789012345.5), "123456789012345");
    EXPECT_EQ(DoubleText(0.999999999999999, 15), "0.99999999999999");  // 15 digits in all
}

TEST(TStringBuilderTest, IntegersBoolsAndTextChain) {
    TStringBuilder sb;
    // The uint8_t has to appear as the number 255, not as a character.
    sb.Append(-42).Append(' ').Append(0).Append(' ').Append(std::uint8_t{255}).Append(' ');
    // The smallest int64_t has no positive counterpart, so negating it before writing its digits
    // would overflow.
    sb.Append(std::numeric_limits<std::int64_t>::min()).Append(' ').Append(true).Append("/").Append(false);
    // An empty view and a null pointer both add nothing. The last call takes three characters from
    // index 2: "cde".
    sb.Append(std::string_view()).Append(static_cast<const char*>(nullptr)).Append("abcdef", 2, 3);
    EXPECT_EQ(sb.ToString(), "-42 0 255 -9223372036854775808 true/falsecde");
    EXPECT_EQ(sb.Size(), static_cast<int>(sb.ToString().size()));
}

TEST(TStringBuilderTest, TextSharesTheBufferUntilTheBuilderGrows) {
    TStringBuilder sb(32);
    sb.Append("abc");
    const TStringBuilder::Text early = sb.ToString();
    sb.Append("de");
    EXPECT_EQ(early, "abcde");  // a later append within the capacity shows
    // Clear resets the length but keeps the buffer, so the earlier Text becomes empty too and the
    // capacity stays 32.
    sb.Clear();
    EXPECT_EQ(early, "");
    EXPECT_EQ(sb.Capacity(), 32);

    sb.Append("kept");
    const TStringBuilder::Text beforeGrowth = sb.ToString();
    // 4 + 40 characters do not fit into 32, so the capacity doubles to 64 and the builder leaves
    // the buffer that beforeGrowth shows.
    sb.Append(std::string(40, 'x'));
    EXPECT_EQ(sb.Capacity(), 64);
    EXPECT_EQ(beforeGrowth, "kept");  // the old buffer keeps what it showed
    EXPECT_EQ(sb.ToString().size(), 44u);
    sb.Clear();
    EXPECT_EQ(beforeGrowth, "kept");
}

TEST(TStringBuilderTest, AppendingItsOwnTextAcrossGrowth) {
    // Sixteen characters fill the default capacity exactly, so the append below has to grow while
    // its source still lies in the old buffer. Releasing that buffer before copying from it would
    // break this.
    TStringBuilder sb("0123456789abcdef");
    const std::string_view own = sb.ToString().View();  // valid until the builder grows
    sb.Append(own);
    EXPECT_EQ(sb.ToString(), "0123456789abcdef0123456789abcdef");
}

TEST(TStringBuilderTest, SizeSetsTheVisibleLength) {
    TStringBuilder sb("hello");
    sb.SetSize(2);
    EXPECT_EQ(sb.ToString(), "he");
    // Growing the length pads with spaces; the "ll" that stood there before does not come back.
    sb.SetSize(4);
    EXPECT_EQ(sb.ToString(), "he  ");
}

TEST(TStringBuilderTest, CapacityIsTheLargestOfAskedDefaultAndText) {
    // A request below the default of 16 is raised to it, and a text longer than the requested
    // capacity sets the capacity itself.
    EXPECT_EQ(TStringBuilder(4).Capacity(), 16);
    EXPECT_EQ(TStringBuilder(100).Capacity(), 100);
    EXPECT_EQ(TStringBuilder(std::string(20, 'a'), 8).Capacity(), 20);
    // Start 6, length 5. A requested capacity of 0 is accepted, while a negative one throws, as
    // tested further down.
    TStringBuilder part("hello world", 6, 5, 0);
    EXPECT_EQ(part.ToString(), "world");
}

TEST(TStringBuilderTest, GrowthToTheWarningSizeIsLoggedOnce) {
    Host::Testing::LogCapture logs;
    TStringBuilder sb(5000);
    // Fills the capacity exactly, so nothing grows or is logged yet. The next character doubles it
    // to 10000 and triggers the message.
    sb.Append(std::string(5000, 'a'));
    EXPECT_TRUE(logs.Lines().empty());
    sb.Append('b');
    EXPECT_EQ(sb.Capacity(), 10000);
    EXPECT_EQ(logs.Messages(Host::LogType::Error),
              std::vector<std::string>{"TStringBuilder ensureCapacity value = 10000"});
    EXPECT_EQ(sb.Size(), 5001);

    TStringBuilder small(1000);
    small.Append(std::string(1001, 'a'));  // grows to 2000: below the warning size
    // Still the one line from the first builder.
    EXPECT_EQ(logs.Lines().size(), 1u);
}

TEST(TStringBuilderTest, BadRangesThrowAndLeaveTheBuilderAlone) {
    struct Case {
        int start;
        int length;
        const char* param;
        const char* key;
    };
    // The last row has valid values that do not fit together: 3 + 3 is past the five characters of
    // "hello".
    const Case cases[] = {
        {0, -1, "length", "ArgumentOutOfRange_MustBeNonNegNum"},
        {-1, 1, "startIndex", "ArgumentOutOfRange_StartIndex"},
        {3, 3, "length", "ArgumentOutOfRange_IndexLength"},
    };
    for (const Case& c : cases) {
        TStringBuilder sb("keep");
        try {
            sb.Append("hello", c.start, c.length);
            ADD_FAILURE() << "no error for " << c.start << "," << c.length;
        } catch (const ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), c.param);
            EXPECT_EQ(e.Key(), c.key);
        }
        // The range is checked before anything is written, so a failed append leaves the content
        // as it was.
        EXPECT_EQ(sb.ToString(), "keep");
        try {
            TStringBuilder made("hello", c.start, c.length, 16);
            ADD_FAILURE() << "no error for " << c.start << "," << c.length;
        } catch (const ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), c.param);
        }
    }
    try {
        TStringBuilder made("x", 0, 1, -1);
        ADD_FAILURE();
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "capacity");
        EXPECT_EQ(e.Key(), "ArgumentOutOfRange_MustBePositive");
    }
}

TEST(TStringBuilderTest, DigitAndPowerHelpers) {
    EXPECT_EQ(TStringBuilder::DigitCount(0), 1);
    EXPECT_EQ(TStringBuilder::DigitCount(9), 1);
    // The sign is not counted.
    EXPECT_EQ(TStringBuilder::DigitCount(-100), 3);
    EXPECT_EQ(TStringBuilder::DigitCount(std::numeric_limits<std::int64_t>::min()), 19);
    EXPECT_EQ(TStringBuilder::DigitCount(std::uint8_t{255}), 3);

    EXPECT_EQ(TStringBuilder::PowerOfTen(0), 1u);
    // The largest power of ten that fits into 64 unsigned bits; exponent 20 would overflow and
    // throws instead. Negative exponents give 0.
    EXPECT_EQ(TStringBuilder::PowerOfTen(19), 10000000000000000000u);
    EXPECT_EQ(TStringBuilder::PowerOfTen(-3), 0u);
    try {
        TStringBuilder::PowerOfTen(20);
        ADD_FAILURE();
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "num");
        EXPECT_EQ(e.Key(), "ArgumentOutOfRange");
    }

    struct Case {
        std::uint64_t num;
        bool result;
        int power;
    };
    // The result is true for a nonzero multiple of ten, and the power is its number of trailing
    // zeros: 120 is 12 * 10, so it gives true and 1.
    for (const Case c : {Case{0, false, 0}, Case{7, false, 0}, Case{120, true, 1}, Case{1000, true, 3}}) {
        // Starts at -1 to show that the power is also written when the result is false.
        int power = -1;
        EXPECT_EQ(TStringBuilder::IsPowerOfTen(c.num, power), c.result) << c.num;
        EXPECT_EQ(power, c.power) << c.num;
    }
}

}  // namespace
