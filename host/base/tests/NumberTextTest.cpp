#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "host/base/Format.h"

namespace {

using namespace Host;

// "{0}" alone and a number with no format take short ways; they must write what the composite
// path and the "G" format write.
TEST(NumberTextTest, DefaultTextMatchesTheGeneralFormat) {
    Culture odd;  // separators and signs of more than one byte
    odd.DecimalSeparator = "\xD9\xAB";
    odd.NegativeSign = "\xE2\x88\x92";
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> doubles = {0.0, -0.0, 1.0, -1.5, 0.1, 1e-3, 1.25e-4, 9.999e-5, 123456789012345.0,
                                         1234567890123456.0, 1e15, 1e16, -1e300, 5e-324, 1.7976931348623157e308,
                                         2.5, 1234.5678, std::numeric_limits<double>::quiet_NaN(), inf, -inf};
    const std::vector<float> floats = {0.0f, -0.0f, 3.0f, 58.499996f, 1e7f, 1234567.0f, 12345678.0f, 123456780.0f,
                                       1e-3f, 1e-4f, -0.00012f, 3.4028235e38f, 1e-45f, 1.1f, 2257.0f};
    const std::vector<std::int64_t> ints = {0, 7, -7, 123456, std::numeric_limits<std::int64_t>::min(),
                                            std::numeric_limits<std::int64_t>::max()};
    for (const Culture* c : {&Culture::Invariant(), static_cast<const Culture*>(&odd)}) {
        for (const double v : doubles) {
            const std::string g = ToString(v, "G", *c);
            EXPECT_EQ(Format(*c, "{0}", v), g) << v;
            EXPECT_EQ(Format(*c, "{0,1}", v), g) << v;
        }
        for (const float v : floats) {
            const std::string g = ToString(v, "G", *c);
            EXPECT_EQ(Format(*c, "{0}", v), g) << v;
            EXPECT_EQ(Format(*c, "{0,1}", v), g) << v;
        }
        for (const std::int64_t v : ints) {
            const std::string g = ToString(v, "G", *c);
            EXPECT_EQ(Format(*c, "{0}", v), g) << v;
            EXPECT_EQ(Format(*c, "{0,1}", v), g) << v;
        }
    }
    EXPECT_EQ(Format(odd, "{0}", -1.5f), "\xE2\x88\x92"
                                          "1\xD9\xAB"
                                          "5");
    EXPECT_EQ(Format("{0}", 1e-4f), "0.0001");
    EXPECT_EQ(Format("{0}", 1.25e-4), "0.000125");
    EXPECT_EQ(Format("{0}", 5e-324), "5E-324");
    EXPECT_EQ(Format("{0}", -1e16), "-1E+16");
    EXPECT_EQ(Format("{0}", 123456780.0f), "1.2345678E+08");
}

// Custom formats with an exponent part: as many significant digits as placeholders, the integer
// places filled, the rest of the scale in the exponent.
TEST(NumberTextTest, CustomFormatsWithAnExponent) {
    struct Case {
        double value;
        const char* format;
        const char* expected;
    } cases[] = {
        {1234.5, "0.0e+00", "1.2e+03"},
        {1234.5, "#0.0e0", "12.3e2"},
        {1234.5, "0.###E+000", "1.235E+003"},  // halves away from zero
        {1000.0, "0.###E+000", "1E+003"},
        {0.00012345, "0.00E+00", "1.23E-04"},
        {0.00012345, "0.00e0", "1.23e-4"},  // no sign asked for: only a negative exponent has one
        {12345.0, "0.00E-0", "1.23E4"},
        {9.99, "0.0e0", "1.0e1"},  // rounding carries into the exponent
        {1.0, "00.0e0", "10.0e-1"},
        {0.0, "0.0e+00", "0.0e+00"},
        {-1234.5, "0.0e+00", "-1.2e+03"},
        {-1234.5, "0.0e+00;(0.0e+00)", "(1.2e+03)"},
        {0.256, "0.0%e0", "2.6%e1"},
        {1234.5, "0.0e+00 'e0'", "1.2e+03 e0"},  // quoted: literal
        {1234.5, "0.0e0 e0", "1.2e3 e0"},      // a second exponent part is literal
        {5.0, "0E+", "5E+"},                   // no zero after it: no exponent part
        {5.0, "0 sec", "5 sec"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToString(c.value, c.format), c.expected) << c.format;
    EXPECT_EQ(Format("{0:0.0e+00}", 1234.5f), "1.2e+03");
    EXPECT_EQ(Format("{0:0.0e+0}", 12345), "1.2e+4");
    EXPECT_EQ(Format("{0:0.0e+0}", -12345), "-1.2e+4");
}

}  // namespace
