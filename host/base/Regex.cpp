/*
 * Runs regular expressions on PCRE2 after rewriting the pattern so that its classes and escapes
 * keep the meaning callers expect. Translate produces the rewritten text, Compile turns it into a
 * shared, immutable Compiled, and MatchAt runs that once against UTF-8 text. ForEach repeats
 * MatchAt along the text and carries Matches, Replace and Split. Public calls wrap their input in
 * a Subject first, because matching skips PCRE2's own UTF-8 check. The static overloads go through
 * Cached, which keeps compiled patterns behind a mutex.
 */
#include "host/base/Regex.h"

// Must precede the include: it makes the unsuffixed pcre2_ names stand for the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

#include "host/base/Utf8.h"

namespace Host {

// One compiled pattern, shared by copies of a Regex and by the cache. Nothing changes it once
// Compile returns, and each match brings its own match data, so threads can use it together.
// Copying is deleted because the destructor frees `code`.
struct Regex::Compiled {
    std::string pattern;
    RegexOptions options = RegexOptions::None;
    pcre2_code* code = nullptr;
    std::size_t captureCount = 0;
    // Name and group number pairs, held by their own pointer so that a RegexMatch can look up
    // names after the Regex is gone.
    std::shared_ptr<const std::vector<std::pair<std::string, std::size_t>>> names;

    Compiled() = default;
    Compiled(const Compiled&) = delete;
    Compiled& operator=(const Compiled&) = delete;
    ~Compiled() {
        if (code) pcre2_code_free(code);
    }
};

namespace {

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A pattern rewritten into PCRE2's spelling (see the header), with the source offset of every
// byte so that compile errors point into the pattern the caller wrote.
struct Translated {
    std::string text;
    // Runs parallel to `text`, one entry per byte; both Emit overloads must extend the two
    // together.
    std::vector<std::size_t> origin;

    void Emit(std::string_view piece, std::size_t from) {
        text.append(piece);
        origin.insert(origin.end(), piece.size(), from);
    }
    // Keeps the other piece's own offsets, so an error inside a set still points at the exact
    // character.
    void Emit(const Translated& other) {
        text += other.text;
        origin.insert(origin.end(), other.origin.begin(), other.origin.end());
    }
};

// The system's word and space characters, as the body of a character set. PCRE2's own classes
// differ: its "\w" takes every number and no marks, its "\s" the Mongolian vowel separator.
constexpr std::string_view kWordSet = "\\p{L}\\p{Mn}\\p{Nd}\\p{Pc}";
// The vertical tab is written as a code because PCRE2 reads "\v" as a class of all vertical space.
constexpr std::string_view kSpaceSet = "\\t\\n\\x{0B}\\f\\r\\x{85}\\p{Z}";
// The characters that UTF-16 stores as surrogate pairs. Here they are single characters, so
// "\p{Cs}" is mapped onto this range.
constexpr std::string_view kBeyondBasicPlane = "\\x{10000}-\\x{10FFFF}";

// The set a class escape ("\w", "\W", "\s", "\S") stands for; empty for any other letter.
std::string_view ClassEscapeSet(char letter) {
    // Upper and lower case give the same set; the caller applies the complement.
    switch (letter) {
        case 'w':
        case 'W': return kWordSet;
        case 's':
        case 'S': return kSpaceSet;
        default: return {};
    }
}

// The length of the escape at p[i] (a backslash) that is copied as it stands: "\Q...\E" quotes
// everything up to "\E", "\cX" takes the next character whatever it is, anything else is a pair.
std::size_t VerbatimLength(std::string_view p, std::size_t i) {
    // Needs a character after the backslash, which Translate checks before calling.
    const char n = p[i + 1];
    if (n == 'Q') {
        // Without a closing "\E" the quotation runs to the end of the pattern.
        const std::size_t end = p.find("\\E", i + 2);
        return end == std::string_view::npos ? p.size() - i : end + 2 - i;
    }
    if (n == 'c' && i + 2 < p.size()) return 3;
    return 2;
}

// A character set being read: the parts it holds as they are, and the complements of sets
// ("\W", "\S") that PCRE2 cannot put inside one set with the system's meaning.
struct CharacterSet {
    std::size_t start = 0;  // offset of its "["
    bool negated = false;
    Translated items;
    std::vector<std::string_view> complements;

    // "[items\Wx]" is "(?:[items]|[^W]|[^X])"; "[^items\Wx]" is "(?:(?![items])(?=[X])[W])".
    void EmitTo(Translated& t) const {
        // The plain case: the set can be written back as one PCRE2 set.
        if (complements.empty()) {
            t.Emit(negated ? "[^" : "[", start);
            t.Emit(items);
            t.Emit("]", start);
            return;
        }
        t.Emit("(?:", start);
        if (!negated) {
            // An empty "[]" must not be written: PCRE2 would take the "]" as a literal first
            // member and read on. "[\W]" therefore yields only the complement part.
            if (!items.text.empty()) {
                t.Emit("[", start);
                t.Emit(items);
                t.Emit("]|", start);
            }
            for (std::size_t k = 0; k < complements.size(); ++k)
                t.Emit((k ? "|[^" : "[^") + std::string(complements[k]) + "]", start);
        } else {
            if (!items.text.empty()) {
                t.Emit("(?![", start);
                t.Emit(items);
                t.Emit("])", start);
            }
            // A negated set must satisfy every condition for the same character, so all but the
            // first are lookaheads and the last piece consumes it. "[^a\W]" becomes "not a"
            // followed by one word character.
            for (std::size_t k = 1; k < complements.size(); ++k)
                t.Emit("(?=[" + std::string(complements[k]) + "])", start);
            t.Emit("[" + std::string(complements[0]) + "]", start);
        }
        // The group makes a following quantifier apply to the whole construct.
        t.Emit(")", start);
    }
};

// Single pass over the pattern. While `set` is engaged, output collects in its items; the closing
// "]" writes the finished set to the main text. Branches that take more than one character advance
// i to the last one, and the loop steps past it.
Translated Translate(std::string_view p) {
    Translated t;
    t.text.reserve(p.size() + 16);
    std::optional<CharacterSet> set;
    for (std::size_t i = 0; i < p.size(); ++i) {
        Translated& out = set ? set->items : t;
        const char c = p[i];
        if (c == '\\' && i + 1 < p.size()) {
            const char n = p[i + 1];
            if (n == 'u' && i + 5 < p.size() && IsHex(p[i + 2]) && IsHex(p[i + 3]) && IsHex(p[i + 4]) &&
                IsHex(p[i + 5])) {
                out.Emit("\\x{" + std::string(p.substr(i + 2, 4)) + "}", i);
                i += 5;
                continue;
            }
            if ((n == 'p' || n == 'P') && p.substr(i + 2, 4) == "{Cs}") {
                const bool negated = n == 'P';
                // Inside a set only the bare range may be added; outside, it needs brackets of its
                // own.
                if (set)
                    out.Emit(negated ? "\\x{0}-\\x{FFFF}" : kBeyondBasicPlane, i);
                else
                    out.Emit((negated ? "[^" : "[") + std::string(kBeyondBasicPlane) + "]", i);
                i += 5;
                continue;
            }
            if (const std::string_view body = ClassEscapeSet(n); !body.empty()) {
                const bool complement = n == 'W' || n == 'S';
                if (!set)
                    out.Emit((complement ? "[^" : "[") + std::string(body) + "]", i);
                else if (complement)
                    set->complements.push_back(body);
                else
                    out.Emit(body, i);
                ++i;
                continue;
            }
            if (!set && (n == 'b' || n == 'B')) {  // inside a set "\b" is a backspace
                // A boundary has a word character on exactly one side. Spelling it with
                // lookarounds ties it to the same word set as "\w"; at either end of the text the
                // negative lookaround succeeds, as nothing is there.
                const std::string w = "[" + std::string(kWordSet) + "]";
                out.Emit(n == 'b' ? "(?:(?<=" + w + ")(?!" + w + ")|(?<!" + w + ")(?=" + w + "))"
                                  : "(?:(?<=" + w + ")(?=" + w + ")|(?<!" + w + ")(?!" + w + "))",
                         i);
                ++i;
                continue;
            }
            // Copying the escape whole keeps its second character from being interpreted, so "\["
            // does not open a set.
            const std::size_t length = VerbatimLength(p, i);
            out.Emit(p.substr(i, length), i);
            i += length - 1;
            continue;
        }
        if (!set && c == '[') {
            set.emplace();
            set->start = i;
            if (i + 1 < p.size() && p[i + 1] == '^') ++i, set->negated = true;
            if (i + 1 < p.size() && p[i + 1] == ']') ++i, set->items.Emit("]", i);  // a leading "]" is literal
            continue;
        }
        // A bracket inside a set is literal. Unescaped, PCRE2 could read "[:" as the start of a
        // POSIX class.
        if (set && c == '[') {
            out.Emit("\\[", i);
            continue;
        }
        if (set && c == ']') {
            set->EmitTo(t);
            set.reset();
            continue;
        }
        out.Emit(p.substr(i, 1), i);
    }
    // An unclosed set goes out as it is, for PCRE2 to report.
    if (set) {
        t.Emit(set->negated ? "[^" : "[", set->start);
        t.Emit(set->items);
    }
    // One extra entry, so that an error reported at the very end of the text maps to the end of
    // the pattern.
    t.origin.push_back(p.size());
    return t;
}

// Messages longer than the buffer are cut short but still terminated.
std::string ErrorText(int code) {
    PCRE2_UCHAR buffer[256];
    pcre2_get_error_message(code, buffer, sizeof buffer);
    return reinterpret_cast<const char*>(buffer);
}

// Returns null when the pattern does not compile, filling whichever of the two outputs were
// supplied. The offset refers to the caller's pattern, not to the translated one.
std::shared_ptr<const Regex::Compiled> Compile(std::string_view pattern, RegexOptions options, std::string* error,
                                               std::size_t* errorOffset) {
    auto c = std::make_shared<Regex::Compiled>();
    c->pattern = std::string(pattern);
    c->options = options;
    // UTF makes matching work on characters rather than bytes; UCP makes classes such as "\d"
    // follow Unicode properties.
    std::uint32_t flags = PCRE2_UTF | PCRE2_UCP;
    if (HasOption(options, RegexOptions::IgnoreCase)) flags |= PCRE2_CASELESS;
    if (HasOption(options, RegexOptions::Multiline)) flags |= PCRE2_MULTILINE;
    if (HasOption(options, RegexOptions::Singleline)) flags |= PCRE2_DOTALL;
    const Translated translated = Translate(pattern);
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    // Only "\n" counts as a line end for ".", "^" and "$", whatever default the library was built
    // with.
    pcre2_set_newline(context, PCRE2_NEWLINE_LF);
    int code = 0;
    PCRE2_SIZE offset = 0;
    c->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.text.data()), translated.text.size(), flags, &code,
                            &offset, context);
    pcre2_compile_context_free(context);
    if (!c->code) {
        if (error) *error = ErrorText(code);
        // PCRE2's offset counts bytes of the translated text; `origin` leads back to the source.
        // The clamp is within bounds because Translate leaves at least one entry.
        if (errorOffset) *errorOffset = translated.origin[std::min<std::size_t>(offset, translated.origin.size() - 1)];
        return nullptr;
    }
    pcre2_jit_compile(c->code, PCRE2_JIT_COMPLETE);  // falls back to the interpreter when unavailable
    std::uint32_t count = 0, nameCount = 0, entrySize = 0;
    PCRE2_SPTR table = nullptr;
    pcre2_pattern_info(c->code, PCRE2_INFO_CAPTURECOUNT, &count);
    pcre2_pattern_info(c->code, PCRE2_INFO_NAMECOUNT, &nameCount);
    pcre2_pattern_info(c->code, PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
    pcre2_pattern_info(c->code, PCRE2_INFO_NAMETABLE, &table);
    c->captureCount = count;
    auto names = std::make_shared<std::vector<std::pair<std::string, std::size_t>>>();
    for (std::uint32_t i = 0; i < nameCount; ++i) {
        // Each entry is a two-byte group number, high byte first, then the zero-terminated name:
        // bytes 1 and 2 mean group 258.
        const PCRE2_SPTR entry = table + i * entrySize;
        const std::size_t number = (static_cast<std::size_t>(entry[0]) << 8) | entry[1];
        names->emplace_back(reinterpret_cast<const char*>(entry + 2), number);
    }
    c->names = std::move(names);
    return c;
}

std::string CompileMessage(std::string_view pattern, std::size_t offset, const std::string& reason) {
    return "invalid regular expression \"" + std::string(pattern) + "\" at offset " + std::to_string(offset) + ": " +
           reason;
}

// The text matched against: the input itself when it is valid UTF-8, else its cleaned copy.
struct Subject {
    explicit Subject(std::string_view input) {
        if (Utf8::IsValid(input)) {
            text = input;
        } else {
            cleaned = Utf8::Sanitize(input);
            text = cleaned;
        }
    }
    std::string cleaned;
    std::string_view text;
};

std::size_t NextCharEnd(std::string_view text, std::size_t pos) {
    // Stepping beyond the end is what stops ForEach after an empty match there.
    if (pos >= text.size()) return pos + 1;
    Utf8::Decode(text, pos);
    return pos;
}

}  // namespace

// No match gives a result without groups; other PCRE2 errors, such as an exhausted match limit,
// throw RegexError. The whole text is passed along with the start, so lookbehinds see what comes
// before it and "^" does not match merely because the search starts there.
RegexMatch Regex::MatchAt(const Compiled& c, std::string_view text, std::size_t start) {
    RegexMatch result;
    result.names_ = c.names;
    if (start > text.size()) return result;
    // A start inside a character moves on to the next one (PCRE2 must start on a boundary).
    while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(c.code, nullptr);
    // The UTF check may be skipped only because callers pass a Subject's text and the start was
    // just moved to a boundary.
    const int rc = pcre2_match(c.code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start,
                               PCRE2_NO_UTF_CHECK, data, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) {
        pcre2_match_data_free(data);
        return result;
    }
    if (rc < 0) {
        const std::string reason = ErrorText(rc);
        // Freed by hand on every way out, here before the throw.
        pcre2_match_data_free(data);
        throw RegexError(c.pattern, 0, "matching \"" + c.pattern + "\" failed: " + reason);
    }
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    result.groups_.resize(c.captureCount + 1);
    for (std::size_t g = 0; g <= c.captureCount; ++g) {
        const PCRE2_SIZE b = ovector[2 * g], e = ovector[2 * g + 1];
        // rc is one more than the highest group that took part. Later groups, and skipped ones in
        // between, keep their default failed state.
        if (b == PCRE2_UNSET || static_cast<int>(g) >= rc) continue;
        RegexGroup& group = result.groups_[g];
        group.success = true;
        group.index = b;
        group.length = e - b;
        // A copy, so the match does not depend on the text staying alive.
        group.value = std::string(text.substr(b, e - b));
    }
    pcre2_match_data_free(data);
    return result;
}

// Visits matches from left to right without overlap; a negative count means no limit, and 0 visits
// none.
void Regex::ForEach(const Compiled& c, std::string_view text, int count,
                    const std::function<void(const RegexMatch&)>& visit) {
    std::size_t start = 0;
    for (int found = 0; start <= text.size() && (count < 0 || found < count); ++found) {
        RegexMatch m = MatchAt(c, text, start);
        if (!m.Success()) break;
        const std::size_t end = m.Index() + m.Length();
        // After an empty match the search moves on by one whole character, otherwise it would find
        // the same place forever.
        start = m.Length() == 0 ? NextCharEnd(text, end) : end;
        visit(m);
    }
}

// `reason` becomes the complete what() text, so callers pass a finished message.
RegexError::RegexError(const std::string& pattern, std::size_t offset, const std::string& reason)
    : std::runtime_error(reason), pattern_(pattern), offset_(offset) {}

const RegexGroup& RegexMatch::Group(std::size_t number) const {
    // Static, so the returned reference stays valid after the match is gone.
    static const RegexGroup kFailed;
    return number < groups_.size() ? groups_[number] : kFailed;
}

const RegexGroup& RegexMatch::Group(std::string_view name) const {
    if (names_)
        for (const auto& [groupName, number] : *names_)
            if (groupName == name) return Group(number);
    // This number is one past the last group, which yields the shared failed group.
    return Group(groups_.size());
}

Regex::Regex(std::string_view pattern, RegexOptions options) {
    std::string reason;
    std::size_t offset = 0;
    compiled_ = Compile(pattern, options, &reason, &offset);
    if (!compiled_) throw RegexError(std::string(pattern), offset, CompileMessage(pattern, offset, reason));
}

// Reports a bad pattern through an empty result and `error` instead of throwing RegexError.
std::optional<Regex> Regex::TryCreate(std::string_view pattern, RegexOptions options, std::string* error) {
    std::string reason;
    std::size_t offset = 0;
    auto compiled = Compile(pattern, options, &reason, &offset);
    if (!compiled) {
        if (error) *error = CompileMessage(pattern, offset, reason);
        return std::nullopt;
    }
    return Regex(std::move(compiled));
}

bool Regex::IsValid(std::string_view pattern, RegexOptions options, std::string* error) {
    // Performs a full compile and discards it; to use the pattern afterwards, keep the result of
    // TryCreate.
    return TryCreate(pattern, options, error).has_value();
}

bool Regex::IsMatch(std::string_view input) const {
    return Match(input).Success();
}

RegexMatch Regex::Match(std::string_view input, std::size_t startAt) const {
    const Subject subject(input);
    return MatchAt(*compiled_, subject.text, startAt);
}

std::vector<RegexMatch> Regex::Matches(std::string_view input) const {
    const Subject subject(input);
    std::vector<RegexMatch> all;
    ForEach(*compiled_, subject.text, -1, [&](const RegexMatch& m) { all.push_back(m); });
    return all;
}

namespace {
// Appends `replacement` for match `m`, expanding the substitutions listed in the header.
void Expand(std::string& out, std::string_view replacement, const RegexMatch& m, std::string_view input,
            const Regex::Compiled& c) {
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const char ch = replacement[i];
        // A "$" that ends the text or starts no known substitution is copied literally.
        if (ch != '$' || i + 1 >= replacement.size()) {
            out += ch;
            continue;
        }
        const char n = replacement[i + 1];
        if (n == '$') {
            out += '$';
            ++i;
        } else if (n == '&') {
            out += m.Value();
            ++i;
        } else if (n == '`') {
            out.append(input.substr(0, m.Index()));
            ++i;
        } else if (n == '\'') {
            out.append(input.substr(m.Index() + m.Length()));
            ++i;
        } else if (n == '_') {
            out.append(input);
            ++i;
        } else if (n >= '0' && n <= '9') {
            // The longest run of digits that names a group, as "$10" with one group is "$1" then "0".
            std::size_t j = i + 1, number = 0, used = 0, best = 0;
            // At most nine digits are read, which keeps the number from overflowing.
            while (j < replacement.size() && replacement[j] >= '0' && replacement[j] <= '9' && j - i <= 9) {
                number = number * 10 + static_cast<std::size_t>(replacement[j] - '0');
                ++j;
                if (number <= c.captureCount) {
                    used = j - i - 1;
                    best = number;
                }
            }
            if (used == 0) {
                out += '$';
                continue;
            }
            out += m.Group(best).value;
            // Only the digits that were used are skipped; the rest follow as ordinary text.
            i += used;
        } else if (n == '{') {
            const std::size_t close = replacement.find('}', i + 2);
            const std::string_view name =
                close == std::string_view::npos ? std::string_view() : replacement.substr(i + 2, close - i - 2);
            const RegexGroup* group = nullptr;
            // An all-digit name is a group number; the length limit keeps stoul from throwing
            // out_of_range.
            if (!name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos && name.size() <= 9) {
                const std::size_t number = std::stoul(std::string(name));
                if (number <= c.captureCount) group = &m.Group(number);
            } else if (!name.empty()) {
                for (const auto& [groupName, number] : *c.names)
                    if (groupName == name) group = &m.Group(number);
            }
            if (!group) {
                // An unknown name or a missing "}" writes just the "$"; the loop then copies the
                // brace and what follows as plain text.
                out += '$';
                continue;
            }
            out += group->value;
            i = close;
        } else {
            out += '$';
        }
    }
}
}  // namespace

std::string Regex::Replace(std::string_view input, std::string_view replacement, int count) const {
    const Subject subject(input);
    const Compiled& c = *compiled_;
    // The overload builds a Subject again, but this text is already valid and passes through
    // unchanged, so match offsets fit the text given to Expand.
    return Replace(
        subject.text,
        [&](const RegexMatch& m) {
            std::string piece;
            Expand(piece, replacement, m, subject.text, c);
            return piece;
        },
        count);
}

std::string Regex::Replace(std::string_view input, const std::function<std::string(const RegexMatch&)>& evaluator,
                           int count) const {
    const Subject subject(input);
    std::string out;
    std::size_t last = 0;
    ForEach(*compiled_, subject.text, count, [&](const RegexMatch& m) {
        // `last` is the end of the previous match; the text between matches is copied untouched.
        // Replacing digits with "#" in "a1b2" builds "a#", then "a#b#".
        out.append(subject.text.substr(last, m.Index() - last));
        out += evaluator(m);
        last = m.Index() + m.Length();
    });
    out.append(subject.text.substr(last));
    return out;
}

// Captured groups are placed between the pieces: "a,b" split by "(,)" gives "a", ",", "b". Without
// a match the result is the whole input as one piece. An empty pattern on "ab" gives "", "a", "b",
// "".
std::vector<std::string> Regex::Split(std::string_view input) const {
    const Subject subject(input);
    std::vector<std::string> parts;
    std::size_t last = 0;
    ForEach(*compiled_, subject.text, -1, [&](const RegexMatch& m) {
        parts.emplace_back(subject.text.substr(last, m.Index() - last));
        for (std::size_t g = 1; g < m.GroupCount(); ++g)
            if (m.Group(g).success) parts.push_back(m.Group(g).value);
        last = m.Index() + m.Length();
    });
    parts.emplace_back(subject.text.substr(last));
    return parts;
}

// Makes text match itself outside a character set: "a.b" becomes "a\.b". Blanks and "#" are
// included because extended mode would otherwise ignore them or start a comment. "]", "}" and "-"
// stay bare, so the result is not meant for use inside a set.
std::string Regex::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char ch : text) {
        switch (ch) {
            case '\\':
            case '*':
            case '+':
            case '?':
            case '|':
            case '{':
            case '[':
            case '(':
            case ')':
            case '^':
            case '$':
            case '.':
            case '#':
            case ' ':
                out += '\\';
                out += ch;
                break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\f': out += "\\f"; break;
            default: out += ch;
        }
    }
    return out;
}

Regex Regex::Cached(std::string_view pattern, RegexOptions options) {
    // Patterns in code are few and fixed; the bound only guards against patterns built from data.
    static constexpr std::size_t kMaxEntries = 128;
    static std::mutex mutex;
    static std::map<std::pair<std::string, unsigned>, std::shared_ptr<const Compiled>, std::less<>> cache;
    // Options belong to the key, as they change the compiled code.
    std::pair<std::string, unsigned> key(std::string(pattern), static_cast<unsigned>(options));
    {
        std::lock_guard lock(mutex);
        if (auto it = cache.find(key); it != cache.end()) return Regex(it->second);
    }
    // Two threads may compile the same pattern at once; the first emplace wins and both results
    // work. A pattern that throws is not cached.
    Regex compiled(pattern, options);  // throws outside the lock
    std::lock_guard lock(mutex);
    // Emptying the cache does not disturb a Regex already handed out, since each shares ownership
    // of its Compiled.
    if (cache.size() >= kMaxEntries) cache.clear();
    cache.emplace(std::move(key), compiled.compiled_);
    return compiled;
}

bool Regex::IsMatch(std::string_view input, std::string_view pattern, RegexOptions options) {
    return Cached(pattern, options).IsMatch(input);
}
RegexMatch Regex::Match(std::string_view input, std::string_view pattern, RegexOptions options) {
    return Cached(pattern, options).Match(input);
}
std::string Regex::Replace(std::string_view input, std::string_view pattern, std::string_view replacement,
                           RegexOptions options) {
    return Cached(pattern, options).Replace(input, replacement);
}
std::vector<std::string> Regex::Split(std::string_view input, std::string_view pattern, RegexOptions options) {
    return Cached(pattern, options).Split(input);
}

// The pattern as the caller wrote it, not the translated text.
const std::string& Regex::Pattern() const {
    return compiled_->pattern;
}
RegexOptions Regex::Options() const {
    return compiled_->options;
}

}  // namespace Host
