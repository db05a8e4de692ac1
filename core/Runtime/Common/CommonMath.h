// Qor::Common numeric helpers: ranges, rounding and comparisons, angles in degrees, geometry on the
// x-z plane and bit rotations. Any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "host/base/Color.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"

namespace Qor::Common {

// --- Numbers --------------------------------------------------------------------------
float GetRangeValue(float v, float min, float max);
// Halves away from zero; `precision` 0 to 15.
float Round(float num, int precision);
double Round(double num, int precision);
bool FloatEqual(float a, float b, float tolerance = 1.401298464324817e-45f);
bool Approximately(float a, float b, float esp = 0.0001f);
bool IsClamp(int value, int minValue, int maxValue);
int Clamp(int value, int min, int max);
float InverseLerpLong(std::int64_t a, std::int64_t b, std::int64_t value);
std::int64_t LerpLong(std::int64_t a, std::int64_t b, float t);
// Median of list[startIndex..endIndex] of a sorted list; false and 0 for an index past the end.
bool CalcMedian(float& median, const std::vector<float>& list, int startIndex, int endIndex);
// Halves to even.
Host::Vector2Int ToVector2Int(Host::Vector2 v);
// 0xRRGGBBAA.
Host::Color ConverHex2RGBA(std::uint32_t hex);

// --- Angles in degrees ----------------------------------------------------------------
float SimplifyDegree_360(float degreeValue);
float SimplifyDegree_90(float degreeValue);
float DegreeTowards(float from, float to, float maxDelta);

// --- Geometry (x-z plane) -------------------------------------------------------------
// Points where the segment crosses the circle around `ptCenter` of radius `Radius2`: 0, 1 or 2.
int LineInterCircle(Host::Vector3 ptStart, Host::Vector3 ptEnd, Host::Vector3 ptCenter, double Radius2,
                    Host::Vector3& ptInter1, Host::Vector3& ptInter2);
// Appends the rectangle's border cells, anticlockwise from (minX, minY).
void GetSurroundPath(int minX, int maxX, int minY, int maxY, std::vector<Host::Vector2Int>& result);

// --- Bits -----------------------------------------------------------------------------
std::uint8_t RecyclingShiftLeft(std::uint8_t v, int bits);
std::uint32_t RecyclingShiftLeft(std::uint32_t v, int bits);
std::uint8_t RecyclingShiftRight(std::uint8_t v, int bits);
std::uint32_t RecyclingShiftRight(std::uint32_t v, int bits);
void UInt4Bit(std::uint32_t v, std::uint32_t& v1, std::uint32_t& v2, std::uint32_t& v3, std::uint32_t& v4);
void Bit4UInt(std::uint32_t v1, std::uint32_t v2, std::uint32_t v3, std::uint32_t v4, std::uint32_t& v);

}  // namespace Qor::Common
