// Numbers, angles, geometry and bits of Qor::Common.
#include "core/Runtime/Common/CommonMath.h"

#include <algorithm>
#include <cmath>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "host/base/Format.h"
#include "host/base/Rounding.h"

namespace Qor::Common {

// --- Numbers --------------------------------------------------------------------------------

float GetRangeValue(float v, float min, float max) {
    // std::clamp is undefined when the lower bound exceeds the upper, so such bounds are logged
    // and v returned unchanged. Equal bounds and NaN bounds take that path too.
    if (min < max) return std::clamp(v, min, max);
    D::Error("[PublicFunc] Error min and max.");
    return v;
}

float Round(float num, int precision) {
    // The cast selects the double overload; without it this function would call itself.
    return static_cast<float>(Round(static_cast<double>(num), precision));
}

double Round(double num, int precision) {
    return Host::Round(num, precision, Host::MidpointRounding::AwayFromZero);
}

bool FloatEqual(float a, float b, float tolerance) {
    // The default tolerance is the smallest positive float, so without an argument this is
    // practically an exact comparison. NaN equals nothing.
    return std::fabs(b - a) <= tolerance;
}

bool Approximately(float a, float b, float esp) {
    return std::fabs(a - b) <= esp;
}

bool IsClamp(int value, int minValue, int maxValue) {
    // The bounds may come in either order, and both belong to the range.
    return value >= std::min(minValue, maxValue) && value <= std::max(minValue, maxValue);
}

int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float InverseLerpLong(std::int64_t a, std::int64_t b, std::int64_t value) {
    // An empty range would divide by zero. A descending one works: a = 10, b = 0, value = 4 gives
    // -6 / -10 = 0.6.
    if (a == b) return 0.0f;
    const float t = static_cast<float>(value - a) / static_cast<float>(b - a);
    return std::clamp(t, 0.0f, 1.0f);
}

std::int64_t LerpLong(std::int64_t a, std::int64_t b, float t) {
    // The offset is cut toward zero, not rounded: from 0 to 10 at t = 0.25 gives 2.
    return a + static_cast<std::int64_t>(std::clamp(t, 0.0f, 1.0f) * static_cast<float>(b - a));
}

bool CalcMedian(float& median, const std::vector<float>& list, int startIndex, int endIndex) {
    const auto count = static_cast<int>(list.size());
    // Negative indexes are refused as well, and an empty list fails for every pair of indexes. The
    // median is still written, so the caller never reads a stale value.
    if (startIndex >= count || endIndex >= count || startIndex < 0 || endIndex < 0) {
        if (const D* d = D::I())
            DExtensions::Warning(
                *d, Host::Format("[Common] CalcMedian failed, list.count = {0}, {1}, {2}", count, startIndex, endIndex),
                "CalcMedian");
        median = 0.0f;
        return false;
    }
    const int n = endIndex - startIndex + 1;
    // For an even count, mid is the upper of the two middle elements: indexes 2 to 5 give n = 4
    // and mid = 4, so elements 3 and 4 are averaged. Indexes 1 to 3 give mid = 2, the middle
    // itself.
    const int mid = startIndex + n / 2;
    if (n % 2 != 0 || n == 0)
        median = list[static_cast<std::size_t>(mid)];
    else
        median = (list[static_cast<std::size_t>(mid - 1)] + list[static_cast<std::size_t>(mid)]) * 0.5f;
    return true;
}

Host::Vector2Int ToVector2Int(Host::Vector2 v) {
    // nearbyint follows the current rounding mode, by default halves to even: 2.5 becomes 2 and
    // 3.5 becomes 4.
    return {static_cast<int>(std::nearbyint(v.x)), static_cast<int>(std::nearbyint(v.y))};
}

Host::Color ConverHex2RGBA(std::uint32_t hex) {
    // Each byte maps 0..255 onto 0..1: 0xFF8000FF gives red 1, green about 0.502, blue 0 and alpha
    // 1.
    const auto channel = [hex](int shift) { return static_cast<float>((hex >> shift) & 0xFFu) / 255.0f; };
    return Host::Color(channel(24), channel(16), channel(8), channel(0));
}

// --- Angles ---------------------------------------------------------------------------------

float SimplifyDegree_360(float degreeValue) {
    float s = std::fmod(degreeValue, 360.0f);
    // fmod keeps the sign of its input, so -30 stays -30 until this turn makes it 330.
    if (s < 0) s += 360.0f;
    return s;
}

// Folds the circle into -90..90 while keeping the sine: 300 becomes -60, 120 becomes 60 and 200
// becomes -20.
float SimplifyDegree_90(float degreeValue) {
    const float s = SimplifyDegree_360(degreeValue);
    if (s > 270.0f) return s - 360.0f;
    if (s > 90.0f) return 180.0f - s;
    return s;
}

float DegreeTowards(float from, float to, float maxDelta) {
    from = SimplifyDegree_360(from);
    to = SimplifyDegree_360(to);
    const float d = to - from;
    const float sign = d >= 0 ? 1.0f : -1.0f;
    const float gap = std::fabs(d);
    // The short way crosses 0, so the step goes against the sign of d. From 350 to 10, d is -340
    // and 20 degrees remain; a maxDelta of 15 gives 365, wrapped to 5.
    if (gap > 180.0f) {
        if (360.0f - gap < maxDelta) return to;
        return SimplifyDegree_360(from - sign * maxDelta);
    }
    if (gap < maxDelta) return to;
    return from + sign * maxDelta;
}

// --- Geometry -------------------------------------------------------------------------------

int LineInterCircle(Host::Vector3 ptStart, Host::Vector3 ptEnd, Host::Vector3 ptCenter, double Radius2,
                    Host::Vector3& ptInter1, Host::Vector3& ptInter2) {
    // Cleared first, so outputs without a crossing hold zero whatever the return value.
    ptInter1 = Host::Vector3::zero();
    ptInter2 = Host::Vector3::zero();
    const Host::Vector2 start(ptStart.x, ptStart.z);
    const Host::Vector2 segment = Host::Vector2(ptEnd.x, ptEnd.z) - start;
    const float length = segment.Magnitude();
    if (length <= 0.0f) return 0;
    const Host::Vector2 dir = segment / length;
    const Host::Vector2 e = Host::Vector2(ptCenter.x, ptCenter.z) - start;
    // p is how far along the segment the centre projects, and disc is the squared radius minus the
    // centre's squared distance from the line. Radius2 is the plain radius, squared here. A
    // segment from 0 to 10 on x with centre 5 and radius 3 gives p = 5, disc = 9 and crossings at
    // 2 and 8.
    const double p = Host::Vector2::Dot(e, dir);
    const double disc = Radius2 * Radius2 - e.SqrMagnitude() + p * p;
    if (disc < 0) return 0;
    const double f = std::sqrt(disc);
    const double t1 = p - f, t2 = p + f;
    // The small margin keeps crossings that rounding pushes just past an endpoint.
    const auto onSegment = [length](double u) { return u > -0.0001 && u - length < 0.0001; };
    const auto at = [&](double u) {
        const Host::Vector2 q = start + dir * static_cast<float>(u);
        return Host::Vector3(q.x, 0.0f, q.y);
    };
    if (onSegment(t1)) {
        ptInter1 = at(t1);
        if (onSegment(t2)) {
            ptInter2 = at(t2);
            return 2;
        }
        return 1;
    }
    if (onSegment(t2)) {
        ptInter1 = at(t2);
        return 1;
    }
    return 0;
}

void GetSurroundPath(int minX, int maxX, int minY, int maxY, std::vector<Host::Vector2Int>& result) {
    for (int x = minX; x < maxX; ++x) result.emplace_back(x, minY);
    for (int y = minY; y < maxY; ++y) result.emplace_back(maxX, y);
    for (int x = maxX; x > minX; --x) result.emplace_back(x, maxY);
    for (int y = maxY; y > minY; --y) result.emplace_back(minX, y);
}

// --- Bits -----------------------------------------------------------------------------------

std::uint8_t RecyclingShiftLeft(std::uint8_t v, int bits) {
    bits &= 7;
    // The second mask turns a shift by the full width into 0 when bits is 0. Example: 0x81 by 1 is
    // 0x102 | 0x01, cut to 0x03.
    return static_cast<std::uint8_t>((v << bits) | (v >> ((8 - bits) & 7)));
}

std::uint32_t RecyclingShiftLeft(std::uint32_t v, int bits) {
    bits &= 31;
    // Without the inner mask, bits = 0 would shift by 32, which is undefined for a 32-bit value.
    return (v << bits) | (v >> ((32 - bits) & 31));
}

std::uint8_t RecyclingShiftRight(std::uint8_t v, int bits) {
    bits &= 7;
    return static_cast<std::uint8_t>((v >> bits) | (v << ((8 - bits) & 7)));
}

std::uint32_t RecyclingShiftRight(std::uint32_t v, int bits) {
    bits &= 31;
    return (v >> bits) | (v << ((32 - bits) & 31));
}

void UInt4Bit(std::uint32_t v, std::uint32_t& v1, std::uint32_t& v2, std::uint32_t& v3, std::uint32_t& v4) {
    v1 = (v >> 24) & 0xFFu;
    v2 = (v >> 16) & 0xFFu;
    v3 = (v >> 8) & 0xFFu;
    v4 = v & 0xFFu;
}

void Bit4UInt(std::uint32_t v1, std::uint32_t v2, std::uint32_t v3, std::uint32_t v4, std::uint32_t& v) {
    // v1 needs no mask because the shift pushes its higher bits out; the others would spill into
    // their neighbours.
    v = v1 << 24 | (v2 & 0xFFu) << 16 | (v3 & 0xFFu) << 8 | (v4 & 0xFFu);
}

}  // namespace Qor::Common
