/*
 * Turns text holding Arabic into joined letter forms in visual order, for drawing from left to
 * right, and swaps fonts and anchors to match. Fix balances the rich-text tags per line with
 * PrepareTags, then has FixRTL join the letters in ShapeLetters and reverse them in Reorder. The
 * Fix that takes a LineLayout joins first, lets the layout choose line breaks while the text is
 * still in reading order, and reorders line by line in FixLines. The active source, the font
 * loader and the font map are state shared by all callers.
 */
#include "core/Runtime/UI/RTL/RTLSupport.h"

#include <fribidi.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>

#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/base/Utf8.h"
#include "host/loop/EngineLocal.h"
#include "host/ui/Font.h"
#include "host/ui/Text.h"

namespace {

// Null until SetActiveSource is called, which IsActive reads as off.
bool (*g_activeSource)() = nullptr;

constexpr char16_t kNewLine = u'\n';

bool StartsWithAt(std::u16string_view text, std::size_t pos, std::string_view marker) {
    // A marker that would run past the end is no match, so callers may ask at any position.
    if (pos + marker.size() > text.size()) return false;
    for (std::size_t k = 0; k < marker.size(); ++k)
        if (text[pos + k] != static_cast<char16_t>(marker[k])) return false;
    return true;
}

bool StartsWithAt(const std::vector<char32_t>& text, std::size_t pos, std::string_view marker) {
    if (pos + marker.size() > text.size()) return false;
    for (std::size_t k = 0; k < marker.size(); ++k)
        if (text[pos + k] != static_cast<char32_t>(marker[k])) return false;
    return true;
}

bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// A rich-text tag at `pos`: "<name...>", "</name>" or "<name .../>", up to the first '>'.
struct TagSpan {
    std::size_t end = 0;  // one past the '>'
    std::size_t nameStart = 0;
    std::size_t nameEnd = 0;
    RTLSupport::TagType type = RTLSupport::TagType::None;
};

template <typename Text>
bool ParseTag(const Text& text, std::size_t pos, TagSpan& span) {
    // The span is valid only when this returns true, as a failed parse may already have written
    // the name's start. For "<b>" at 0 the name is 1 to 2 and end is 3.
    if (pos >= text.size() || text[pos] != '<') return false;
    std::size_t i = pos + 1;
    const bool closing = i < text.size() && text[i] == '/';
    if (closing) ++i;
    // A letter has to follow, so "<3" and "< b" stay plain text.
    if (i >= text.size() || !IsAsciiLetter(text[i])) return false;
    span.nameStart = i;
    // The name stops before a value or attribute: "<color=red>" and "</color>" both give "color",
    // which is what lets them be paired.
    while (i < text.size() && text[i] != '>' && text[i] != '<' && text[i] != '=' && text[i] != ' ' && text[i] != '/')
        ++i;
    span.nameEnd = i;
    while (i < text.size() && text[i] != '>' && text[i] != '<') ++i;
    // Another '<' before any '>' means the first one opened no tag, as in "a <b <i>", where just
    // "<i>" is a tag.
    if (i >= text.size() || text[i] != '>') return false;
    span.end = i + 1;
    span.type = closing ? RTLSupport::TagType::Closing
                        : (text[i - 1] == '/' ? RTLSupport::TagType::SelfContained : RTLSupport::TagType::Opening);
    return true;
}

// The end (one past the "]") of a sprite or link markup at `pos` ("[5#name]", "[-7#shop]"), or 0.
template <typename Text>
std::size_t MarkupEnd(const Text& text, std::size_t pos, bool linkOnly) {
    std::size_t k = pos + 1;
    if (pos >= text.size() || text[pos] != '[') return 0;
    // The minus sign is what makes a link: with linkOnly set, "[5#name]" gives 0, while
    // "[-7#shop]" at 0 gives 9.
    if (k < text.size() && text[k] == '-')
        ++k;
    else if (linkOnly)
        return 0;
    const std::size_t digits = k;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
    // At least one digit and then '#' are needed, and further down a name that isn't empty, so
    // ordinary brackets such as "[5]" stay text.
    if (k == digits || k >= text.size() || text[k] != '#') return 0;
    const std::size_t name = ++k;
    while (k < text.size() && text[k] != ']' && text[k] != '[') ++k;
    if (k == name || k >= text.size() || text[k] != ']') return 0;
    return k + 1;
}

// PrepareTags asks this before parsing a tag, so that these markers are copied through and not put
// on its stack to wait for a closing tag.
bool IsMarker(std::u16string_view text, std::size_t pos) {
    return StartsWithAt(text, pos, RTLSupport::TagDef::LtrS) || StartsWithAt(text, pos, RTLSupport::TagDef::LtrE) ||
           StartsWithAt(text, pos, RTLSupport::TagDef::Cut) || StartsWithAt(text, pos, RTLSupport::TagDef::Clip);
}

// The separator that starts at `pos` and its length in units, or 0.
std::size_t SeparatorAt(std::u16string_view text, std::size_t pos) {
    // Reads the unit unchecked, so pos has to be inside the text.
    if (text[pos] == kNewLine) return 1;
    if (StartsWithAt(text, pos, RTLSupport::TagDef::Cut)) return RTLSupport::TagDef::Cut.size();
    if (StartsWithAt(text, pos, RTLSupport::TagDef::Clip)) return RTLSupport::TagDef::Clip.size();
    return 0;
}

// A tag mismatch is logged and not passed on. PrepareTags assigns its result as the last step, so
// after an exception the text is as it was and the caller carries on with it.
void PrepareTagsLogged(std::u16string& text) {
    try {
        RTLSupport::PrepareTags(text);
    } catch (const RTLSupport::TagMatchException& e) {
        Host::Log::Error(std::string("阿语富文本标记配对异常: ") + e.what());
    } catch (const std::exception& e) {
        Host::Log::Error(std::string(e.what()) + "\n");
    }
}

std::vector<char32_t> ToCodePoints(std::u16string_view text) {
    std::vector<char32_t> cps;
    cps.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // The pair D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600, all in hex.
            cps.push_back(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            cps.push_back(u);  // a lone surrogate stays the unit it is
        }
    }
    return cps;
}

void AppendUnits(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
        // The reverse of ToCodePoints: 1F600 less 10000 is F600, whose upper part 3D gives D83D
        // and whose low ten bits, 200, give DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// The Arabic diacritics taken out before the letters are joined.
bool IsTashkeel(char32_t c) {
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) ||
           (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED);
}

// Shadda with a vowel sign, as one presentation form.
char32_t ShaddaCombination(char32_t vowel) {
    switch (vowel) {
        case 0x064C: return 0xFC5E;
        case 0x064D: return 0xFC5F;
        case 0x064E: return 0xFC60;
        case 0x064F: return 0xFC61;
        case 0x0650: return 0xFC62;
        case 0x0670: return 0xFC63;
        // No joint form; the caller then keeps both marks one after the other.
        default: return 0;
    }
}

// Joins the letters of one piece in place. Marks are lifted out first so that they don't stand
// between letters that should join, and are put back by letter index afterwards.
void ShapeLetters(std::vector<char32_t>& cps, bool farsi, bool preserveNumbers) {
    // Diacritics out, remembering the letter each one followed.
    std::vector<std::pair<std::size_t, char32_t>> marks;
    std::vector<FriBidiChar> letters;
    letters.reserve(cps.size());
    for (char32_t c : cps) {
        if (IsTashkeel(c)) {
            // The index is the count of letters so far, so a mark after the first letter gets 1
            // and one before any letter gets 0.
            marks.emplace_back(letters.size(), c);
            continue;
        }
        // '5' becomes 0665, or 06F5 for Farsi.
        if (!preserveNumbers && c >= U'0' && c <= U'9') c = (farsi ? 0x06F0 : 0x0660) + (c - U'0');
        letters.push_back(c);
    }
    // Kept to tell a filler written by the shaping from the same character standing in the input.
    const std::vector<FriBidiChar> source = letters;
    const auto n = static_cast<FriBidiStrIndex>(letters.size());
    if (n > 0) {
        std::vector<FriBidiCharType> types(letters.size());
        std::vector<FriBidiArabicProp> props(letters.size());
        // Level 1 for every letter marks the whole piece as right-to-left, so that fribidi joins
        // it as one run.
        std::vector<FriBidiLevel> levels(letters.size(), 1);
        fribidi_get_bidi_types(letters.data(), n, types.data());
        fribidi_get_joining_types(letters.data(), n, props.data());
        fribidi_join_arabic(types.data(), n, levels.data(), props.data());
        // Works in place and keeps the count: lam and alef turn into one ligature and one filler.
        // The indexes in marks therefore still fit.
        fribidi_shape_arabic(FRIBIDI_FLAGS_ARABIC, levels.data(), n, props.data(), letters.data());
    }
    // Diacritics back after their letters; the filler a ligature leaves behind goes.
    std::vector<char32_t> out;
    out.reserve(cps.size());
    std::size_t m = 0;
    // Runs one step past the last letter, to place marks that end the text.
    for (std::size_t i = 0; i <= letters.size(); ++i) {
        for (; m < marks.size() && marks[m].first == i; ++m) {
            const char32_t mark = marks[m].second;
            const char32_t prev = out.empty() ? 0 : out.back();
            char32_t merged = 0;
            // Shadda and a vowel sign merge in either order: 0651 then 064E, or 064E then 0651,
            // leaves the single form FC60 in place of the mark already written.
            if (prev == 0x0651)
                merged = ShaddaCombination(mark);
            else if (mark == 0x0651)
                merged = ShaddaCombination(prev);
            if (merged != 0)
                out.back() = merged;
            else
                out.push_back(mark);
        }
        if (i == letters.size()) break;
        if (letters[i] == FRIBIDI_CHAR_FILL && source[i] != FRIBIDI_CHAR_FILL) continue;
        out.push_back(letters[i]);
    }
    cps = std::move(out);
}

// The reordering walk. A piece is cut into atoms (a character with its marks, or a self-closing
// tag) that know the rich-text tags enclosing them; the atoms are walked from the end, right-to-left
// ones emitted as met and left-to-right ones gathered into a run emitted in reading order, and the
// tags are written again around the atoms in their new order, so they stay balanced.
enum class Dir { Neutral, Ltr, Rtl, Forced };

// Atoms hold positions in the text given to Reorder, not copies, so that text has to stay
// unchanged until the output is written. A cut atom is empty and writes nothing; it just ends a
// run.
struct Atom {
    std::size_t begin = 0, end = 0;
    Dir dir = Dir::Neutral;
    int stack = -1;  // index into the tag stacks, -1 for none
    bool cut = false;
};

struct OpenTag {
    std::size_t begin = 0, end = 0;  // the opening tag's text
    std::u32string name;
    bool closed = false;  // the source closes it
};

// Digits count as left-to-right, so a number such as 123 is gathered into a run and keeps its
// reading order among Arabic letters.
Dir DirOf(char32_t c) {
    const FriBidiCharType t = fribidi_get_bidi_type(c);
    if (FRIBIDI_IS_RTL(t) && FRIBIDI_IS_STRONG(t)) return Dir::Rtl;
    if (t == FRIBIDI_TYPE_LTR || t == FRIBIDI_TYPE_EN || t == FRIBIDI_TYPE_AN) return Dir::Ltr;
    return Dir::Neutral;
}

// Puts one line into visual order. The result is true once an atom has been written outside a
// left-to-right run, so plain "abc" comes back unchanged with false. With fixTextTags off, tags
// and markups are handled like any other characters.
bool Reorder(const std::vector<char32_t>& text, std::u16string& output, bool fixTextTags) {
    std::vector<Atom> atoms;
    std::vector<OpenTag> tags;
    std::vector<std::vector<int>> stacks;  // snapshots of the open tags
    std::vector<int> open;
    int snapshot = -1;
    bool inLtr = false;
    // Stores a copy of the open tags at each change, so that an atom can name its tags by one
    // number. An index is used because the vector may move its elements as it grows.
    auto retake = [&] {
        stacks.push_back(open);
        snapshot = static_cast<int>(stacks.size()) - 1;
    };
    for (std::size_t i = 0; i < text.size();) {
        if (fixTextTags && text[i] == U'<') {
            if (StartsWithAt(text, i, RTLSupport::TagDef::LtrS) || StartsWithAt(text, i, RTLSupport::TagDef::LtrE)) {
                // The character after '<' tells the start marker from the end marker. Both are
                // consumed here and don't reach the output; what they leave behind is the Forced
                // direction on the atoms between them.
                inLtr = text[i + 1] != U'/';
                i += inLtr ? RTLSupport::TagDef::LtrS.size() : RTLSupport::TagDef::LtrE.size();
                continue;
            }
            if (StartsWithAt(text, i, RTLSupport::TagDef::Cut)) {
                atoms.push_back({i, i, Dir::Neutral, snapshot, true});
                i += RTLSupport::TagDef::Cut.size();
                continue;
            }
            TagSpan span;
            if (ParseTag(text, i, span) && span.type != RTLSupport::TagType::SelfContained) {
                const std::u32string name(text.begin() + static_cast<std::ptrdiff_t>(span.nameStart),
                                          text.begin() + static_cast<std::ptrdiff_t>(span.nameEnd));
                if (span.type == RTLSupport::TagType::Opening) {
                    // Paired tags make no atom. Their text is kept here and written again around
                    // the atoms they enclose, possibly more than once if those end up apart.
                    tags.push_back({i, span.end, name, false});
                    open.push_back(static_cast<int>(tags.size()) - 1);
                    retake();
                    i = span.end;
                    continue;
                }
                // Searches from the innermost open tag outwards, so with nested tags of one name
                // the latest is closed first.
                const auto match =
                    std::find_if(open.rbegin(), open.rend(), [&](int t) { return tags[t].name == name; });
                if (match != open.rend()) {
                    tags[*match].closed = true;
                    // The base of the next reverse iterator points at the matched tag itself, so
                    // it goes together with the tags opened inside it: with b and i open, "</b>"
                    // clears both.
                    open.erase(std::next(match).base(), open.end());
                    retake();
                    i = span.end;
                    continue;
                }
                // A closing tag with nothing to close stays as text.
            }
            // Takes self-closing tags and closing tags without a partner as one atom, so their
            // characters are not reversed one by one.
            if (ParseTag(text, i, span)) {
                atoms.push_back({i, span.end, inLtr ? Dir::Forced : Dir::Neutral, snapshot, false});
                i = span.end;
                continue;
            }
        }
        if (fixTextTags && text[i] == U'[') {
            // Sprite and link markups move as one left-to-right piece.
            if (const std::size_t end = MarkupEnd(text, i, false)) {
                atoms.push_back({i, end, inLtr ? Dir::Forced : Dir::Ltr, snapshot, false});
                i = end;
                continue;
            }
        }
        std::size_t end = i + 1;
        // Marks stay behind their letter, the merged shadda forms too.
        while (end < text.size() &&
               (fribidi_get_bidi_type(text[end]) == FRIBIDI_TYPE_NSM || (text[end] >= 0xFC5E && text[end] <= 0xFC63)))
            ++end;
        atoms.push_back({i, end, inLtr ? Dir::Forced : DirOf(text[i]), snapshot, false});
        i = end;
    }

    // The strong direction before each atom.
    std::vector<Dir> before(atoms.size(), Dir::Neutral);
    // Worked out ahead because the walk below runs backwards and can't see what comes before a
    // neutral atom. Forced atoms count as left-to-right, and a cut forgets the direction.
    Dir last = Dir::Neutral;
    for (std::size_t k = 0; k < atoms.size(); ++k) {
        before[k] = last;
        if (atoms[k].cut)
            last = Dir::Neutral;
        else if (atoms[k].dir != Dir::Neutral)
            last = atoms[k].dir == Dir::Rtl ? Dir::Rtl : Dir::Ltr;
    }

    std::vector<std::pair<std::size_t, bool>> visual;  // atom, mirrored
    visual.reserve(atoms.size());
    std::vector<std::size_t> pending;  // gathered from the end, so reversed
    bool reordered = false;
    auto flush = [&] {
        for (auto it = pending.rbegin(); it != pending.rend(); ++it) visual.emplace_back(*it, false);
        pending.clear();
    };
    // With X and Y as Arabic letters, "ab XY" gives Y, X and the space as they are met, then the
    // gathered run "ab", so the line reads "YX ab".
    for (std::size_t k = atoms.size(); k-- > 0;) {
        const Atom& a = atoms[k];
        if (a.cut) {
            // Keeps the sides of a cut apart: "ab", a cut and "cd" come out as "cdab", where
            // without the cut they would be one run, "abcd".
            flush();
            continue;
        }
        switch (a.dir) {
            case Dir::Ltr:
            case Dir::Forced: pending.push_back(k); break;
            case Dir::Neutral:
                // A neutral atom joins the run only with left-to-right text on both sides: pending
                // holds what follows and before tells what precedes. The space in "a b" stays
                // inside the run, while one next to Arabic ends it.
                if (!pending.empty() && before[k] == Dir::Ltr) {
                    pending.push_back(k);
                    break;
                }
                [[fallthrough]];
            case Dir::Rtl:
                flush();
                // The flag marks neutral atoms placed in right-to-left flow, whose brackets have
                // to be turned round when written.
                visual.emplace_back(k, a.dir == Dir::Neutral);
                reordered = true;
                break;
        }
    }
    // A run that opens the line has nothing before it to flush it.
    flush();

    // Write the atoms in their new order with their tags around them.
    output.clear();
    std::vector<int> current;
    auto appendRange = [&](std::size_t b, std::size_t e) {
        for (std::size_t p = b; p < e; ++p) AppendUnits(output, text[p]);
    };
    auto closeTag = [&](int t) {
        output += u"</";
        for (char32_t c : tags[t].name) AppendUnits(output, c);
        output += u">";
    };
    // Tags shared with the previous atom stay open; the others are closed innermost first and the
    // missing ones opened. With Arabic X and Y, "<b>X</b>Y" becomes "Y<b>X</b>".
    for (const auto& [k, mirrored] : visual) {
        const Atom& a = atoms[k];
        static const std::vector<int> none;
        const std::vector<int>& want = a.stack >= 0 ? stacks[a.stack] : none;
        std::size_t common = 0;
        while (common < current.size() && common < want.size() && current[common] == want[common]) ++common;
        while (current.size() > common) {
            closeTag(current.back());
            current.pop_back();
        }
        for (std::size_t s = common; s < want.size(); ++s) {
            appendRange(tags[want[s]].begin, tags[want[s]].end);
            current.push_back(want[s]);
        }
        FriBidiChar mirror = 0;
        // '(' becomes ')' here. An atom longer than one character, such as a self-closing tag, is
        // copied as it is.
        if (mirrored && a.end == a.begin + 1 && fribidi_get_mirror_char(text[a.begin], &mirror))
            AppendUnits(output, mirror);
        else
            appendRange(a.begin, a.end);
    }
    // Tags the source never closed stay open.
    while (!current.empty()) {
        if (tags[current.back()].closed) closeTag(current.back());
        current.pop_back();
    }
    return reordered;
}

}  // namespace

namespace {

struct FontState {
    explicit FontState(Host::EngineContext&) {}
    // Keyed by the name that FontName returns. The font pointer starts null and is filled by
    // RemapFont on first use.
    std::unordered_map<std::string, RTLSupport::MappedFont> map{
        {"TolmBurbank", {"SFArabicRounded-Regular.ttf", nullptr}},
        {"TolmNoto", {"SFArabic-Regular.ttf", nullptr}},
    };
};
Host::EngineLocal<FontState> g_fonts;
RTLSupport::FontLoader g_fontLoader;

// A font's name without its folders and extension ("Fonts/TolmNoto.ttf" -> "TolmNoto").
std::string FontName(const Host::Font& font) {
    std::string name = font.name();
    if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
    // A dot in first place is not taken as an extension, since cutting there would leave an empty
    // name.
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

}  // namespace

std::unordered_map<std::string, RTLSupport::MappedFont>& RTLSupport::FontMap() {
    // Without a running host nothing is kept.
    static std::unordered_map<std::string, MappedFont> none;
    FontState* state = g_fonts.Get();
    return state ? state->map : none;
}

RTLSupport::FontLoader RTLSupport::SetFontLoader(FontLoader loader) {
    // The swap hands back the loader set before, so a caller can restore it later.
    std::swap(loader, g_fontLoader);
    return loader;
}

// A font without an entry in the map is returned unchanged. A mapped one is loaded once and then
// reused; with no loader set, or when the load gives null, the result is null and the next call
// that has a loader tries again.
std::shared_ptr<Host::Font> RTLSupport::RemapFont(const std::shared_ptr<Host::Font>& font) {
    if (!font) return nullptr;
    auto& map = FontMap();
    const auto entry = map.find(FontName(*font));
    if (entry == map.end()) return font;
    if (!entry->second.font && g_fontLoader) {
        auto& mapped = entry->second.font;
        mapped = g_fontLoader(std::string(FontFolder) + entry->second.file);
        // An Arabic font may hold no Latin letters: the other characters of a mixed text are drawn
        // by the default font and, past it, by its fallbacks.
        if (mapped && mapped->fallbacks().empty()) {
            // Built just for a font that brought no fallbacks, so a list set by the loader is
            // kept.
            std::vector<std::shared_ptr<Host::Font>> next{Host::Font::GetDefault()};
            next.insert(next.end(), next.front()->fallbacks().begin(), next.front()->fallbacks().end());
            mapped->SetFallbacks(std::move(next));
        }
    }
    return entry->second.font;
}

bool RTLSupport::IsActive() {
    // Asks the source on every call, so a language change counts from the next text on.
    return g_activeSource != nullptr && g_activeSource();
}

void RTLSupport::SetActiveSource(bool (*source)()) {
    // Passing null switches the right-to-left handling off.
    g_activeSource = source;
}

bool RTLSupport::HasArabic(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = Host::Utf8::Decode(text, pos);
        // The last two ranges hold presentation forms, so text that has been through Fix still
        // counts as Arabic and a second Fix would reorder it again. Pass the source text, not an
        // earlier result.
        if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0870 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
            (c >= 0xFE70 && c <= 0xFEFF))
            return true;
    }
    return false;
}

bool RTLSupport::NeedFix(std::string_view text) {
    if (text.empty()) return false;
    if (HasArabic(text)) return true;
    // Past this point the text has no Arabic, and just a colon with a space beside it can still
    // ask for a fix while right-to-left is active: "Time: 5" does, "12:30" does not. The first
    // colon alone decides.
    if (!IsActive()) return false;
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    return text[colon - 1] == ' ' || (colon + 1 < text.size() && text[colon + 1] == ' ');
}

std::string RTLSupport::Fix(std::string_view input, bool farsi, bool fixTextTags, bool preserveNumbers,
                            bool fixLigature) {
    // Returns the input byte for byte, without the trip through UTF-16.
    if (input.empty() || !NeedFix(input)) return std::string(input);
    std::u16string output;
    Fix(input, output, farsi, fixTextTags, preserveNumbers, fixLigature);
    return Host::Utf8::FromUtf16(output);
}

void RTLSupport::Fix(std::string_view input, std::u16string& output, bool farsi, bool fixTextTags, bool preserveNumbers,
                     bool fixLigature) {
    output.clear();
    std::u16string text = Host::Utf8::ToUtf16(input);
    if (input.empty() || !NeedFix(input)) {
        output = std::move(text);
        return;
    }
    // Has to come before the split, so that tags spanning several lines are closed and opened
    // again on each one and every piece can be reordered alone.
    if (fixTextTags) PrepareTagsLogged(text);
    std::u16string piece;
    std::size_t start = 0;
    // Goes one step past the end, so that the last piece is written as well.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool atEnd = i == text.size();
        const bool newLine = !atEnd && text[i] == kNewLine;
        const bool clip = !atEnd && StartsWithAt(text, i, TagDef::Clip);
        if (!atEnd && !newLine && !clip) continue;
        FixRTL(std::u16string_view(text).substr(start, i - start), piece, farsi, fixTextTags, preserveNumbers,
               fixLigature);
        output += piece;
        if (newLine) output.push_back(kNewLine);
        // The clip marker splits pieces like a newline but is left out of the output. For a marker
        // of 6 units at 10, i becomes 15 and the next piece starts at 16.
        if (clip) i += TagDef::Clip.size() - 1;
        start = i + 1;
    }
}

bool RTLSupport::FixRTL(std::u16string_view input, std::u16string& output, bool farsi, bool fixTextTags,
                        bool preserveNumbers, bool fixLigature) {
    output.clear();
    std::vector<char32_t> cps = ToCodePoints(input);
    ShapeLetters(cps, farsi, preserveNumbers);
    // Here fixLigature decides whether the piece is reordered. Without it the letters are joined
    // but stay in reading order, and the result is false.
    if (fixLigature) return Reorder(cps, output, fixTextTags);
    for (char32_t c : cps) AppendUnits(output, c);
    return false;
}

RTLSupport::FixResult RTLSupport::Fix(std::string_view input, const LineLayout& layout, bool farsi, bool fixTextTags,
                                      bool preserveNumbers) {
    FixResult result;
    if (input.empty() || !NeedFix(input)) {
        result.text = std::string(input);
        return result;
    }
    std::u16string shaped;
    // The last argument keeps reading order, because the line breaks have to be found before
    // anything is reversed.
    Fix(input, shaped, farsi, fixTextTags, preserveNumbers, false);
    std::u16string output;
    std::u16string lines;
    std::vector<Tag> tags;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= shaped.size(); ++i) {
        if (i < shaped.size() && shaped[i] != kNewLine) continue;
        // Written before the test for an empty paragraph, so blank lines are kept.
        if (start > 0) output.push_back(kNewLine);
        std::u16string paragraph = shaped.substr(start, i - start);
        start = i + 1;
        if (paragraph.empty()) continue;
        const std::vector<int> starts = layout ? layout(Host::Utf8::FromUtf16(paragraph)) : std::vector<int>{};
        // Fewer than two line starts, or no layout at all, means there is no break to add.
        if (starts.size() >= 2) {
            FindTags(paragraph, tags);
            // Goes from the last break to the first, so an insertion doesn't shift the positions
            // and tag spans still to be used. Entry 0 is the paragraph's own start and needs no
            // break.
            for (std::size_t line = starts.size() - 1; line >= 1; --line) {
                int p = starts[line] - 1;
                for (const Tag& tag : tags) {
                    // A break inside a tag would tear it apart, so it moves to the tag's start:
                    // with a tag from 5 to 9, a break at 7 goes to 5.
                    if (p > tag.Start && p <= tag.End) {
                        p = tag.Start;
                        break;
                    }
                }
                // A break at 0 or past the end is dropped.
                if (p >= 1 && static_cast<std::size_t>(p) <= paragraph.size())
                    paragraph.insert(static_cast<std::size_t>(p), 1, kNewLine);
            }
            // The new line breaks may split tag pairs, so the tags are balanced a second time.
            PrepareTagsLogged(paragraph);
            result.generateNewLines = true;
        }
        result.serialOrder |= FixLines(paragraph, lines, farsi, fixTextTags, preserveNumbers);
        output += lines;
    }
    result.text = Host::Utf8::FromUtf16(output);
    return result;
}

// Expects letters already joined and does nothing but reorder. Every line is handled alone and the
// newlines stay where they are, so the lines keep their order.
bool RTLSupport::FixLines(std::u16string_view input, std::u16string& output, bool /*farsi*/, bool fixTextTags,
                          bool /*preserveNumbers*/) {
    output.clear();
    bool reordered = false;
    std::u16string line;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= input.size(); ++i) {
        if (i < input.size() && input[i] != kNewLine) continue;
        if (start > 0) output.push_back(kNewLine);
        reordered |= Reorder(ToCodePoints(input.substr(start, i - start)), line, fixTextTags);
        output += line;
        start = i + 1;
    }
    return reordered;
}

// Collects the spans in which no line break may fall, with both ends inclusive. Rich-text tags
// come first and links after them, so the list as a whole is not sorted by position.
void RTLSupport::FindTags(std::u16string_view input, std::vector<Tag>& tags) {
    tags.clear();
    for (std::size_t i = 0; i < input.size(); ++i) {
        TagSpan span;
        if (!ParseTag(input, i, span)) continue;
        const std::u16string_view name = input.substr(span.nameStart, span.nameEnd - span.nameStart);
        tags.push_back({static_cast<int>(i), static_cast<int>(span.end - 1),
                        static_cast<int>(std::hash<std::u16string_view>{}(name)), span.type});
        // Set to the tag's last unit, as the loop's own step then moves past it.
        i = span.end - 1;
    }
    // The shortest link, such as "[-7#a]", has 6 units, so a later start can't hold one.
    for (std::size_t i = 0; i + 6 <= input.size(); ++i) {
        const std::size_t end = MarkupEnd(input, i, true);
        if (end == 0) continue;
        tags.push_back({static_cast<int>(i), static_cast<int>(end - 1), 0, TagType::None});
        i = end - 1;
    }
}

Host::TextAnchor RTLSupport::RemapToRtlAlignment(Host::TextAnchor anchor) {
    switch (anchor) {
        case Host::TextAnchor::UpperLeft: return Host::TextAnchor::UpperRight;
        case Host::TextAnchor::MiddleLeft: return Host::TextAnchor::MiddleRight;
        case Host::TextAnchor::LowerLeft: return Host::TextAnchor::LowerRight;
        // Centered and right anchors stay as they are, which makes a repeated call harmless.
        default: return anchor;
    }
}

// Makes each stretch between separators balanced in itself. Tags still open at the end of the text
// are left open.
void RTLSupport::PrepareTags(std::u16string& text) {
    struct Open {
        std::u16string_view name;
        std::u16string_view opening;
    };
    std::vector<Open> open;
    std::u16string out;
    out.reserve(text.size());
    // The stacked names and opening tags are views into text, so it must not change before the
    // final assignment.
    const std::u16string_view view(text);
    for (std::size_t i = 0; i < view.size();) {
        if (const std::size_t sep = SeparatorAt(view, i)) {
            // Closes the open tags from the innermost out, then opens them again from the
            // outermost in, values included: "<b>a", a newline and "c</b>" become "<b>a</b>", the
            // newline and "<b>c</b>".
            for (auto it = open.rbegin(); it != open.rend(); ++it) out.append(u"</").append(it->name).append(u">");
            out.append(view.substr(i, sep));
            for (const Open& o : open) out.append(o.opening);
            i += sep;
            continue;
        }
        TagSpan span;
        if (view[i] == u'<' && !IsMarker(view, i) && ParseTag(view, i, span)) {
            const std::u16string_view name = view.substr(span.nameStart, span.nameEnd - span.nameStart);
            if (span.type == TagType::Opening) {
                open.push_back({name, view.substr(i, span.end - i)});
            } else if (span.type == TagType::Closing) {
                // Nesting is strict here: "<b><i></b>" throws, because i is the innermost open
                // tag.
                if (open.empty() || open.back().name != name)
                    throw TagMatchException(Host::Format("Rich text tag match exception: {0}, tag pos: ({1}, {2})",
                                                         Host::Utf8::FromUtf16(view.substr(i, span.end - i)), i,
                                                         span.end - 1));
                open.pop_back();
            }
            out.append(view.substr(i, span.end - i));
            i = span.end;
            continue;
        }
        out.push_back(view[i]);
        ++i;
    }
    // The only write to text, so an exception above leaves it untouched.
    text = std::move(out);
}
