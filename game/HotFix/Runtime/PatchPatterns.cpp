/*
 * Replaces the string library's find, match, gmatch and gsub with versions whose pattern matching
 * is charged against a shared run bound. Open installs the four as closures that carry the bound
 * as their first upvalue. Each call fills a Match and runs DoMatch from successive start
 * positions; DoMatch recurses through helpers for repeats and captures and returns the end of the
 * match, or null. Steps are counted in the Match and passed to Spend in batches, and Spend raises
 * a Lua error once the budget or the deadline is exceeded. Captures stay in the Match until they
 * are pushed as results or used for a replacement.
 */
#include "game/HotFix/Runtime/PatchPatterns.h"

#include <cctype>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "host/base/Clock.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

// A Lua error unwinds by a long jump: every function here keeps only plain values (pointers,
// numbers) across the calls that may raise one.
namespace Brask::HotFix::PatchPatterns {

namespace {

constexpr char kEscape = '%';
constexpr const char* kSpecials = "^$*+?.([%-";
constexpr int kMaxCaptures = 32;
// The deepest the matcher recurses (an item per level), as the pattern language allows.
constexpr int kMaxDepth = 200;
// Steps taken between two looks at the clock and the budget.
constexpr long kStepsPerCharge = 1024;

// Stand in for a length in a capture: still open, or a position capture such as "()". Both are
// negative, so no real length can collide with them.
constexpr std::ptrdiff_t kUnfinished = -1;
constexpr std::ptrdiff_t kPosition = -2;

// State of one matching run. Entries of capture below level are in use; depth counts down the
// recursion still allowed, and steps holds work not yet charged to bound. It stays a plain struct,
// since an error may jump past it without running a destructor.
struct Match {
    const char* srcInit;
    const char* srcEnd;
    const char* patEnd;
    lua_State* L;
    RunBound* bound;
    long steps;
    int depth;
    int level;
    struct {
        const char* init;
        std::ptrdiff_t len;
    } capture[kMaxCaptures];
};

// Batches the charging so that the clock is not read at every step: 1023 steps just add up, and
// the 1024th calls Spend, which may not return.
void Step(Match& m) {
    if (++m.steps < kStepsPerCharge) return;
    Spend(m.L, *m.bound, m.steps);
    m.steps = 0;
}

// Character classification functions need a value in the unsigned char range, and set ranges must
// compare bytes above 127 as larger than ASCII, so a plain char is never passed on directly.
int ToByte(char c) {
    return static_cast<unsigned char>(c);
}

// Returns the position just after one item, where a repeat suffix may stand: for "%a+" it points
// at "+", for "[0-9]*" at "*".
const char* ClassEnd(Match& m, const char* p) {
    switch (*p++) {
        case kEscape:
            if (p == m.patEnd) luaL_error(m.L, "malformed pattern (ends with '%%')");
            return p + 1;
        case '[':
            if (*p == '^') p++;
            // The body runs before the test for ']', so a ']' placed first belongs to the set:
            // "[]]" is a set holding one bracket. An escaped character is skipped whole, so "%]"
            // does not close the set either.
            do {
                if (p == m.patEnd) luaL_error(m.L, "malformed pattern (missing ']')");
                if (*(p++) == kEscape && p < m.patEnd) p++;
            } while (*p != ']');
            return p + 1;
        default: return p;
    }
}

bool MatchClass(int c, int cl) {
    bool res;
    switch (std::tolower(cl)) {
        case 'a': res = std::isalpha(c); break;
        case 'c': res = std::iscntrl(c); break;
        case 'd': res = std::isdigit(c); break;
        case 'g': res = std::isgraph(c); break;
        case 'l': res = std::islower(c); break;
        case 'p': res = std::ispunct(c); break;
        case 's': res = std::isspace(c); break;
        case 'u': res = std::isupper(c); break;
        case 'w': res = std::isalnum(c); break;
        case 'x': res = std::isxdigit(c); break;
        case 'z': res = c == 0; break;  // the zero byte, kept for older patterns
        // Returns before the inversion below, so an escaped character that is not a class letter
        // stands for itself, as in "%.".
        default: return cl == c;
    }
    // An upper-case letter is the complement of its class: "%D" accepts whatever "%d" refuses.
    if (std::isupper(cl)) res = !res;
    return res;
}

// `p` is at the '[' of a set whose ']' is at `ec`.
bool MatchBracketClass(int c, const char* p, const char* ec) {
    bool sig = true;
    if (*(p + 1) == '^') {
        sig = false;
        p++;
    }
    // Stepping first skips the '[' or the '^', and ec itself is never examined as a member.
    while (++p < ec) {
        if (*p == kEscape) {
            p++;
            if (MatchClass(c, ToByte(*p))) return sig;
        } else if (*(p + 1) == '-' && p + 2 < ec) {
            // The bound test before this keeps a '-' placed last literal: in "[a-]" the second
            // character after 'a' is already the ']', so the set holds 'a' and '-'.
            p += 2;
            if (ToByte(*(p - 2)) <= c && c <= ToByte(*p)) return sig;
        } else if (ToByte(*p) == c) {
            return sig;
        }
    }
    return !sig;
}

// Tests one subject byte against the item [p, ep). At the end of the subject it fails, which is
// also what stops the loops of the repeat helpers.
bool SingleMatch(const Match& m, const char* s, const char* p, const char* ep) {
    if (s >= m.srcEnd) return false;
    const int c = ToByte(*s);
    switch (*p) {
        case '.': return true;
        case kEscape: return MatchClass(c, ToByte(*(p + 1)));
        case '[': return MatchBracketClass(c, p, ep - 1);
        default: return ToByte(*p) == c;
    }
}

const char* DoMatch(Match& m, const char* s, const char* p);

// Here p is at the two delimiters after "%b". For "%b()" on "(a(b)c)" the count goes 1, 2, 1, 0
// and the result is just past the last bracket.
const char* MatchBalance(Match& m, const char* s, const char* p) {
    if (p >= m.patEnd - 1) luaL_error(m.L, "malformed pattern (missing arguments to '%%b')");
    if (s >= m.srcEnd || *s != *p) return nullptr;
    const char b = *p;
    const char e = *(p + 1);
    int open = 1;
    while (++s < m.srcEnd) {
        Step(m);
        // The closing delimiter is tested first, so that when both delimiters are the same
        // character the second occurrence closes the match instead of nesting.
        if (*s == e) {
            if (--open == 0) return s + 1;
        } else if (*s == b) {
            open++;
        }
    }
    return nullptr;
}

// Greedy repeat: takes as many bytes as the item accepts, then gives them back one at a time until
// the rest of the pattern matches. With "a*ab" on "aaab", i reaches 3, the rest fails there, and
// it succeeds at i = 2.
const char* MaxExpand(Match& m, const char* s, const char* p, const char* ep) {
    std::ptrdiff_t i = 0;
    while (SingleMatch(m, s + i, p, ep)) {
        Step(m);
        i++;
    }
    while (i >= 0) {
        if (const char* res = DoMatch(m, s + i, ep + 1)) return res;
        i--;
    }
    return nullptr;
}

// Lazy repeat: tries the rest of the pattern first and takes one more byte only after that fails,
// so the shortest repeat wins. The DoMatch call at each round does the step counting.
const char* MinExpand(Match& m, const char* s, const char* p, const char* ep) {
    for (;;) {
        if (const char* res = DoMatch(m, s, ep + 1)) return res;
        if (!SingleMatch(m, s, p, ep)) return nullptr;
        s++;
    }
}

const char* StartCapture(Match& m, const char* s, const char* p, std::ptrdiff_t what) {
    if (m.level >= kMaxCaptures) luaL_error(m.L, "too many captures");
    m.capture[m.level].init = s;
    m.capture[m.level].len = what;
    m.level++;
    const char* res = DoMatch(m, s, p);
    // Backtracking must leave the captures as they were, or a later alternative would see a
    // capture from the failed attempt. EndCapture reopens its entry for the same reason.
    if (!res) m.level--;
    return res;
}

const char* EndCapture(Match& m, const char* s, const char* p) {
    // Searches from the newest capture down for one still open, so a ')' closes the innermost '('.
    int l = m.level - 1;
    while (l >= 0 && m.capture[l].len != kUnfinished) l--;
    if (l < 0) luaL_error(m.L, "invalid pattern capture");
    m.capture[l].len = s - m.capture[l].init;
    const char* res = DoMatch(m, s, p);
    if (!res) m.capture[l].len = kUnfinished;
    return res;
}

int CheckCapture(Match& m, int l) {
    // Turns the digit into a zero-based index: '1' gives 0, while '0' gives -1 and is refused. A
    // capture still open is refused too, since it has no length to compare.
    l -= '1';
    if (l < 0 || l >= m.level || m.capture[l].len == kUnfinished)
        return luaL_error(m.L, "invalid capture index %%%d", l + 1);
    return l;
}

const char* MatchCapture(Match& m, const char* s, int l) {
    l = CheckCapture(m, l);
    // A position capture's -2 becomes a huge unsigned value here, so the length test below fails
    // and a back-reference to it never matches.
    const std::size_t len = static_cast<std::size_t>(m.capture[l].len);
    if (static_cast<std::size_t>(m.srcEnd - s) >= len && std::memcmp(m.capture[l].init, s, len) == 0) return s + len;
    return nullptr;
}

// Matches the pattern from p at s and returns the end of the match or null. Items without a suffix
// advance s and p and continue the loop, using no depth; captures and repeats recurse with the
// rest of the pattern, so their result is final and leaves the loop.
const char* DoMatch(Match& m, const char* s, const char* p) {
    // Starting at 200, the 201st nested call raises. The matching increment at the end is skipped
    // when an error unwinds, which is harmless to later attempts because Reprepare sets depth
    // afresh.
    if (m.depth-- == 0) luaL_error(m.L, "pattern too complex");
    Step(m);
    for (;;) {
        if (p == m.patEnd) break;
        bool item = false;
        switch (*p) {
            case '(':
                s = *(p + 1) == ')' ? StartCapture(m, s, p + 2, kPosition) : StartCapture(m, s, p + 1, kUnfinished);
                break;
            case ')': s = EndCapture(m, s, p + 1); break;
            case '$':
                // '$' is an anchor only as the last pattern character; elsewhere it is matched as
                // an ordinary character.
                if (p + 1 != m.patEnd) {
                    item = true;
                    break;
                }
                s = s == m.srcEnd ? s : nullptr;
                break;
            case kEscape:
                switch (*(p + 1)) {
                    case 'b':
                        s = MatchBalance(m, s, p + 2);
                        if (s) {
                            p += 4;
                            continue;
                        }
                        break;
                    case 'f': {
                        p += 2;
                        if (*p != '[') luaL_error(m.L, "missing '[' after '%%f' in pattern");
                        const char* ep = ClassEnd(m, p);
                        // Both ends of the subject count as a zero byte, so a frontier can sit
                        // there. In "the cat", "%f[%w]" holds before 'c': the space is outside the
                        // set and 'c' is inside.
                        const char previous = s == m.srcInit ? '\0' : *(s - 1);
                        const char current = s < m.srcEnd ? *s : '\0';
                        if (!MatchBracketClass(ToByte(previous), p, ep - 1) &&
                            MatchBracketClass(ToByte(current), p, ep - 1)) {
                            p = ep;
                            continue;
                        }
                        s = nullptr;
                        break;
                    }
                    case '0':
                    case '1':
                    case '2':
                    case '3':
                    case '4':
                    case '5':
                    case '6':
                    case '7':
                    case '8':
                    case '9':
                        s = MatchCapture(m, s, ToByte(*(p + 1)));
                        if (s) {
                            p += 2;
                            continue;
                        }
                        break;
                    default: item = true; break;
                }
                break;
            default: item = true; break;
        }
        if (item) {
            const char* ep = ClassEnd(m, p);
            const char next = ep < m.patEnd ? *ep : '\0';
            if (!SingleMatch(m, s, p, ep)) {
                // These suffixes accept zero occurrences, so a failed item is skipped together
                // with its suffix. '+' is absent because it needs at least one.
                if (next == '*' || next == '?' || next == '-') {
                    p = ep + 1;
                    continue;
                }
                s = nullptr;
            } else {
                switch (next) {
                    case '?': {
                        // Tries with the byte taken first, then without it by continuing the loop
                        // after the suffix.
                        if (const char* res = DoMatch(m, s + 1, ep + 1)) {
                            s = res;
                        } else {
                            p = ep + 1;
                            continue;
                        }
                        break;
                    }
                    // The item has already matched once at s, so expanding from s + 1 enforces the
                    // minimum of one.
                    case '+': s = MaxExpand(m, s + 1, p, ep); break;
                    case '*': s = MaxExpand(m, s, p, ep); break;
                    case '-': s = MinExpand(m, s, p, ep); break;
                    default:
                        s++;
                        p = ep;
                        continue;
                }
            }
        }
        break;
    }
    m.depth++;
    return s;
}

void Prepare(Match& m, lua_State* L, RunBound* bound, const char* s, std::size_t ls, const char* p, std::size_t lp) {
    m.L = L;
    m.bound = bound;
    m.steps = 0;
    m.depth = kMaxDepth;
    m.level = 0;
    m.srcInit = s;
    m.srcEnd = s + ls;
    m.patEnd = p + lp;
}

// Resets what one attempt may have changed, before each new start position. Steps are left alone,
// so many short attempts still add up to a charge.
void Reprepare(Match& m) {
    m.level = 0;
    m.depth = kMaxDepth;
}

// Charges what a call spent since its last charge.
void Settle(Match& m) {
    Spend(m.L, *m.bound, m.steps);
    m.steps = 0;
}

// Gives the text of capture i through cap and its length. For a position capture it pushes the
// 1-based position instead and returns -2 as an unsigned value, so callers convert back to signed
// and compare with kPosition. With no captures, index 0 means the whole match [s, e).
std::size_t GetOneCapture(Match& m, int i, const char* s, const char* e, const char** cap) {
    if (i >= m.level) {
        if (i != 0) luaL_error(m.L, "invalid capture index %%%d", i + 1);
        *cap = s;
        return static_cast<std::size_t>(e - s);
    }
    const std::ptrdiff_t capl = m.capture[i].len;
    *cap = m.capture[i].init;
    if (capl == kUnfinished) luaL_error(m.L, "unfinished capture");
    if (capl == kPosition) lua_pushinteger(m.L, (m.capture[i].init - m.srcInit) + 1);
    return static_cast<std::size_t>(capl);
}

void PushOneCapture(Match& m, int i, const char* s, const char* e) {
    const char* cap = nullptr;
    const std::ptrdiff_t l = static_cast<std::ptrdiff_t>(GetOneCapture(m, i, s, e, &cap));
    if (l != kPosition) lua_pushlstring(m.L, cap, static_cast<std::size_t>(l));
}

int PushCaptures(Match& m, const char* s, const char* e) {
    // A null s, as find passes, suppresses the whole match when the pattern has no captures;
    // otherwise the whole match counts as one.
    const int n = (m.level == 0 && s) ? 1 : m.level;
    luaL_checkstack(m.L, n, "too many captures");
    for (int i = 0; i < n; i++) PushOneCapture(m, i, s, e);
    return n;
}

bool NoSpecials(const char* p, std::size_t l) {
    std::size_t upto = 0;
    do {
        if (std::strpbrk(p + upto, kSpecials)) return false;
        // The C search stops at a zero byte, and a Lua string may contain several, so the scan
        // resumes after each one until the whole length is covered.
        upto += std::strlen(p + upto) + 1;
    } while (upto <= l);
    return true;
}

// `pos` of the call's arguments as a start: 1-based, counted from the end when negative.
std::size_t StartOf(lua_Integer pos, std::size_t len) {
    if (pos > 0) return static_cast<std::size_t>(pos);
    if (pos == 0) return 1;
    if (pos < -static_cast<lua_Integer>(len)) return 1;
    // The unsigned sum wraps to the right value: length 5 and position -2 give 4.
    return len + static_cast<std::size_t>(pos) + 1;
}

RunBound* BoundOf(lua_State* L) {
    return static_cast<RunBound*>(lua_touserdata(L, lua_upvalueindex(1)));
}

int FindAux(lua_State* L, bool find) {
    std::size_t ls = 0;
    std::size_t lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    const std::size_t init = StartOf(luaL_optinteger(L, 3, 1), ls) - 1;
    // A start just past the last byte is still valid, because an empty match can occur there;
    // anything further gives nil.
    if (init > ls) {
        lua_pushnil(L);
        return 1;
    }
    if (find && (lua_toboolean(L, 4) || NoSpecials(p, lp))) {
        const std::string_view subject(s + init, ls - init);
        // For the plain search, an empty pattern matches at once: on "abc" from the start it
        // returns 1 and 0, an end before its beginning.
        const std::size_t at = lp == 0 ? 0 : subject.find(std::string_view(p, lp));
        if (at == std::string_view::npos) {
            lua_pushnil(L);
            return 1;
        }
        lua_pushinteger(L, static_cast<lua_Integer>(init + at + 1));
        lua_pushinteger(L, static_cast<lua_Integer>(init + at + lp));
        return 2;
    }
    Match m;
    const char* s1 = s + init;
    const bool anchor = *p == '^';
    if (anchor) {
        p++;
        lp--;
    }
    Prepare(m, L, BoundOf(L), s, ls, p, lp);
    do {
        Reprepare(m);
        if (const char* res = DoMatch(m, s1, p)) {
            Settle(m);
            if (find) {
                lua_pushinteger(L, (s1 - s) + 1);
                lua_pushinteger(L, res - s);
                return PushCaptures(m, nullptr, nullptr) + 2;
            }
            return PushCaptures(m, s1, res);
        }
    } while (s1++ < m.srcEnd && !anchor);
    Settle(m);
    lua_pushnil(L);
    return 1;
}

int Find(lua_State* L) {
    return FindAux(L, true);
}
int MatchFn(lua_State* L) {
    return FindAux(L, false);
}

// The state of one gmatch iteration, a full userdata: the subject and the pattern stay alive as
// the iterator's upvalues 2 and 3.
struct GMatch {
    const char* src;
    const char* p;
    const char* lastMatch;
    Match m;
};

int GMatchStep(lua_State* L) {
    auto* gm = static_cast<GMatch*>(lua_touserdata(L, lua_upvalueindex(4)));
    // The iterator may be resumed from another coroutine than the one that created it, so errors
    // and pushes must go to the current state.
    gm->m.L = L;
    for (const char* src = gm->src; src <= gm->m.srcEnd; src++) {
        Reprepare(gm->m);
        const char* e = DoMatch(gm->m, src, gm->p);
        // Refuses an empty match at the end of the previous one. With "%a*" on "ab cd", after "ab"
        // the empty match at the space is passed over and "cd" comes next.
        if (e && e != gm->lastMatch) {
            gm->src = gm->lastMatch = e;
            Settle(gm->m);
            return PushCaptures(gm->m, src, e);
        }
    }
    Settle(gm->m);
    return 0;
}

int GMatchFn(lua_State* L) {
    std::size_t ls = 0;
    std::size_t lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    std::size_t init = StartOf(luaL_optinteger(L, 3, 1), ls) - 1;
    // Places the start beyond the end, so the first step's loop does not run and the iteration
    // ends at once.
    if (init > ls) init = ls + 1;
    // Drops any extra arguments, so that the stack holds exactly the subject and the pattern
    // before the other two upvalues join them.
    lua_settop(L, 2);
    auto* gm = static_cast<GMatch*>(lua_newuserdatauv(L, sizeof(GMatch), 0));
    Prepare(gm->m, L, BoundOf(L), s, ls, p, lp);
    gm->src = s + init;
    gm->p = p;
    gm->lastMatch = nullptr;
    // Upvalues: the bound, the subject, the pattern, the state.
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_pushcclosure(L, &GMatchStep, 4);
    return 1;
}

void AddText(Match& m, luaL_Buffer* b, const char* s, const char* e) {
    std::size_t l = 0;
    lua_State* L = m.L;
    const char* news = lua_tolstring(L, 3, &l);
    const char* p = nullptr;
    // Copies plain text up to each '%' and then expands the escape. For "a%1b", 'a' is copied, the
    // capture is added, and l falls from 4 to 1, leaving "b". A '%' at the very end meets the
    // string's closing zero byte and raises the error below.
    while ((p = static_cast<const char*>(std::memchr(news, kEscape, l))) != nullptr) {
        luaL_addlstring(b, news, static_cast<std::size_t>(p - news));
        p++;
        if (*p == kEscape) {
            luaL_addchar(b, *p);
        } else if (*p == '0') {
            luaL_addlstring(b, s, static_cast<std::size_t>(e - s));
        } else if (std::isdigit(ToByte(*p))) {
            const char* cap = nullptr;
            const std::ptrdiff_t resl = static_cast<std::ptrdiff_t>(GetOneCapture(m, *p - '1', s, e, &cap));
            // GetOneCapture has already pushed the position as an integer, and luaL_addvalue takes
            // it from the stack top.
            if (resl == kPosition)
                luaL_addvalue(b);
            else
                luaL_addlstring(b, cap, static_cast<std::size_t>(resl));
        } else {
            luaL_error(L, "invalid use of '%c' in replacement string", kEscape);
        }
        l -= static_cast<std::size_t>(p + 1 - news);
        news = p + 1;
    }
    luaL_addlstring(b, news, l);
}

// Adds the replacement of the match [s, e); false when the original text stays.
bool AddValue(Match& m, luaL_Buffer* b, const char* s, const char* e, int tr) {
    lua_State* L = m.L;
    switch (tr) {
        case LUA_TFUNCTION: {
            lua_pushvalue(L, 3);
            const int n = PushCaptures(m, s, e);
            lua_call(L, n, 1);
            break;
        }
        case LUA_TTABLE:
            // The first capture is the table key, or the whole match when there are no captures.
            PushOneCapture(m, 0, s, e);
            lua_gettable(L, 3);
            break;
        default: AddText(m, b, s, e); return true;
    }
    // A nil or false result keeps the matched text, and the false return tells GSub that this
    // match changed nothing.
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        luaL_addlstring(b, s, static_cast<std::size_t>(e - s));
        return false;
    }
    if (!lua_isstring(L, -1)) return luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1)) != 0;
    luaL_addvalue(b);
    return true;
}

int GSub(lua_State* L) {
    std::size_t srcl = 0;
    std::size_t lp = 0;
    const char* src = luaL_checklstring(L, 1, &srcl);
    const char* p = luaL_checklstring(L, 2, &lp);
    const char* lastMatch = nullptr;
    const int tr = lua_type(L, 3);
    // The default allows an empty match at every position and at the end: "abc" with an empty
    // pattern has 4.
    const lua_Integer maxS = luaL_optinteger(L, 4, static_cast<lua_Integer>(srcl) + 1);
    const bool anchor = *p == '^';
    lua_Integer n = 0;
    bool changed = false;
    luaL_argexpected(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE, 3,
                     "string/function/table");
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    if (anchor) {
        p++;
        lp--;
    }
    Match m;
    Prepare(m, L, BoundOf(L), src, srcl, p, lp);
    while (n < maxS) {
        Reprepare(m);
        const char* e = DoMatch(m, src, p);
        if (e && e != lastMatch) {
            n++;
            // The charge comes before the replacement, since a replacement function may itself
            // call these functions and draw on the same bound.
            Settle(m);
            changed = AddValue(m, &b, src, e, tr) | changed;
            // After an empty match src has not moved; the next round finds the same end, refuses
            // it and copies one byte, so the loop still advances.
            src = lastMatch = e;
        } else if (src < m.srcEnd) {
            luaL_addchar(&b, *src++);
        } else {
            break;
        }
        if (anchor) break;
    }
    Settle(m);
    // When every replacement was refused or nothing matched, the original string is returned and
    // the buffer is dropped.
    if (!changed) {
        lua_pushvalue(L, 1);
    } else {
        luaL_addlstring(&b, src, static_cast<std::size_t>(m.srcEnd - src));
        luaL_pushresult(&b);
    }
    lua_pushinteger(L, n);
    return 2;
}

}  // namespace

// Takes steps off the shared budget and then looks at the clock, so even a charge of zero steps
// checks the deadline. With 1000 left, a charge of 1024 leaves -24 and raises; reaching exactly 0
// does not.
void Spend(lua_State* L, RunBound& bound, long steps) {
    bound.instructions -= steps;
    if (bound.instructions < 0) luaL_error(L, "patch ran past its instruction bound");
    if (Host::Clock::MonotonicMilliseconds() > bound.deadline) luaL_error(L, "patch ran past its time bound");
}

// The global "string" must already hold the library table, so this runs after the library is
// opened. The closures keep the bare pointer, so the bound must outlive each use of them, gmatch
// iterators included.
void Open(lua_State* L, RunBound* bound) {
    lua_getglobal(L, "string");
    const struct {
        const char* name;
        lua_CFunction fn;
    } functions[] = {{"find", &Find}, {"match", &MatchFn}, {"gmatch", &GMatchFn}, {"gsub", &GSub}};
    for (const auto& f : functions) {
        lua_pushlightuserdata(L, bound);
        lua_pushcclosure(L, f.fn, 1);
        lua_setfield(L, -2, f.name);
    }
    lua_pop(L, 1);
}

}  // namespace Brask::HotFix::PatchPatterns
