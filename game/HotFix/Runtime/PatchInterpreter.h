// Brask::HotFix::PatchInterpreter: the hot-fix patch interpreter, Lua 5.4 in a sandbox. A patch is
// Lua source text (never precompiled chunks) that registers replacements by patch number:
//     patch(1305, function(text) return 0 end)
// It sees only the base functions without file or chunk loading and without pcall (a bound must
// end the run), and the string, table, math and utf8 libraries; `print` writes an info line. Every
// run of patch code is bounded in instructions and in time and the interpreter in memory, so a
// patch that loops, grows without end or waits in one slow library call fails instead of hanging
// the game; the string library's pattern functions are the sandbox's own (PatchPatterns.h), which
// count their steps and look at the clock. The run's interpreter is Current(); main thread for
// loading and unloading, any thread for the calls the hooks make.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "game/HotFix/Runtime/PatchHook.h"

struct lua_State;

namespace Brask::HotFix {

// A patch the interpreter refuses: not valid patch text, an error while it runs, an unknown patch
// number (when new numbers are checked), or a bound exceeded.
class PatchRejected : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PatchInterpreter final : public IPatchTarget {
public:
    struct Limits {
        std::size_t maxMemory = 32u << 20;
        // Lua instructions one load or one patch call may run (a step of a pattern match counts
        // as one).
        long maxInstructions = 20'000'000;
        // Milliseconds of the host's monotonic clock one load or one patch call may take, slow
        // library calls included.
        long maxMilliseconds = 1000;
    };

    PatchInterpreter();
    explicit PatchInterpreter(Limits limits);
    ~PatchInterpreter() override;
    PatchInterpreter(const PatchInterpreter&) = delete;
    PatchInterpreter& operator=(const PatchInterpreter&) = delete;

    // The running host's interpreter (made on first use); null while no host runs.
    static PatchInterpreter* Current();

    // Runs the patch text `body` of module `name`; its registrations take effect for the hooks at
    // once. With `checkNew`, a number outside the game's list of patchable operations is refused.
    // Throws PatchRejected (registrations the text made before failing stay until UnloadAll).
    void LoadPatch(std::string_view name, std::string_view body, bool checkNew);
    // Drops every loaded patch; the hooks fall silent.
    void UnloadAll();

    int PatchCount() const;
    bool HasPatch(int number) const;

    std::optional<Host::Any> CallPatch(int number, std::initializer_list<Host::Any> args) override;

    // The Lua state and its bounds (defined beside the implementation).
    struct Sandbox;

private:
    void Open();
    void Close();

    Limits limits_;
    mutable std::recursive_mutex mutex_;
    std::unique_ptr<Sandbox> sandbox_;
    std::unordered_map<int, int> patches_;  // patch number to the function's registry slot
};

}  // namespace Brask::HotFix
