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

}  // namespace
