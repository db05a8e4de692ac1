#include "host/base/NumberFormatter.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "host/base/FormatError.h"

namespace Host {

namespace {

constexpr int kMaxPrecision = 99;
// Enough for every digit of a double written out in full: 309 integer and 1074 fraction digits.
constexpr int kMaxDigits = 1500;
constexpr int kExactFraction = 1100;
constexpr int kExactSignificant = 780;

// A non-negative decimal: 0.d[0]d[1]...d[count-1] x 10^scale, no leading or trailing zeros.
// count 0 is zero. The sign travels beside it.
struct Number {
    int scale = 0;
    int count = 0;
    char d[kMaxDigits];

    bool IsZero() const { return count == 0; }
    char At(int i) const { return i >= 0 && i < count ? d[i] : '0'; }
};

// Reads what std::to_chars wrote: [-]digits[.digits][e(+|-)digits].
void Read(Number& n, const char* first, const char* last) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    int beforePoint = 0;
    bool point = false;
    int leadingZeros = 0;
    n.count = 0;
    for (; p < last && *p != 'e'; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        if (!point) ++beforePoint;
        if (n.count == 0 && *p == '0') {
            ++leadingZeros;
            continue;
        }
        if (n.count < kMaxDigits) n.d[n.count++] = *p;
    }
    int exponent = 0;
    if (p < last && *p == 'e') {
        ++p;
        const bool negative = p < last && *p == '-';
        if (p < last && (*p == '-' || *p == '+')) ++p;
        std::from_chars(p, last, exponent);
        if (negative) exponent = -exponent;
    }
    while (n.count > 0 && n.d[n.count - 1] == '0') --n.count;
    n.scale = n.count == 0 ? 0 : beforePoint + exponent - leadingZeros;
}

// Reads the shortest scientific text std::to_chars writes for a non-negative value,
// d[.ddd]e(+|-)dd, faster than Read: this is the text of every "{0}" of a float or double.
void ReadShortestScientific(Number& n, const char* first, const char* last) {
    // The exponent is the last 3 to 5 characters.
    const char* e = last - 4;
    while (*e != 'e') --e;
    n.d[0] = *first;
    n.count = 1;
    if (first + 1 < e) {
        const auto fraction = static_cast<std::size_t>(e - first - 2);
        std::memcpy(n.d + 1, first + 2, fraction);
        n.count += static_cast<int>(fraction);
    }
    int exponent = 0;
    for (const char* p = e + 2; p < last; ++p) exponent = exponent * 10 + (*p - '0');
    if (e[1] == '-') exponent = -exponent;
    while (n.count > 0 && n.d[n.count - 1] == '0') --n.count;
    n.scale = n.count == 0 ? 0 : exponent + 1;
}

// Keeps the first `keep` digits, rounding the rest half away from zero.
void RoundAway(Number& n, int keep) {
    if (keep >= n.count) return;
    if (keep < 0) {
        n.count = 0;
        n.scale = 0;
        return;
    }
    const bool up = n.d[keep] >= '5';
    n.count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && n.d[i] == '9') --i;
        if (i < 0) {
            n.d[0] = '1';
            n.count = 1;
            ++n.scale;
        } else {
            ++n.d[i];
            n.count = i + 1;
        }
    }
    while (n.count > 0 && n.d[n.count - 1] == '0') --n.count;
    if (n.count == 0) n.scale = 0;
}

// The digits of a finite, non-negative double rounded to `fraction` decimals (negative: to tens,
// hundreds, ...). std::to_chars rounds correctly but breaks ties to even; one more digit shows
// whether this can be a tie, and only then the full expansion decides.
void DoubleFixed(Number& n, double v, int fraction) {
    char buf[kMaxDigits + 32];
    if (fraction >= 0 && fraction < kExactFraction) {
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, fraction + 1);
        if (r.ptr[-1] != '5') {
            Read(n, buf, r.ptr);
            RoundAway(n, n.scale + fraction);
            return;
        }
    }
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, kExactFraction);
    Read(n, buf, r.ptr);
    RoundAway(n, n.scale + fraction);
}

// The same, to `digits` significant digits (at least 1).
void DoubleSignificant(Number& n, double v, int digits) {
    char buf[kMaxDigits + 32];
    if (digits < kExactSignificant) {
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits);
        const char* e = static_cast<const char*>(std::memchr(buf, 'e', static_cast<std::size_t>(r.ptr - buf)));
        if (e != nullptr && e[-1] != '5') {
            Read(n, buf, r.ptr);
            RoundAway(n, digits);
            return;
        }
    }
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, kExactSignificant);
    Read(n, buf, r.ptr);
    RoundAway(n, digits);
}

// Where the digits come from: `exact` set means `n` already holds every digit of the value
// (integers, and floats through their shortest text); otherwise they come from `dbl`.
struct Source {
    Number& n;
    const double* dbl = nullptr;

    // value x 10^shift, rounded to `fraction` decimals.
    void Fixed(int fraction, int shift = 0) const {
        if (dbl != nullptr) {
            DoubleFixed(n, *dbl, fraction + shift);
            if (!n.IsZero()) n.scale += shift;
        } else {
            if (!n.IsZero()) n.scale += shift;
            RoundAway(n, n.scale + fraction);
        }
    }
    void Significant(int digits) const {
        if (dbl != nullptr) {
            DoubleSignificant(n, *dbl, digits);
        } else {
            RoundAway(n, digits);
        }
    }
};

bool GroupBoundary(const std::vector<int>& sizes, int digitsToTheRight) {
    if (sizes.empty() || digitsToTheRight <= 0) return false;
    int total = 0;
    for (std::size_t i = 0;; ++i) {
        const int size = sizes[i < sizes.size() ? i : sizes.size() - 1];
        if (size <= 0) return false;
        total += size;
        if (total == digitsToTheRight) return true;
        if (total > digitsToTheRight) return false;
    }
}

void AppendIntegerPart(std::string& out, const Number& n, bool group, const Culture& c) {
    if (n.scale <= 0) {
        out += '0';
        return;
    }
    for (int i = 0; i < n.scale; ++i) {
        out += n.At(i);
        if (group && GroupBoundary(c.GroupSizes, n.scale - 1 - i)) out += c.GroupSeparator;
    }
}

void AppendFixedBody(std::string& out, const Number& n, int fraction, bool group, const Culture& c) {
    AppendIntegerPart(out, n, group, c);
    if (fraction <= 0) return;
    out += c.DecimalSeparator;
    for (int j = 0; j < fraction; ++j) out += n.At(n.scale + j);
}

void AppendExponent(std::string& out, char letter, int exponent, int minDigits) {
    out += letter;
    out += exponent < 0 ? '-' : '+';
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, exponent < 0 ? -exponent : exponent);
    for (int k = static_cast<int>(r.ptr - buf); k < minDigits; ++k) out += '0';
    out.append(buf, r.ptr);
}

// "E": one digit, the point, `precision` digits, the exponent with at least three digits.
void AppendScientific(std::string& out, const Number& n, int precision, char letter, const Culture& c) {
    out += n.At(0);
    if (precision > 0) {
        out += c.DecimalSeparator;
        for (int j = 1; j <= precision; ++j) out += n.At(j);
    }
    AppendExponent(out, letter, n.IsZero() ? 0 : n.scale - 1, 3);
}

// "G" and "R": plain digits unless the exponent is large or small, then d.dddE+dd.
void AppendGeneral(std::string& out, const Number& n, int maxDigits, char letter, const Culture& c) {
    if (n.IsZero()) {
        out += '0';
        return;
    }
    if (n.scale > maxDigits || n.scale < -3) {
        out += n.d[0];
        if (n.count > 1) {
            out += c.DecimalSeparator;
            out.append(n.d + 1, static_cast<std::size_t>(n.count - 1));
        }
        AppendExponent(out, letter, n.scale - 1, 2);
        return;
    }
    // The digits in runs rather than one by one: this is the text of every "{0}" of a number.
    if (n.scale <= 0) {
        out += '0';
    } else if (n.scale <= n.count) {
        out.append(n.d, static_cast<std::size_t>(n.scale));
    } else {
        out.append(n.d, static_cast<std::size_t>(n.count));
        out.append(static_cast<std::size_t>(n.scale - n.count), '0');
    }
    if (n.count > n.scale) {
        out += c.DecimalSeparator;
        if (n.scale < 0) out.append(static_cast<std::size_t>(-n.scale), '0');
        const int from = n.scale > 0 ? n.scale : 0;
        out.append(n.d + from, static_cast<std::size_t>(n.count - from));
    }
}

struct Standard {
    char letter = 'G';
    int precision = -1;  // none given
};

// A letter and digits is a standard format; anything else is custom.
bool ParseStandard(std::string_view f, Standard& s) {
    if (f.empty()) {
        s = Standard{};
        return true;
    }
    const char l = f[0];
    if (!((l >= 'A' && l <= 'Z') || (l >= 'a' && l <= 'z'))) return false;
    int precision = -1;
    if (f.size() > 1) {
        precision = 0;
        for (std::size_t i = 1; i < f.size(); ++i) {
            if (f[i] < '0' || f[i] > '9') return false;
            precision = precision * 10 + (f[i] - '0');
            if (precision > kMaxPrecision) throw FormatError("Format precision above 99: \"" + std::string(f) + "\"");
        }
    }
    s.letter = l;
    s.precision = precision;
    return true;
}

[[noreturn]] void BadFormat(std::string_view format) {
    throw FormatError("Format specifier was invalid: \"" + std::string(format) + "\"");
}

void AppendSign(std::string& out, bool negative, const Number& n, const Culture& c) {
    if (negative && !n.IsZero()) out += c.NegativeSign;
}

void AppendPercent(std::string& out, bool negative, const Number& n, int precision, const Culture& c) {
    AppendSign(out, negative, n, c);
    if (c.PercentPositivePattern == 2) out += c.PercentSymbol;
    AppendFixedBody(out, n, precision, true, c);
    if (c.PercentPositivePattern == 0) out += ' ';
    if (c.PercentPositivePattern != 2) out += c.PercentSymbol;
}

void AppendCurrency(std::string& out, bool negative, const Number& n, int precision, const Culture& c) {
    const bool minus = negative && !n.IsZero();
    if (minus) out += c.CurrencyNegativePattern == 0 ? std::string("(") : c.NegativeSign;
    const int p = c.CurrencyPositivePattern;
    if (p == 0 || p == 2) {
        out += c.CurrencySymbol;
        if (p == 2) out += ' ';
    }
    AppendFixedBody(out, n, precision, true, c);
    if (p == 1 || p == 3) {
        if (p == 3) out += ' ';
        out += c.CurrencySymbol;
    }
    if (minus && c.CurrencyNegativePattern == 0) out += ')';
}

// ---- custom formats -------------------------------------------------------------------------

constexpr std::string_view kPerMille = "\xE2\x80\xB0";

// An exponent part of a custom format: 'E' or 'e', an optional sign, at least one '0'.
struct ExponentPart {
    char letter = 'E';
    bool plus = false;  // "E+0": a sign on positive exponents too
    int minDigits = 1;  // its zeros, at most 10
};

// The exponent part starting at `s[i]`, and its length; 0 when there is none there.
std::size_t ReadExponent(std::string_view s, std::size_t i, ExponentPart& e) {
    if (s[i] != 'E' && s[i] != 'e') return 0;
    std::size_t k = i + 1;
    const bool sign = k < s.size() && (s[k] == '+' || s[k] == '-');
    if (sign) ++k;
    if (k >= s.size() || s[k] != '0') return 0;
    e.letter = s[i];
    e.plus = sign && s[i + 1] == '+';
    e.minDigits = 0;
    for (; k < s.size() && s[k] == '0'; ++k) ++e.minDigits;
    if (e.minDigits > 10) e.minDigits = 10;
    return k - i;
}

struct CustomPlan {
    int intPlaceholders = 0;
    int firstIntZero = -1;  // index among the integer placeholders of the first '0'
    int fracPlaceholders = 0;
    int minFraction = 0;  // placeholders up to the last '0' after the point
    bool group = false;
    int shift = 0;  // powers of ten: +2 per '%', +3 per per-mille, -3 per scaling ','
    bool scientific = false;  // the section has an exponent part
};

// Calls `literal(text)` for the literal pieces, `token(char)` for the placeholders and symbols and
// `exponent(part)` for the section's first exponent part, in order. Exponent parts after the
// first are literal text.
template <typename Literal, typename Token, typename Exponent>
void WalkSection(std::string_view s, Literal literal, Token token, Exponent exponent) {
    bool exponentSeen = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        ExponentPart part;
        if (const std::size_t length = ReadExponent(s, i, part); length > 0) {
            if (exponentSeen) {
                literal(s.substr(i, length));
            } else {
                exponentSeen = true;
                exponent(part);
            }
            i += length - 1;
        } else if (ch == '\'' || ch == '"') {
            const std::size_t end = s.find(ch, i + 1);
            if (end == std::string_view::npos)
                throw FormatError("Unterminated quote in format \"" + std::string(s) + "\"");
            literal(s.substr(i + 1, end - i - 1));
            i = end;
        } else if (ch == '\\') {
            if (i + 1 < s.size()) {
                literal(s.substr(i + 1, 1));
                ++i;
            }
        } else if (s.substr(i, kPerMille.size()) == kPerMille) {
            token('\x01');
            i += kPerMille.size() - 1;
        } else if (ch == '0' || ch == '#' || ch == '.' || ch == ',' || ch == '%') {
            token(ch);
        } else {
            literal(s.substr(i, 1));
        }
    }
}

CustomPlan PlanSection(std::string_view s) {
    CustomPlan p;
    bool point = false;
    int pendingCommas = 0;
    WalkSection(
        s, [](std::string_view) {},
        [&](char t) {
            switch (t) {
                case '0':
                case '#':
                    if (point) {
                        ++p.fracPlaceholders;
                        if (t == '0') p.minFraction = p.fracPlaceholders;
                    } else {
                        if (pendingCommas > 0) p.group = true;
                        pendingCommas = 0;
                        if (t == '0' && p.firstIntZero < 0) p.firstIntZero = p.intPlaceholders;
                        ++p.intPlaceholders;
                    }
                    break;
                case '.':
                    if (!point) {
                        point = true;
                        p.shift -= 3 * pendingCommas;
                        pendingCommas = 0;
                    }
                    break;
                case ',':
                    if (!point && p.intPlaceholders > 0) ++pendingCommas;
                    break;
                case '%': p.shift += 2; break;
                default: p.shift += 3; break;  // per mille
            }
        },
        [&](const ExponentPart&) { p.scientific = true; });
    if (!point) p.shift -= 3 * pendingCommas;
    return p;
}

// Splits at ';' outside quotes and escapes; at most three sections.
int SplitSections(std::string_view f, std::string_view (&sections)[3]) {
    int count = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const char ch = f[i];
        if (ch == '\'' || ch == '"') {
            const std::size_t end = f.find(ch, i + 1);
            i = end == std::string_view::npos ? f.size() : end;
        } else if (ch == '\\') {
            ++i;
        } else if (ch == ';' && count < 2) {
            sections[count++] = f.substr(start, i - start);
            start = i + 1;
        }
    }
    sections[count++] = f.substr(start);
    return count;
}

// `exponent` is the power of ten a scientific section writes (its digits in `n` already scaled
// to the section's integer places).
void AppendSection(std::string& out, std::string_view section, const Number& n, const CustomPlan& p, bool minus,
                   int exponent, const Culture& c) {
    // The integer digits, at least as many as the '0' placeholders ask for.
    const int have = n.scale > 0 ? n.scale : 0;
    const int minInt = p.firstIntZero < 0 ? 0 : p.intPlaceholders - p.firstIntZero;
    const int length = have > minInt ? have : minInt;
    const auto intDigit = [&](int k) { return n.At(k - (length - have)); };
    int fraction = 0;
    for (int j = 0; j < p.fracPlaceholders; ++j)
        if (n.At(n.scale + j) != '0') fraction = j + 1;
    if (fraction < p.minFraction) fraction = p.minFraction;

    if (minus && !n.IsZero()) out += c.NegativeSign;
    int intIndex = 0;
    int fracIndex = 0;
    bool intWritten = p.intPlaceholders > 0;
    const auto emitInt = [&](int k) {
        out += intDigit(k);
        if (p.group && GroupBoundary(c.GroupSizes, length - 1 - k)) out += c.GroupSeparator;
    };
    const auto emitAllInt = [&]() {
        if (intWritten) return;
        intWritten = true;
        for (int k = 0; k < length; ++k) emitInt(k);
    };
    bool point = false;
    WalkSection(
        section, [&](std::string_view text) { out += text; },
        [&](char t) {
            switch (t) {
                case '0':
                case '#':
                    if (point) {
                        emitAllInt();
                        if (fracIndex < fraction) out += n.At(n.scale + fracIndex);
                        ++fracIndex;
                    } else {
                        // The first placeholder takes the digits the format has no room for.
                        const int k = intIndex - (p.intPlaceholders - length);
                        if (intIndex == 0) {
                            for (int j = 0; j <= k; ++j) emitInt(j);
                        } else if (k >= 0) {
                            emitInt(k);
                        }
                        ++intIndex;
                    }
                    break;
                case '.':
                    if (!point) {
                        point = true;
                        emitAllInt();
                        if (fraction > 0) out += c.DecimalSeparator;
                    }
                    break;
                case ',': break;
                case '%': out += c.PercentSymbol; break;
                default: out += c.PerMilleSymbol; break;
            }
        },
        [&](const ExponentPart& e) {
            emitAllInt();
            out += e.letter;
            if (exponent < 0)
                out += c.NegativeSign;
            else if (e.plus)
                out += '+';
            char buf[16];
            const auto r = std::to_chars(buf, buf + sizeof buf, exponent < 0 ? -exponent : exponent);
            for (int k = static_cast<int>(r.ptr - buf); k < e.minDigits; ++k) out += '0';
            out.append(buf, r.ptr);
        });
}

// A scientific section's digits: as many significant ones as the section has placeholders, the
// integer places filled, the rest of the scale left to the exponent, which is returned.
int ScaleForExponent(Number& n, const CustomPlan& p) {
    if (n.IsZero()) return 0;
    n.scale += p.shift;
    RoundAway(n, p.intPlaceholders + p.fracPlaceholders);
    if (n.IsZero()) return 0;
    const int exponent = n.scale - p.intPlaceholders;
    n.scale = p.intPlaceholders;
    return exponent;
}

// `src` holds exact digits: the platform's custom formats start from 15 (double) or 7 (float)
// significant digits, not from the full binary value.
void AppendCustom(std::string& out, std::string_view format, const Source& src, bool negative, const Culture& c) {
    std::string_view sections[3];
    const int count = SplitSections(format, sections);
    const bool zero = src.n.IsZero();
    int chosen = 0;
    if (negative && !zero && count >= 2 && !sections[1].empty()) chosen = 1;
    if (zero && count >= 3 && !sections[2].empty()) chosen = 2;

    CustomPlan plan = PlanSection(sections[chosen]);
    if (plan.scientific) {
        const int exponent = ScaleForExponent(src.n, plan);
        AppendSection(out, sections[chosen], src.n, plan, negative && chosen == 0, exponent, c);
        return;
    }
    src.Fixed(plan.fracPlaceholders, plan.shift);
    if (src.n.IsZero() && !zero && count >= 3 && !sections[2].empty()) {
        // Non-zero, but zero once rounded: the zero section writes it.
        chosen = 2;
        plan = PlanSection(sections[2]);
    }
    AppendSection(out, sections[chosen], src.n, plan, negative && chosen == 0, 0, c);
}

bool AppendSpecial(std::string& out, double v, const Culture& c) {
    if (std::isnan(v)) {
        out += c.NaNSymbol;
        return true;
    }
    if (std::isinf(v)) {
        out += v < 0 ? c.NegativeInfinitySymbol : c.PositiveInfinitySymbol;
        return true;
    }
    return false;
}

// The formats shared by integers and floating-point values. `shortestDigits` is where the default
// text of a double (15) or float (7) turns to an exponent.
void AppendReal(std::string& out, const Source& src, bool negative, const Standard& s, int shortestDigits,
                const Culture& c) {
    const char upper = static_cast<char>(s.letter & ~0x20);
    const char expLetter = s.letter == upper ? 'E' : 'e';
    switch (upper) {
        case 'F':
        case 'N': {
            const int precision = s.precision < 0 ? c.NumberDecimalDigits : s.precision;
            src.Fixed(precision);
            AppendSign(out, negative, src.n, c);
            AppendFixedBody(out, src.n, precision, upper == 'N', c);
            return;
        }
        case 'E': {
            const int precision = s.precision < 0 ? 6 : s.precision;
            src.Significant(precision + 1);
            AppendSign(out, negative, src.n, c);
            AppendScientific(out, src.n, precision, expLetter, c);
            return;
        }
        case 'P': {
            const int precision = s.precision < 0 ? c.PercentDecimalDigits : s.precision;
            src.Fixed(precision, 2);
            AppendPercent(out, negative, src.n, precision, c);
            return;
        }
        case 'C': {
            const int precision = s.precision < 0 ? c.CurrencyDecimalDigits : s.precision;
            src.Fixed(precision);
            AppendCurrency(out, negative, src.n, precision, c);
            return;
        }
        case 'G':
        case 'R': {
            int maxDigits = 0;
            if (upper == 'G' && s.precision > 0) {
                src.Significant(s.precision);
                maxDigits = s.precision;
            } else {
                // `n` holds the shortest round-trip digits.
                maxDigits = src.n.count > shortestDigits ? src.n.count : shortestDigits;
            }
            AppendSign(out, negative, src.n, c);
            AppendGeneral(out, src.n, maxDigits, expLetter, c);
            return;
        }
        default: break;
    }
}

void AppendFloating(std::string& out, double v, bool isFloat, std::string_view format, const Culture& c) {
    if (AppendSpecial(out, v, c)) return;
    const bool negative = std::signbit(v);
    const double magnitude = std::fabs(v);
    Standard s;
    Number n;
    char buf[64];
    const auto readShortest = [&]() {
        const auto r =
            isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(magnitude), std::chars_format::scientific)
                    : std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
        ReadShortestScientific(n, buf, r.ptr);
    };
    if (format.empty()) {
        // "G" with no precision, the text of every "{0}": the shortest round-trip digits.
        readShortest();
        AppendSign(out, negative, n, c);
        AppendGeneral(out, n, n.count > (isFloat ? 7 : 15) ? n.count : (isFloat ? 7 : 15), 'E', c);
        return;
    }
    if (!ParseStandard(format, s)) {
        // Custom formats see 15 significant digits of a double and 7 of a float, as the platform's
        // do, so that "0.00" writes 1.005 as "1.01" and "0.####" writes no binary noise.
        if (isFloat) {
            readShortest();
            RoundAway(n, 7);
        } else if (magnitude != 0.0) {
            DoubleSignificant(n, magnitude, 15);
        } else {
            n.count = 0;
        }
        AppendCustom(out, format, Source{n}, negative, c);
        return;
    }
    const char upper = static_cast<char>(s.letter & ~0x20);
    if (upper == 'D' || upper == 'X') {
        throw FormatError("Format \"" + std::string(format) + "\" is for integers only");
    }
    if (std::string_view("CEFGNPR").find(upper) == std::string_view::npos) BadFormat(format);
    const bool shortest = upper == 'R' || (upper == 'G' && s.precision <= 0);
    if (isFloat || shortest) readShortest();
    const Source src{n, isFloat || shortest ? nullptr : &magnitude};
    AppendReal(out, src, negative, s, isFloat ? 7 : 15, c);
}

}  // namespace

void AppendInteger(std::string& out, std::uint64_t bits, bool isSigned, int widthBits, std::string_view format,
                   const Culture& c) {
    const bool negative = isSigned && static_cast<std::int64_t>(bits) < 0;
    const std::uint64_t magnitude = negative ? ~bits + 1 : bits;
    char buf[32];
    if (format.empty()) {
        // "G" with no precision, the text of every "{0}": the plain digits.
        if (negative) out += c.NegativeSign;
        out.append(buf, std::to_chars(buf, buf + sizeof buf, magnitude).ptr);
        return;
    }
    Standard s;
    if (!ParseStandard(format, s)) {
        Number n;
        const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
        Read(n, buf, r.ptr);
        AppendCustom(out, format, Source{n}, negative, c);
        return;
    }
    const char upper = static_cast<char>(s.letter & ~0x20);
    if (upper == 'D' || ((upper == 'G' || upper == 'R') && s.precision <= 0)) {
        if (negative) out += c.NegativeSign;
        const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
        for (int k = static_cast<int>(r.ptr - buf); k < s.precision; ++k) out += '0';
        out.append(buf, r.ptr);
        return;
    }
    if (upper == 'X') {
        const std::uint64_t masked = widthBits >= 64 ? bits : bits & ((std::uint64_t{1} << widthBits) - 1);
        auto r = std::to_chars(buf, buf + sizeof buf, masked, 16);
        if (s.letter == 'X')
            for (char* p = buf; p < r.ptr; ++p)
                if (*p >= 'a') *p = static_cast<char>(*p - 'a' + 'A');
        for (int k = static_cast<int>(r.ptr - buf); k < s.precision; ++k) out += '0';
        out.append(buf, r.ptr);
        return;
    }
    if (std::string_view("CEFGNP").find(upper) == std::string_view::npos) BadFormat(format);
    Number n;
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
    Read(n, buf, r.ptr);
    AppendReal(out, Source{n}, negative, s, 0, c);
}

void AppendDouble(std::string& out, double value, std::string_view format, const Culture& culture) {
    AppendFloating(out, value, false, format, culture);
}

void AppendFloat(std::string& out, float value, std::string_view format, const Culture& culture) {
    AppendFloating(out, static_cast<double>(value), true, format, culture);
}

}  // namespace Host
