// Brask::HotFix::PatchPatterns: the patch sandbox's string pattern functions (string.find, match,
// gmatch and gsub, with the pattern language the patch text is written in), matched here rather
// than by the interpreter's own library so that one call cannot run without end: a backtracking
// pattern spends the run's instruction budget step by step and is stopped at the run's deadline,
// where the library's matcher would run for minutes inside one instruction. Main thread or the
// thread of the run; the run's bound outlives the state's functions.
#pragma once

#include <cstdint>

struct lua_State;

namespace Brask::HotFix::PatchPatterns {

// What the run in progress may still spend: instructions (a matcher step costs one) and the
// monotonic time (Host::Clock) at which it is stopped.
struct RunBound {
    long instructions = 0;
    std::int64_t deadline = 0;
};

// Puts the four functions into the state's "string" table (which must exist), bound to `bound`.
void Open(lua_State* L, RunBound* bound);

// Charges `steps` to `bound` and raises the Lua error that ends the run when the instructions or
// the time are spent. The count hook calls it too.
void Spend(lua_State* L, RunBound& bound, long steps);

}  // namespace Brask::HotFix::PatchPatterns
