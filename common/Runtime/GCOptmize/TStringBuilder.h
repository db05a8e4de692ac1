// Qor::TStringBuilder: the framework's text builder for hot paths (log lines, cache paths, bundle
// addresses). It writes numbers digit by digit into its own buffer and hands that buffer out as its
// text without a copy. One thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Qor {

class TStringBuilder {
public:
    // The builder's text. It shares the builder's buffer, so it shows every later change (a Clear
    // empties it) until the builder grows into a new buffer; from then on it keeps what it showed.
    // Copy it into a std::string to keep it.
    class Text {
    public:
        Text() = default;
        std::string_view View() const { return buffer_ ? std::string_view(*buffer_) : std::string_view(); }
        operator std::string_view() const { return View(); }  // NOLINT: reads as the text it is
        std::string Copy() const { return std::string(View()); }
        std::size_t size() const { return View().size(); }
        bool empty() const { return View().empty(); }
        friend bool operator==(const Text& a, std::string_view b) { return a.View() == b; }

    private:
        friend class TStringBuilder;
        explicit Text(std::shared_ptr<const std::string> buffer) : buffer_(std::move(buffer)) {}
        std::shared_ptr<const std::string> buffer_;
    };

    static constexpr int DefaultCapacity = 16;
    static constexpr char FillChar = ' ';
    static constexpr unsigned FloatAccuracy = 3;
    static constexpr int FloatMaxAccuracy = 7;
    static constexpr unsigned DoubleAccuracy = 9;
    static constexpr int DoubleMaxAccuracy = 15;
    // Growing to this many characters or more is reported on the engine error log.
    static constexpr int WarningCapacity = 8096;

    // Capacity is the largest of `capacity`, 16 and the length taken from `value`. Throws
    // ArgumentOutOfRangeException for a negative capacity or a range outside `value`.
    explicit TStringBuilder(int capacity = DefaultCapacity);
    explicit TStringBuilder(std::string_view value, int capacity = DefaultCapacity);
    TStringBuilder(std::string_view value, int startIndex, int length, int capacity);

    // A builder is one buffer with one owner; the caches tell builders apart by identity.
    TStringBuilder(const TStringBuilder&) = delete;
    TStringBuilder& operator=(const TStringBuilder&) = delete;

    int Size() const { return static_cast<int>(m_Buffer->size()); }
    // Sets the visible length; new characters read as spaces. Keep it within 0 to Capacity().
    void SetSize(int size);
    int Capacity() const { return m_Capacity; }

    // Empties the text; the capacity stays.
    void Clear() { m_Buffer->clear(); }
    Text ToString() const { return Text(m_Buffer); }
    // Gives the builder back to this thread's TStringBuilderCache; do not use it afterwards.
    void Dispose();

    // Grows to at least `capacity` (twice the old capacity when that is more) in a new buffer.
    void EnsureCapacity(int capacity);

    TStringBuilder& Append(char value);
    TStringBuilder& Append(std::string_view value);
    TStringBuilder& Append(const char* value) { return Append(value ? std::string_view(value) : std::string_view()); }
    // Throws ArgumentOutOfRangeException for a range outside `value`; the builder is then unchanged.
    TStringBuilder& Append(std::string_view value, int startIndex, int length);
    TStringBuilder& Append(bool value);
    TStringBuilder& Append(std::int64_t value);
    TStringBuilder& Append(int value) { return Append(static_cast<std::int64_t>(value)); }
    TStringBuilder& Append(std::uint8_t value);
    // Fixed-point text, truncated (never rounded) to `precision` decimals within the type's
    // accuracy (7 digits for a float, 15 for a double); trimZero drops trailing zeros of a fraction
    // that is not all zeros.
    TStringBuilder& Append(float value, unsigned precision = FloatAccuracy, bool trimZero = true);
    TStringBuilder& Append(double value, unsigned precision = DoubleAccuracy, bool trimZero = true);

    // Decimal digits of a value (1 for values below 10; a negative value counts its magnitude).
    static int DigitCount(std::int64_t value);
    static int DigitCount(int value) { return DigitCount(static_cast<std::int64_t>(value)); }
    static int DigitCount(unsigned value) { return DigitCount(static_cast<std::uint64_t>(value)); }
    static int DigitCount(std::uint8_t value) { return DigitCount(static_cast<std::uint64_t>(value)); }
    static int DigitCount(std::uint64_t value);
    // 10 to the magnitude of `num`; 0 for a negative num. Throws ArgumentOutOfRangeException when
    // the magnitude exceeds 19.
    static std::uint64_t PowerOfTen(std::int64_t num);
    // For a number ending in 0: true with `power` the count of its trailing zero digits (120 gives
    // 1). False with power 0 otherwise, and for 0.
    static bool IsPowerOfTen(std::uint64_t num, int& power);

private:
    void Init(std::string_view value, int startIndex, int length, int capacity);
    // Appends the last `count` decimal digits of `value`, right-aligned in `count` characters.
    void WriteDigits(std::uint64_t value, int count);
    template <typename F>
    void AppendFixed(F value, unsigned precision, bool trimZero, int maxAccuracy);

    std::shared_ptr<std::string> m_Buffer;  // shared with the Texts handed out; its size is the builder's
    int m_Capacity = 0;
};

}  // namespace Qor
