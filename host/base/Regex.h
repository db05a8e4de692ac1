// Host::Regex: regular expressions over UTF-8 text (PCRE2 with Unicode properties), written in the
// system's pattern syntax. Compiled patterns are immutable and shared; any thread may match.
//
// Pattern syntax is Perl-style with these translations done before compiling:
//  - "\uXXXX" (exactly four hex digits) is the code point U+XXXX.
//  - "\p{Cs}" (surrogate code units) cannot occur in valid UTF-8, where a character beyond
//    U+FFFF is one code point rather than a surrogate pair. It matches a code point above U+FFFF
//    instead, so a test or removal of "\p{Cs}" finds exactly the texts and characters that the
//    UTF-16 form would (one match per such character, where UTF-16 sees two units). "\P{Cs}"
//    is the complement.
//  - "[" inside a character class is a literal bracket (no POSIX "[:alpha:]" classes, no class
//    subtraction).
//  - "\w" is a letter, a non-spacing mark, a decimal digit or connector punctuation
//    ([\p{L}\p{Mn}\p{Nd}\p{Pc}]: no other numbers, no spacing marks), "\W" the rest, and "\b"/"\B"
//    the boundary between them; "\s" is Unicode white space (\t \n \v \f \r U+0085 and \p{Z}).
//    Inside a set too ("[^\W_]"); "\Q...\E" and "[\b]" (a backspace) are left alone.
// "\d" is a decimal digit (\p{Nd}) and case folding follows Unicode. "." does not match "\n"
// unless Singleline; "$" matches at the end and before a final "\n". Groups are numbered by their
// opening parenthesis, named groups included. Indexes and lengths count bytes of the UTF-8 text.
// Input that is not valid UTF-8 is matched as if each malformed sequence were U+FFFD; indexes
// then refer to that cleaned text.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/EnumNames.h"

namespace Host {

enum class RegexOptions : unsigned {
    None = 0,
    IgnoreCase = 1,
    Multiline = 2,   // "^" and "$" also at line breaks
    Singleline = 4,  // "." also matches "\n"
};
HOST_ENUM_NAMES(RegexOptions, None, IgnoreCase, Multiline, Singleline);
constexpr RegexOptions operator|(RegexOptions a, RegexOptions b) {
    return static_cast<RegexOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasOption(RegexOptions set, RegexOptions o) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(o)) != 0;
}

// A pattern that does not compile, or a match that ran out of its backtracking budget.
class RegexError : public std::runtime_error {
public:
    RegexError(const std::string& pattern, std::size_t offset, const std::string& reason);
    const std::string& Pattern() const { return pattern_; }
    // Byte offset in the pattern where compiling stopped.
    std::size_t Offset() const { return offset_; }

private:
    std::string pattern_;
    std::size_t offset_;
};

struct RegexGroup {
    bool success = false;  // false for a group that took part in no match
    std::string value;
    std::size_t index = 0;
    std::size_t length = 0;
};

class RegexMatch {
public:
    bool Success() const { return !groups_.empty() && groups_[0].success; }
    const std::string& Value() const { return Group(0).value; }
    std::size_t Index() const { return Group(0).index; }
    std::size_t Length() const { return Group(0).length; }
    // Group 0 is the whole match; a number or name the pattern does not have gives a failed group.
    const RegexGroup& Group(std::size_t number) const;
    const RegexGroup& Group(std::string_view name) const;
    // Groups including group 0 (0 for a failed match).
    std::size_t GroupCount() const { return groups_.size(); }

private:
    friend class Regex;
    std::vector<RegexGroup> groups_;
    std::shared_ptr<const std::vector<std::pair<std::string, std::size_t>>> names_;
};

class Regex {
public:
    // Throws RegexError when the pattern does not compile.
    explicit Regex(std::string_view pattern, RegexOptions options = RegexOptions::None);
    static std::optional<Regex> TryCreate(std::string_view pattern, RegexOptions options = RegexOptions::None,
                                          std::string* error = nullptr);
    static bool IsValid(std::string_view pattern, RegexOptions options = RegexOptions::None,
                        std::string* error = nullptr);

    bool IsMatch(std::string_view input) const;
    // The first match at or after byte `startAt`.
    RegexMatch Match(std::string_view input, std::size_t startAt = 0) const;
    // Every non-overlapping match; after an empty match the search moves on by one character.
    std::vector<RegexMatch> Matches(std::string_view input) const;
    // Replaces every match (or the first `count` when count >= 0). In `replacement`, "$1" and
    // "${1}" insert a group by number, "${name}" by name, "$&" the match, "$`" and "$'" the text
    // before and after it, "$_" the whole input and "$$" a dollar sign; anything else is literal.
    std::string Replace(std::string_view input, std::string_view replacement, int count = -1) const;
    std::string Replace(std::string_view input, const std::function<std::string(const RegexMatch&)>& evaluator,
                        int count = -1) const;
    // The texts between matches, with the texts of the captured groups of each match between them.
    std::vector<std::string> Split(std::string_view input) const;

    // `text` with every metacharacter escaped, so that it matches itself.
    static std::string Escape(std::string_view text);

    // One-off forms: compiled patterns are kept in a small cache, keyed by pattern and options.
    static bool IsMatch(std::string_view input, std::string_view pattern, RegexOptions options = RegexOptions::None);
    static RegexMatch Match(std::string_view input, std::string_view pattern,
                            RegexOptions options = RegexOptions::None);
    static std::string Replace(std::string_view input, std::string_view pattern, std::string_view replacement,
                               RegexOptions options = RegexOptions::None);
    static std::vector<std::string> Split(std::string_view input, std::string_view pattern,
                                          RegexOptions options = RegexOptions::None);

    const std::string& Pattern() const;
    RegexOptions Options() const;

    struct Compiled;

private:
    explicit Regex(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}
    static Regex Cached(std::string_view pattern, RegexOptions options);
    static RegexMatch MatchAt(const Compiled& c, std::string_view text, std::size_t start);
    static void ForEach(const Compiled& c, std::string_view text, int count,
                        const std::function<void(const RegexMatch&)>& visit);
    std::shared_ptr<const Compiled> compiled_;
};

}  // namespace Host
