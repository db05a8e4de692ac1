/*
 * Checks the time, number, angle, geometry and bit helpers of Qor::Common and AngleTool, largely
 * through tables whose rows run through one function. The tests share no state and need no
 * fixture. Inputs are fixed, apart from the current-time checks, which allow a margin. Many rows
 * sit on a boundary, such as an exact half, equal limits or a wrap past 360 degrees, because that
 * is where a changed rounding or comparison would show.
 */
#include <gtest/gtest.h>

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/Common/AngleTool.h"
#include "core/Runtime/Common/CommonMath.h"
#include "core/Runtime/Common/CommonTime.h"
#include "host/testing/LogCapture.h"

namespace {

using Host::Vector3;
using Qor::AngleTool;
namespace Common = Qor::Common;

TEST(CommonTimeTest, StampsCountFromTheEpoch) {
    EXPECT_EQ(Common::ToUTCTimestamp(Host::DateTime(1970, 1, 1, 0, 0, 1)), 1000);
    // The Local kind does not shift the stamp; the clock fields are taken as they are.
    EXPECT_EQ(Common::ToUTCTimestamp(Host::DateTime(1970, 1, 1, 0, 0, 1, Host::DateTimeKind::Local)), 1000);
    EXPECT_EQ(Common::TotalSeconds(Host::DateTime(1969, 12, 31, 23, 59, 59)), -1);
    // A tick is 100 ns, so 12345678 ticks are 1234.5678 ms and the fraction is dropped.
    EXPECT_EQ(Common::TicksToUTCTimestamp(Common::UTC_1970_TICK + 12345678), 1234);

    const Host::DateTime local = Common::ConvertUnixTimeStampToDateTime("1500");
    EXPECT_EQ(local.Kind(), Host::DateTimeKind::Local);
    // The text counts milliseconds: 1500 * 10000 = 15000000 ticks. The result is labelled Local,
    // but no zone offset is added.
    EXPECT_EQ(local.Ticks(), Common::UTC_1970_TICK + 15000000);
    EXPECT_THROW(Common::ConvertUnixTimeStampToDateTime("12a"), Host::FormatError);
    EXPECT_EQ(Common::UnixTimestampToDateTime(60).Kind(), Host::DateTimeKind::Utc);
    // This one counts seconds: 60 * 10000000 = 600000000 ticks.
    EXPECT_EQ(Common::ConvertUtcTimeStampToDateTime(60).Ticks(), Common::UTC_1970_TICK + 600000000);

    const std::int64_t before = Host::DateTime::UtcNow().ToUnixTimeMilliseconds();
    const std::int64_t utc = Common::GetUtcTime(), stamp = Common::GetUtcTimestamp();
    EXPECT_GE(utc, before);
    EXPECT_LE(utc - before, 5000);
    EXPECT_LE(stamp - utc, 5000);
    const std::string text = Common::GetFormatUTCTime();
    Host::DateTime parsed;
    EXPECT_TRUE(Host::DateTime::TryParseExact(text, "yyyy-MM-dd HH:mm:ss.ffffff", parsed)) << text;
}

TEST(CommonNumbersTest, ClampsLerpsAndMedians) {
    Host::Testing::LogCapture log;
    EXPECT_EQ(Common::GetRangeValue(5, 0, 3), 3);
    // With equal limits the value comes back unclamped and an error is logged.
    EXPECT_EQ(Common::GetRangeValue(5, 3, 3), 5);
    EXPECT_TRUE(log.Contains("[PublicFunc] Error min and max.", Host::LogType::Error));

    // 2.5 and -2.25 are exact in binary, so these are true halves, and they round away from zero.
    EXPECT_EQ(Common::Round(2.5, 0), 3);
    EXPECT_EQ(Common::Round(-2.25, 1), -2.3);
    EXPECT_FLOAT_EQ(Common::Round(1.005f, 2), 1.0f);  // 1.005f is below the half
    // The larger bound is passed first here, whereas Clamp below takes the lower one first.
    EXPECT_TRUE(Common::IsClamp(5, 10, 0));
    EXPECT_FALSE(Common::IsClamp(11, 10, 0));
    EXPECT_EQ(Common::Clamp(-1, 0, 10), 0);
    EXPECT_TRUE(Common::Approximately(1.0f, 1.00005f));
    // 1.0000001f is the float right after 1, so FloatEqual has no tolerance even for one step.
    EXPECT_FALSE(Common::FloatEqual(1.0f, 1.0000001f));

    EXPECT_EQ(Common::InverseLerpLong(10, 20, 25), 1.0f);
    EXPECT_EQ(Common::InverseLerpLong(10, 20, 5), 0.0f);
    // An empty range gives 0 instead of dividing by zero.
    EXPECT_EQ(Common::InverseLerpLong(10, 10, 99), 0.0f);
    EXPECT_EQ(Common::InverseLerpLong(10, 20, 15), 0.5f);
    // A fraction above 1 is held at the end value. Below, about 125.5 becomes 125.
    EXPECT_EQ(Common::LerpLong(100, 200, 1.5f), 200);
    EXPECT_EQ(Common::LerpLong(100, 200, 0.255f), 125);

    const std::vector<float> list{1, 3, 5, 7};
    // Both bounds are inclusive: 0..3 averages the middle values, (3 + 5) / 2 = 4. A start above
    // the end is accepted, but an index of 4 is outside the list.
    const std::tuple<int, int, bool, float> cases[] = {
        {0, 3, true, 4}, {1, 3, true, 5}, {2, 1, true, 5}, {0, 4, false, 0}, {4, 0, false, 0}};
    for (const auto& [start, end, ok, median] : cases) {
        // Starting from -1 shows that a rejected range still writes 0 to the output.
        float m = -1;
        EXPECT_EQ(Common::CalcMedian(m, list, start, end), ok) << start << ".." << end;
        EXPECT_EQ(m, median) << start << ".." << end;
    }

    // Exact halves go to the even neighbour: 2.5 to 2, 3.5 to 4, -2.5 to -2.
    EXPECT_EQ(Common::ToVector2Int({2.5f, 3.5f}), Host::Vector2Int(2, 4));
    EXPECT_EQ(Common::ToVector2Int({-2.5f, 0.6f}), Host::Vector2Int(-2, 1));
    // Channels run from the top byte down as R, G, B, A: FF, 00, 80 (128) and 33 (51).
    const Host::Color c = Common::ConverHex2RGBA(0xFF008033u);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 128.0f / 255);
    EXPECT_FLOAT_EQ(c.a, 51.0f / 255);
}

TEST(CommonAngleTest, ReduceFoldAndStep) {
    const std::pair<float, float> reduce[] = {{-30, 330}, {720, 0}, {359.5f, 359.5f}};
    for (const auto& [in, out] : reduce) EXPECT_FLOAT_EQ(Common::SimplifyDegree_360(in), out) << in;
    // Folding into -90..90 keeps the sine: 200 and -20 have the same one, as do 100 and 80.
    const std::pair<float, float> fold[] = {{100, 80}, {200, -20}, {300, -60}, {90, 90}, {270, -90}};
    for (const auto& [in, out] : fold) EXPECT_FLOAT_EQ(Common::SimplifyDegree_90(in), out) << in;

    // Steps take the short way through 0, so 350 towards 10 by 5 gives 355. A step of 30 exceeds
    // the gap of 20 and stops on the target.
    const std::tuple<float, float, float, float> towards[] = {
        {350, 10, 5, 355}, {350, 10, 30, 10}, {10, 350, 5, 5}, {0, 90, 10, 10}, {10, 350, 30, 350}};
    for (const auto& [from, to, delta, out] : towards)
        EXPECT_FLOAT_EQ(Common::DegreeTowards(from, to, delta), out) << from << "->" << to << " by " << delta;

    // The offset is the signed short way round; a half turn gives +180 in either direction.
    const std::tuple<float, float, float> offsets[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, 180}};
    for (const auto& [from, to, out] : offsets) EXPECT_FLOAT_EQ(AngleTool::AngleOffset(from, to), out);
    EXPECT_FLOAT_EQ(AngleTool::AngleStep(350, 10, 5), 355);
    EXPECT_FLOAT_EQ(AngleTool::AngleStep(10, 350, 5), 5);
    EXPECT_FLOAT_EQ(AngleTool::AngleStep(10, 12, 5), 12);
    // The angle is measured from +Z towards +X, and height is ignored.
    EXPECT_FLOAT_EQ(AngleTool::DirToAngle({1, 0, 0}), 90);
    EXPECT_FLOAT_EQ(AngleTool::DirToAngle({0, 5, 1}), 0);
}

TEST(CommonGeometryTest, SegmentAgainstCircle) {
    struct Case {
        Vector3 start, end, center;
        double radius;
        int count;
        Vector3 first, second;
    };
    // Hits are ordered from start to end. In the second row the segment starts at the centre, so
    // it meets the circle once, at x = 5 + 1 = 6.
    const Case cases[] = {
        {{-2, 0, 0}, {2, 0, 0}, {0, 0, 0}, 1, 2, {-1, 0, 0}, {1, 0, 0}},
        {{5, 0, 0}, {8, 0, 0}, {5, 0, 0}, 1, 1, {6, 0, 0}, {}},
        {{-0.5f, 0, 0}, {0.5f, 0, 0}, {0, 0, 0}, 1, 0, {}, {}},           // wholly inside
        {{-2, 7, 3}, {2, 7, 3}, {0, 0, 0}, 1, 0, {}, {}},                 // passes by
        {{0, 3, -2}, {0, 9, 2}, {0, 0, 0}, 1, 2, {0, 0, -1}, {0, 0, 1}},  // y ignored, 0 on output
        {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}, 1, 0, {}, {}},                  // no length
    };
    for (const Case& c : cases) {
        // Starting from 9s reveals an output that was not written; unused points must come back as
        // zero.
        Vector3 p1{9, 9, 9}, p2{9, 9, 9};
        EXPECT_EQ(Common::LineInterCircle(c.start, c.end, c.center, c.radius, p1, p2), c.count);
        EXPECT_EQ(p1, c.first);
        EXPECT_EQ(p2, c.second);
    }
}

TEST(CommonGeometryTest, BorderRingAppendsAnticlockwise) {
    // The existing entry shows that the path is appended. Bounds are inclusive, so x 0..2 and y
    // 0..1 give six border cells, with no corner repeated.
    std::vector<Host::Vector2Int> ring{{7, 7}};
    Common::GetSurroundPath(0, 2, 0, 1, ring);
    const std::vector<Host::Vector2Int> expected{{7, 7}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}};
    EXPECT_EQ(ring, expected);
}

TEST(CommonBitsTest, RotateSplitAndJoin) {
    // The width of the rotation follows the argument type, hence the explicit std::uint8_t:
    // 10000001 becomes 00000011.
    EXPECT_EQ(Common::RecyclingShiftLeft(std::uint8_t{0x81}, 1), 0x03);
    EXPECT_EQ(Common::RecyclingShiftRight(std::uint8_t{0x03}, 1), 0x81);
    EXPECT_EQ(Common::RecyclingShiftLeft(0x80000001u, 4), 0x00000018u);
    EXPECT_EQ(Common::RecyclingShiftRight(0x00000018u, 36), 0x80000001u);  // counts modulo 32
    // A zero count matters because the complementary shift would be by 32 bits, which is undefined
    // in C++ for a 32-bit value.
    EXPECT_EQ(Common::RecyclingShiftLeft(0x12345678u, 0), 0x12345678u);
    std::uint32_t v = 0, a = 0, b = 0, c = 0, d = 0;
    Common::Bit4UInt(0xA1, 0xB2, 0xC3, 0xD4, v);
    EXPECT_EQ(v, 0xA1B2C3D4u);
    Common::UInt4Bit(v, a, b, c, d);
    EXPECT_EQ(std::vector<std::uint32_t>({a, b, c, d}), std::vector<std::uint32_t>({0xA1, 0xB2, 0xC3, 0xD4}));
}

}  // namespace
