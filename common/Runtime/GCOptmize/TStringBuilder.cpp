/*
 * Builds text in one shared string and turns numbers into digits directly in it. An append first
 * asks EnsureCapacity for room, which leaves the buffer alone or moves the text into a larger one,
 * and then writes at the end. Integers and fixed-point values take their width from DigitCount and
 * are filled in by WriteDigits. m_Capacity, not the string's own capacity, decides when to grow,
 * so it must change together with m_Buffer.
 */
#include "common/Runtime/GCOptmize/TStringBuilder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "common/Runtime/GCOptmize/TStringBuilderCache.h"
#include "common/Runtime/Utils/ArgumentOutOfRangeException.h"
#include "host/base/Format.h"
#include "host/base/Log.h"

namespace Qor {

namespace {

// A null or out-of-range piece of `value` is the caller's mistake, reported before anything changes.
void CheckRange(std::string_view value, int startIndex, int length) {
    if (length < 0) throw ArgumentOutOfRangeException("length", "ArgumentOutOfRange_MustBeNonNegNum");
    if (startIndex < 0) throw ArgumentOutOfRangeException("startIndex", "ArgumentOutOfRange_StartIndex");
    // The subtraction is done in 64 bits because startIndex + length could overflow an int. For 5
    // characters, start 3 and length 3 fail since 3 > 2, while start 5 with length 0 passes as an
    // empty piece.
    if (static_cast<std::int64_t>(startIndex) > static_cast<std::int64_t>(value.size()) - length)
        throw ArgumentOutOfRangeException("length", "ArgumentOutOfRange_IndexLength");
}

}  // namespace

TStringBuilder::TStringBuilder(int capacity) {
    Init({}, 0, 0, capacity);
}

TStringBuilder::TStringBuilder(std::string_view value, int capacity) {
    Init(value, 0, static_cast<int>(value.size()), capacity);
}

TStringBuilder::TStringBuilder(std::string_view value, int startIndex, int length, int capacity) {
    Init(value, startIndex, length, capacity);
}

void TStringBuilder::Init(std::string_view value, int startIndex, int length, int capacity) {
    if (capacity < 0) throw ArgumentOutOfRangeException("capacity", "ArgumentOutOfRange_MustBePositive");
    CheckRange(value, startIndex, length);
    // With capacity 0, a 20-character piece gives 20 and a 3-character piece gives 16.
    m_Capacity = std::max({capacity, DefaultCapacity, length});
    m_Buffer = std::make_shared<std::string>();
    m_Buffer->reserve(static_cast<std::size_t>(m_Capacity));
    m_Buffer->append(value.substr(static_cast<std::size_t>(startIndex), static_cast<std::size_t>(length)));
}

// A negative size counts as 0. Shrinking cuts the end of the text and leaves the capacity as it
// was.
void TStringBuilder::SetSize(int size) {
    size = std::max(size, 0);
    EnsureCapacity(size);
    m_Buffer->resize(static_cast<std::size_t>(size), FillChar);
}

void TStringBuilder::Dispose() {
    TStringBuilderCache::ReleaseHeld(*this);
}

void TStringBuilder::EnsureCapacity(int capacity) {
    if (m_Capacity >= capacity) return;
    // Doubling in 64 bits keeps a capacity above half the int range from overflowing before the
    // clamp. From 16, a request for 20 gives 32 and a request for 100 gives 100.
    const std::int64_t doubled = static_cast<std::int64_t>(m_Capacity) * 2;
    const int grown = static_cast<int>(
        std::min<std::int64_t>(std::max<std::int64_t>(doubled, capacity), std::numeric_limits<int>::max()));
    if (grown >= WarningCapacity) Host::Log::Error(Host::Format("TStringBuilder ensureCapacity value = {0}", grown));
    // Texts handed out keep the old buffer and with it what they showed.
    auto buffer = std::make_shared<std::string>();
    buffer->reserve(static_cast<std::size_t>(grown));
    buffer->append(*m_Buffer);
    m_Buffer = std::move(buffer);
    m_Capacity = grown;
}

TStringBuilder& TStringBuilder::Append(char value) {
    EnsureCapacity(Size() + 1);
    m_Buffer->push_back(value);
    return *this;
}

TStringBuilder& TStringBuilder::Append(std::string_view value) {
    if (value.empty()) return *this;
    // `value` may be a view of this builder's own text: the old buffer lives until it is copied.
    const std::shared_ptr<std::string> previous = m_Buffer;
    EnsureCapacity(static_cast<int>(std::min<std::size_t>(m_Buffer->size() + value.size(),
                                                          static_cast<std::size_t>(std::numeric_limits<int>::max()))));
    m_Buffer->append(value);
    return *this;
}

TStringBuilder& TStringBuilder::Append(std::string_view value, int startIndex, int length) {
    CheckRange(value, startIndex, length);
    return Append(value.substr(static_cast<std::size_t>(startIndex), static_cast<std::size_t>(length)));
}

TStringBuilder& TStringBuilder::Append(bool value) {
    return Append(value ? std::string_view("true") : "false");
}

TStringBuilder& TStringBuilder::Append(std::int64_t value) {
    // The magnitude in unsigned arithmetic, so the most negative value has one too.
    const std::uint64_t magnitude =
        value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (value < 0) Append('-');
    WriteDigits(magnitude, DigitCount(magnitude));
    return *this;
}

// The byte is written as a number, so 65 gives "65"; the char overload would write one character.
TStringBuilder& TStringBuilder::Append(std::uint8_t value) {
    WriteDigits(value, DigitCount(value));
    return *this;
}

TStringBuilder& TStringBuilder::Append(float value, unsigned precision, bool trimZero) {
    AppendFixed(value, precision, trimZero, FloatMaxAccuracy);
    return *this;
}

TStringBuilder& TStringBuilder::Append(double value, unsigned precision, bool trimZero) {
    AppendFixed(value, precision, trimZero, DoubleMaxAccuracy);
    return *this;
}

template <typename F>
void TStringBuilder::AppendFixed(F value, unsigned precision, bool trimZero, int maxAccuracy) {
    if (std::isnan(value)) {
        Append(std::string_view("NaN"));
        return;
    }
    if (std::isinf(value)) {
        Append(std::string_view(value < 0 ? "-Infinity" : "Infinity"));
        return;
    }
    const F m = std::fabs(value);
    // The limit stays under the int64_t maximum of about 9.22e18, because converting a larger
    // value to that type is undefined behaviour.
    if (m >= F(9.0e18)) {
        // Beyond a 64-bit integer part: the shortest text that reads back as the value.
        char digits[64];
        // to_chars writes the minus sign itself, so this branch has to return before the '-' below
        // is appended.
        const auto r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general);
        Append(std::string_view(digits, static_cast<std::size_t>(r.ptr - digits)));
        return;
    }
    const auto integer = static_cast<std::int64_t>(m);
    const int i = DigitCount(integer);
    // Integer digits use up the accuracy first: a float of 123456.5 has six, leaving 7 - 6 = 1
    // decimal whatever larger precision is asked for. It also keeps the scaled value within
    // maxAccuracy digits, well inside an int64_t.
    const std::int64_t n = std::min<std::int64_t>(precision, maxAccuracy - i);
    if (value < 0) Append('-');
    WriteDigits(static_cast<std::uint64_t>(integer), i);
    // No decimals asked for, or none left within the type's accuracy: the integer digits alone.
    if (n <= 0) return;

    const auto c = static_cast<std::int64_t>(PowerOfTen(n));
    const auto scaled = static_cast<std::int64_t>(m * static_cast<F>(c));
    // c is exact in F and the product rounds monotonically, so 0 <= e < c.
    auto e = static_cast<std::uint64_t>(scaled - integer * c);
    // The width is taken before trimming, because n - f is the number of zeros between the point
    // and the first significant digit. For the double 0.0625 with 9 decimals, e is 62500000 and f
    // is 8, so one zero is written; e is trimmed to 625 and the text is "0.0625". When e is 0 its
    // width is 1, so n - 1 zeros and a final 0 give n decimals.
    const int f = DigitCount(e);
    if (trimZero && e != 0)
        while (e % 10 == 0) e /= 10;
    Append('.');
    for (std::int64_t z = n - f; z > 0; --z) Append('0');
    WriteDigits(e, DigitCount(e));
}

// Fills from the right: 407 with count 3 writes 7, then 0, then 4. A count above the digit count
// pads with leading zeros, and a smaller one drops the high digits.
void TStringBuilder::WriteDigits(std::uint64_t value, int count) {
    const int start = Size();
    EnsureCapacity(start + count);
    m_Buffer->resize(static_cast<std::size_t>(start + count));
    // Take this pointer only after EnsureCapacity and resize, since growing replaces the buffer.
    char* out = m_Buffer->data() + start;
    for (int k = count - 1; k >= 0; --k) {
        out[k] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

int TStringBuilder::DigitCount(std::uint64_t value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

int TStringBuilder::DigitCount(std::int64_t value) {
    return DigitCount(value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                : static_cast<std::uint64_t>(value));
}

std::uint64_t TStringBuilder::PowerOfTen(std::int64_t num) {
    if (num < 0) return 0;
    // 10 to the 19th still fits in 64 unsigned bits; the next power does not.
    if (num > 19) throw ArgumentOutOfRangeException("num", "ArgumentOutOfRange");
    std::uint64_t result = 1;
    for (std::int64_t k = 0; k < num; ++k) result *= 10;
    return result;
}

bool TStringBuilder::IsPowerOfTen(std::uint64_t num, int& power) {
    power = 0;
    // Zero has to leave here, as the loop below would never end for it. 1 also gives false, having
    // no trailing zero.
    if (num == 0 || num % 10 != 0) return false;
    while (num % 10 == 0) {
        num /= 10;
        ++power;
    }
    return true;
}

}  // namespace Qor
