/*
 * Runs patch texts in a Lua state opened on the first load, and answers the game's hooks with the
 * functions those texts registered. LoadPatch compiles and runs a text, whose calls to patch()
 * fill patches_ with registry references; CallPatch finds a number there, pushes the arguments,
 * calls the function and turns its answer into a Host::Any. Both hold mutex_, set a fresh bound
 * and go through Protected. The references belong to one state, so Close empties patches_ along
 * with it.
 */
#include "game/HotFix/Runtime/PatchInterpreter.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "game/HotFix/Runtime/KnownPatchNumbers.h"
#include "game/HotFix/Runtime/PatchPatterns.h"
#include "host/base/Clock.h"
#include "host/base/Log.h"
#include "host/loop/EngineLocal.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace Brask::HotFix {

// The Lua state with what its C callbacks need: the memory count, the instruction budget of the
// run in progress and the interpreter that records registrations.
struct PatchInterpreter::Sandbox {
    lua_State* L = nullptr;
    PatchInterpreter* owner = nullptr;
    // Bytes now held through Alloc; growth that would take the sum past limit is refused.
    std::size_t used = 0;
    std::size_t limit = 0;
    PatchPatterns::RunBound bound;
    // Set by each LoadPatch before its text runs; a patch() call made later, from inside a running
    // patch, still goes by the value of the last load.
    bool checkNew = false;
};

namespace {

// The hook's step and the amount charged at each firing must agree, so both read this constant.
constexpr int kHookEvery = 1000;

// The sandbox behind a state, kept in the state's extra space.
PatchInterpreter::Sandbox*& SandboxOf(lua_State* L) {
    return *static_cast<PatchInterpreter::Sandbox**>(lua_getextraspace(L));
}

void* Alloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
    auto* s = static_cast<PatchInterpreter::Sandbox*>(ud);
    // For a new block Lua passes a kind tag in osize, not a size, so a null ptr counts as 0 old
    // bytes.
    const std::size_t old = ptr ? osize : 0;
    if (nsize == 0) {
        std::free(ptr);
        s->used -= old;
        return nullptr;
    }
    // Only growth is held against the limit. With 100 bytes left, growing a block from 50 to 120
    // bytes is granted (70 more) and from 50 to 200 refused (150 more); Lua keeps the old block
    // and used stays as it was.
    if (nsize > old && s->used + (nsize - old) > s->limit) return nullptr;
    void* p = std::realloc(ptr, nsize);
    if (!p) return nullptr;
    s->used = s->used - old + nsize;
    return p;
}

void CountHook(lua_State* L, lua_Debug*) {
    PatchPatterns::Spend(L, SandboxOf(L)->bound, kHookEvery);
}

// The bound of a run that starts now.
PatchPatterns::RunBound Bound(const PatchInterpreter::Limits& limits) {
    // The second value is a point on the clock, not a duration: at 5000 with 1000 allowed it is
    // 6000.
    return {limits.maxInstructions, Host::Clock::MonotonicMilliseconds() + limits.maxMilliseconds};
}

// No C++ object lives across the Lua calls here: a Lua error unwinds by a long jump.
int Print(lua_State* L) {
    const int n = lua_gettop(L);
    luaL_checkstack(L, 2 * n + 1, "too many values to print");
    lua_pushliteral(L, "[Patch] ");
    for (int i = 1; i <= n; ++i) {
        if (i > 1) lua_pushliteral(L, "\t");
        luaL_tolstring(L, i, nullptr);
    }
    // The prefix, n texts and n - 1 tabs make 2n pieces, so three values are joined from six;
    // without values the prefix stands alone.
    lua_concat(L, n == 0 ? 1 : 2 * n);
    Host::Log::Info(lua_tostring(L, -1));
    return 0;
}

// PatchHook::Arg has already widened integers to 64 bits and floats to double; a type outside
// these four, or an empty Any, becomes nil.
void PushAny(lua_State* L, const Host::Any& value) {
    if (const std::int64_t* i = Host::As<std::int64_t>(value))
        lua_pushinteger(L, *i);
    else if (const double* d = Host::As<double>(value))
        lua_pushnumber(L, *d);
    else if (const bool* b = Host::As<bool>(value))
        lua_pushboolean(L, *b);
    else if (const std::string* s = Host::As<std::string>(value))
        lua_pushlstring(L, s->data(), s->size());
    else
        lua_pushnil(L);
}

// Runs `body` inside a protected call, so that no Lua error (a memory failure included) ever
// reaches the state's panic handler. Answers the error text, or none.
std::optional<std::string> Protected(lua_State* L, const std::function<void(lua_State*)>& body) {
    // Neither this push nor the next allocates in Lua, so nothing can raise an error before
    // lua_pcall is in charge.
    lua_pushcfunction(L, [](lua_State* S) -> int {
        auto* fn = static_cast<const std::function<void(lua_State*)>*>(lua_touserdata(S, 1));
        lua_settop(S, 0);
        (*fn)(S);
        return 0;
    });
    lua_pushlightuserdata(L, const_cast<std::function<void(lua_State*)>*>(&body));
    if (lua_pcall(L, 1, 0, 0) == LUA_OK) return std::nullopt;
    std::string error = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "(error object is not a string)";
    // The text is copied into `error` first, since Lua may collect the string once it is off the
    // stack.
    lua_settop(L, 0);
    return error;
}

}  // namespace

PatchInterpreter::PatchInterpreter() : PatchInterpreter(Limits{}) {}
PatchInterpreter::PatchInterpreter(Limits limits) : limits_(limits) {}

PatchInterpreter::~PatchInterpreter() {
    PatchHook::Uninstall(this);
    Close();
}

PatchInterpreter* PatchInterpreter::Current() {
    struct Holder {
        explicit Holder(Host::EngineContext&) {}
        PatchInterpreter interpreter;
    };
    static Host::EngineLocal<Holder> local;
    Holder* holder = local.Get();
    return holder ? &holder->interpreter : nullptr;
}

void PatchInterpreter::Open() {
    auto sandbox = std::make_unique<Sandbox>();
    sandbox->owner = this;
    sandbox->limit = limits_.maxMemory;
    lua_State* L = lua_newstate(&Alloc, sandbox.get());
    if (!L) throw PatchRejected("the patch interpreter could not start");
    sandbox->L = L;
    SandboxOf(L) = sandbox.get();
    // Opening the libraries already runs under the count hook, so the bound must be set before the
    // hook is.
    sandbox->bound = Bound(limits_);
    lua_sethook(L, &CountHook, LUA_MASKCOUNT, kHookEvery);
    const std::optional<std::string> error = Protected(L, [](lua_State* S) {
        luaL_requiref(S, LUA_GNAME, luaopen_base, 1);
        luaL_requiref(S, LUA_STRLIBNAME, luaopen_string, 1);
        luaL_requiref(S, LUA_TABLIBNAME, luaopen_table, 1);
        luaL_requiref(S, LUA_MATHLIBNAME, luaopen_math, 1);
        luaL_requiref(S, LUA_UTF8LIBNAME, luaopen_utf8, 1);
        lua_settop(S, 0);
        // Nothing that reads files or turns text or bytes into code, and no catching of errors, so
        // that the bounds always end a run.
        for (const char* name : {"dofile", "loadfile", "load", "collectgarbage", "require", "pcall", "xpcall"}) {
            lua_pushnil(S);
            lua_setglobal(S, name);
        }
        lua_getglobal(S, LUA_STRLIBNAME);
        lua_pushnil(S);
        lua_setfield(S, -2, "dump");
        lua_settop(S, 0);
        // Comes after the string library is open, and takes the address of the bound, so that the
        // fresh bound of each later run is seen there too.
        PatchPatterns::Open(S, &SandboxOf(S)->bound);
        lua_pushcfunction(S, &Print);
        lua_setglobal(S, "print");
        lua_pushcfunction(S, [](lua_State* P) -> int {
            Sandbox* s = SandboxOf(P);
            const lua_Integer number = luaL_checkinteger(P, 1);
            luaL_checktype(P, 2, LUA_TFUNCTION);
            // The range test comes before the cast: 4294968601 cut to 32 bits would turn into 1305
            // and replace the wrong operation.
            if (number < INT32_MIN || number > INT32_MAX ||
                (s->checkNew && !PatchNo::IsKnown(static_cast<int>(number))))
                return luaL_error(P, "patch number %d names no patchable operation", static_cast<int>(number));
            // luaL_ref takes the value on top, so surplus arguments are dropped to leave the
            // function there.
            lua_settop(P, 2);
            const int ref = luaL_ref(P, LUA_REGISTRYINDEX);
            auto& patches = s->owner->patches_;
            if (auto it = patches.find(static_cast<int>(number)); it != patches.end()) {
                // A number registered twice keeps the later function; freeing the old slot lets
                // Lua collect the earlier one.
                luaL_unref(P, LUA_REGISTRYINDEX, it->second);
                it->second = ref;
            } else {
                patches.emplace(static_cast<int>(number), ref);
            }
            return 0;
        });
        lua_setglobal(S, "patch");
    });
    if (error) {
        lua_close(L);
        throw PatchRejected("the patch interpreter could not start: " + *error);
    }
    // Handed over only when the state is complete, so after a failed start sandbox_ is still null
    // and the next load tries again.
    sandbox_ = std::move(sandbox);
}

void PatchInterpreter::Close() {
    patches_.clear();
    // lua_close frees its blocks through Alloc, which writes to the Sandbox, so the state must go
    // before the Sandbox does.
    if (sandbox_) lua_close(sandbox_->L);
    sandbox_.reset();
}

void PatchInterpreter::LoadPatch(std::string_view name, std::string_view body, bool checkNew) {
    {
        std::lock_guard lock(mutex_);
        if (!sandbox_) Open();
        lua_State* L = sandbox_->L;
        sandbox_->checkNew = checkNew;
        sandbox_->bound = Bound(limits_);
        // The leading = makes Lua show the module name as it stands in its error messages.
        const std::string chunkName = "=" + std::string(name);
        const std::optional<std::string> error = Protected(L, [&](lua_State* S) {
            if (luaL_loadbufferx(S, body.data(), body.size(), chunkName.c_str(), "t") != LUA_OK) lua_error(S);
            lua_call(S, 0, 0);
        });
        if (error) throw PatchRejected(*error);
    }
    // Done after mutex_ is released: a hook takes PatchHook's lock first and mutex_ second, and
    // the opposite order here could deadlock. A text that registers nothing on an empty
    // interpreter installs nothing.
    if (PatchCount() > 0) PatchHook::Install(this);
}

void PatchInterpreter::UnloadAll() {
    // Uninstall waits for a hook that is being answered on another thread, and must come before
    // mutex_ for the same lock order as in LoadPatch.
    PatchHook::Uninstall(this);
    std::lock_guard lock(mutex_);
    Close();
}

int PatchInterpreter::PatchCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(patches_.size());
}

bool PatchInterpreter::HasPatch(int number) const {
    std::lock_guard lock(mutex_);
    return patches_.contains(number);
}

std::optional<Host::Any> PatchInterpreter::CallPatch(int number, std::initializer_list<Host::Any> args) {
    std::lock_guard lock(mutex_);
    if (!sandbox_) return std::nullopt;
    const auto it = patches_.find(number);
    if (it == patches_.end()) return std::nullopt;
    lua_State* L = sandbox_->L;
    sandbox_->bound = Bound(limits_);
    // Copied out of the map because the patch may call patch() itself, and a new entry can
    // invalidate the iterator.
    const int ref = it->second;
    Host::Any answer;
    bool unsupported = false;
    const std::optional<std::string> error = Protected(L, [&](lua_State* S) {
        luaL_checkstack(S, static_cast<int>(args.size()) + 2, "too many arguments");
        lua_rawgeti(S, LUA_REGISTRYINDEX, ref);
        for (const Host::Any& arg : args) PushAny(S, arg);
        lua_call(S, static_cast<int>(args.size()), 1);
        switch (lua_type(S, -1)) {
            case LUA_TNIL: break;
            case LUA_TBOOLEAN: answer = static_cast<bool>(lua_toboolean(S, -1)); break;
            case LUA_TNUMBER:
                // Lua's two number kinds stay apart: 3 crosses as a 64-bit integer and 3.0 as a
                // double.
                if (lua_isinteger(S, -1))
                    answer = static_cast<std::int64_t>(lua_tointeger(S, -1));
                else
                    answer = static_cast<double>(lua_tonumber(S, -1));
                break;
            case LUA_TSTRING: {
                std::size_t length = 0;
                const char* text = lua_tolstring(S, -1, &length);
                answer = std::string(text, length);
                break;
            }
            default: unsupported = true; break;
        }
    });
    if (error || unsupported) {
        Host::Log::Error("[PatchHook] patch " + std::to_string(number) +
                         " failed: " + (error ? *error : std::string("it answered a value the game cannot take")) +
                         "; the operation runs unpatched");
        return std::nullopt;
    }
    // A nil answer returns an optional that holds an empty Any, which counts as answered; nullopt
    // alone sends the operation to its own body.
    return answer;
}

}  // namespace Brask::HotFix
