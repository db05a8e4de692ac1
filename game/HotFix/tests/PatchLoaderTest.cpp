/*
 * Exercises patch loading end to end: settings are written as content, the host is restarted,
 * signed patches are offered through a packaged reader or a raw folder, and the effect is read
 * from Doubled, whose answer tells which body ran. Later tests drive PatchInterpreter directly to
 * check its bounds and compare its pattern functions with a plain Lua state. The loader tests
 * share the fixture's key pair and its packaged map, which outlive a host restart within a test,
 * while loaded patches do not. Settings must be written before the restart and log lines cleared
 * before they are counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/Runtime/Common/MemoryStream.h"
#include "game/HotFix/Runtime/ILFixSettings.h"
#include "game/HotFix/Runtime/ILPatchMgr.h"
#include "game/HotFix/Runtime/MonoBridge.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/HotFix/Runtime/PatchInterpreter.h"
#include "game/HotFix/tests/PatchTestKeys.h"
#include "game/Script/Excel/StringUtility.h"
#include "host/base/TypeName.h"
#include "host/scene/SceneManager.h"
#include "host/storage/Folders.h"
#include "host/testing/ContentFixture.h"
#include "host/testing/ManualClock.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

using Brask::HotFix::PatchHook;
using Brask::HotFix::PatchInterpreter;
using Brask::HotFix::Testing::PatchTestKeys;

// A patchable operation of its own, so the tests do not depend on any game code.
constexpr int kDouble = 1301;  // a known number (the integer parser's)
// With a patch for 1301 active the hook returns the patch's answer; without one, or when the patch
// fails, control falls through to the doubling.
int Doubled(int value) {
    BRASK_PATCH_HOOK(kDouble, int, value);
    return 2 * value;
}

// Holds what the simulated deployment offers: settings, packaged files and raw files. GoogleTest
// builds a fresh fixture for each test, so nothing here carries over between tests.
class PatchLoaderTest : public Host::Testing::ContentFixture {
protected:
    // Settings with `assemblies` and the game-module switch, signed for `key` ("" for none).
    void WriteSettings(const std::string& assemblies, bool gameModule, const std::string& key) {
        // `assemblies` is pasted in as JSON text and must itself be an array, such as ["mod"]; the
        // key goes between quotes unescaped.
        WriteContent("Resources/ILFixSettingData.json", R"({"asset": "ILFixSettingData", "fields": {"Assemblies": )" +
                                                            assemblies + R"(, "IncludeGameModule": )" +
                                                            (gameModule ? "true" : "false") +
                                                            R"(, "PatchPublicKey": ")" + key + "\"}}");
    }
    // Answers packaged patches from `packaged` and records what it was asked.
    ILPatchMgr::PatchStreamReader Reader() {
        // The lambda reads `packaged` at the time of the call, so files packaged after the reader
        // was made are still found, but it must not outlive the fixture. A null stream stands for
        // a module that has no patch.
        return [this](const std::string& path) -> std::unique_ptr<Qor::Stream> {
            asked.push_back(path);
            const auto it = packaged.find(path);
            if (it == packaged.end()) return nullptr;
            return std::make_unique<Qor::MemoryStream>(it->second);
        };
    }
    // Packaging a name again replaces its file. The path has to match the one the loader asks the
    // reader for, or the patch is passed over as absent.
    void Package(const std::string& name, const std::string& file) {
        packaged["Assets/Patch/" + name + ".patch.bytes"] = file;
    }
    // Creating the folder already has an effect: once it exists the loader turns to raw patches.
    // The temporary stream closes at the end of its statement, so the file is complete before a
    // load reads it.
    void WriteRaw(const std::string& name, const std::string& file) {
        std::filesystem::create_directories(ILFixSettings::PatchPath());
        std::ofstream(ILFixSettings::PatchPath() + "/" + name + ".patch.bytes", std::ios::binary) << file;
    }

    PatchTestKeys keys;
    std::map<std::string, std::string> packaged;
    // Paths in the order the loader asked for them; an empty list proves the reader was not
    // consulted.
    std::vector<std::string> asked;
    // Multiplies by ten so that patched and own answers differ: Doubled(4) gives 40 with it and 8
    // without.
    static constexpr const char* kTimes10 = "patch(1301, function(v) return v * 10 end)";
};

// Covers the game module being added to a list without it, kept single where it is listed already,
// and left out when the switch is off.
TEST_F(PatchLoaderTest, TheModuleListAddsTheGameModuleOnce) {
    struct Case {
        const char* assemblies;
        bool gameModule;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{"[]", true, {"game"}}, Case{R"(["extra", "game"])", true, {"extra", "game"}},
                          Case{R"(["extra"])", true, {"extra", "game"}}, Case{R"(["extra"])", false, {"extra"}}}) {
        SCOPED_TRACE(c.assemblies);
        WriteSettings(c.assemblies, c.gameModule, "");
        RestartHost();
        EXPECT_EQ(ILFixSettings::Assemblies(), c.expected);
        // Alters the loaded asset in memory rather than the file, so only a rebuilt list can show
        // the new entry.
        ILFixSettings::Instance()->m_Data->Assemblies.push_back("late");
        EXPECT_EQ(ILFixSettings::Assemblies(), c.expected);  // cached until Clear
        ILFixSettings::Clear();
        // The reference is taken after Clear, so it refers to the rebuilt list.
        const std::vector<std::string>& rebuilt = ILFixSettings::Assemblies();
        EXPECT_NE(std::find(rebuilt.begin(), rebuilt.end(), "late"), rebuilt.end());
    }
}

TEST_F(PatchLoaderTest, ASignedPackagedPatchRunsInPlaceOfItsOperation) {
    WriteSettings("[]", true, keys.PublicKeyBase64());
    RestartHost();
    EXPECT_FALSE(PatchHook::Active());
    EXPECT_EQ(Doubled(4), 8);
    Package("game", keys.Sign("game", kTimes10));
    // The two null arguments are the name filter and the error callback: no module is refused by
    // name, and a failure would go to the default log line.
    ILPatchMgr::Init(Reader(), nullptr, nullptr, true);
    EXPECT_TRUE(logs().Contains("loading patch game hotfix ...", Host::LogType::Log));
    EXPECT_TRUE(PatchHook::Active());
    EXPECT_EQ(Doubled(4), 40);
    // This parser is hooked under 1301 as well, so the same patch reaches it: 40 where its own
    // body would give 4.
    EXPECT_EQ(StringUtility::StringToInt("4"), 40);  // a game operation of that number

    // A new host starts unpatched.
    RestartHost();
    EXPECT_FALSE(PatchHook::Active());
    EXPECT_EQ(Doubled(4), 8);
}

TEST_F(PatchLoaderTest, PatchesThatFailTheCheckAreSkippedAndTheNextIsTried) {
    const PatchTestKeys other;
    struct Case {
        const char* name;
        std::string key;
        std::string file;
    };
    const std::string good = keys.Sign("game", kTimes10);
    std::string changed = good;
    // The last "10" is the factor in the patch text, as 1301 does not contain that pair; the text
    // now reads v * 20 at the same length and is still valid Lua.
    changed[changed.rfind("10")] = '2';
    const Case cases[] = {
        {"unsigned", keys.PublicKeyBase64(), kTimes10},
        {"signed by another key", keys.PublicKeyBase64(), other.Sign("game", kTimes10)},
        {"signed for another module", keys.PublicKeyBase64(), keys.Sign("extra", kTimes10)},
        {"changed after signing", keys.PublicKeyBase64(), changed},
        {"no key configured", "", good},
        {"a key that is not one", "bm90IGEga2V5", good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(R"(["mod"])", false, c.key);
        RestartHost();
        // The bad patch is "mod"; with a key set, "extra" after it is still tried.
        ILFixSettings::Instance()->m_Data->Assemblies = {"mod", "extra"};
        // The assemblies were changed behind the cached list, so it has to be dropped or "extra"
        // might not be tried.
        ILFixSettings::Clear();
        packaged.clear();
        Package("mod", c.file);
        Package("extra", keys.Sign("extra", kTimes10));
        ILPatchMgr::Init(Reader(), nullptr, nullptr, true);
        // The direct call shows the refusal as a return value, which Init does not pass on.
        EXPECT_FALSE(ILPatchMgr::LoadPatch("mod"));
        EXPECT_TRUE(logs().Contains("[ILPatchMgr] patch mod is not loaded", Host::LogType::Warning));
        // A failed check is a warning for that module alone; the error line would mean that every
        // patch was unloaded.
        EXPECT_FALSE(logs().Contains("IFix patch failed"));
        // With the fixture's key "extra" loads and 1 becomes 10. Under the other keys "extra" is
        // refused too, and the own body answers 2.
        EXPECT_EQ(Doubled(1), c.key == keys.PublicKeyBase64() ? 10 : 2);
    }
}

TEST_F(PatchLoaderTest, ARawFolderTakesOverAndAnEmptyOnePatchesNothing) {
    WriteSettings("[]", true, keys.PublicKeyBase64());
    RestartHost();
    Package("game", keys.Sign("game", kTimes10));
    // The folder alone, still empty, is enough to switch the source.
    std::filesystem::create_directories(ILFixSettings::PatchPath());
    EXPECT_TRUE(ILPatchMgr::loadRawPatch());
    ILPatchMgr::Init(Reader(), nullptr, nullptr, true);
    EXPECT_TRUE(asked.empty());  // the packaged copies are not even asked for
    EXPECT_FALSE(PatchHook::Active());

    // The prefix displaces the magic at the start of the file, so this is refused before any
    // signature is looked at.
    WriteRaw("game", "unsigned " + std::string(kTimes10));
    EXPECT_FALSE(ILPatchMgr::LoadPatch("game"));
    WriteRaw("game", keys.Sign("game", "patch(1301, function(v) return v + 1 end)"));
    EXPECT_TRUE(ILPatchMgr::LoadPatch("game"));
    EXPECT_TRUE(logs().Contains("loading raw patch game hotfix ...", Host::LogType::Log));
    // 4 + 1 = 5 comes from the raw file; the packaged patch would have given 40 and the own body
    // 8.
    EXPECT_EQ(Doubled(4), 5);
}

// Each accepted patch goes into a history that is kept on disk, so that a validly signed but
// superseded file cannot be put back.
TEST_F(PatchLoaderTest, ARawPatchThatALaterOneReplacedIsRefusedAgain) {
    WriteSettings(R"(["game", "extra"])", false, keys.PublicKeyBase64());
    RestartHost();
    const std::string older = keys.Sign("game", "patch(1301, function(v) return v + 1 end)");
    const std::string newer = keys.Sign("game", kTimes10);
    WriteRaw("game", older);
    EXPECT_TRUE(ILPatchMgr::LoadPatch("game"));
    WriteRaw("game", newer);
    EXPECT_TRUE(ILPatchMgr::LoadPatch("game"));
    EXPECT_EQ(Doubled(4), 40);

    // The older file put back, in this run or the next: its signature holds, yet it is not loaded.
    WriteRaw("game", older);
    // The first pass runs in the host that installed both patches, the second after the restart at
    // the end of the first, so the refusal there can come only from the stored history.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        logs().Clear();
        EXPECT_FALSE(ILPatchMgr::LoadPatch("game"));
        // Counted rather than searched for, so a doubled warning would fail as well; this is why
        // the log is cleared on each pass.
        EXPECT_EQ(logs().Count("[ILPatchMgr] patch game is not loaded: it is a patch that a later one replaced",
                               Host::LogType::Warning),
                  1);
        RestartHost();
    }
    // The one installed loads again; another module's history is its own.
    WriteRaw("game", newer);
    EXPECT_TRUE(ILPatchMgr::LoadPatch("game"));
    // The patch text equals that of the refused older "game" patch, yet it loads, since it is new
    // to "extra".
    WriteRaw("extra", keys.Sign("extra", "patch(1301, function(v) return v + 1 end)"));
    EXPECT_TRUE(ILPatchMgr::LoadPatch("extra"));

    // A history that cannot be read refuses rather than forgets.
    std::ofstream(ILPatchMgr::HistoryPath(), std::ios::trunc) << "not a history\n";
    // A text not used before and correctly signed, so the unreadable history is the only ground
    // for refusing it.
    WriteRaw("game", keys.Sign("game", "patch(1301, function(v) return v + 2 end)"));
    EXPECT_FALSE(ILPatchMgr::LoadPatch("game"));
    EXPECT_TRUE(logs().Contains("[ILPatchMgr] patch game is not loaded: the patch history cannot be read"));
}

// A patch that passes the signature check but fails in the interpreter is treated more harshly
// than one that fails the check: patches loaded before it go as well.
TEST_F(PatchLoaderTest, ARejectedPatchUnloadsEveryPatchAndLogsTheDefaultLine) {
    WriteSettings(R"(["first", "second"])", false, keys.PublicKeyBase64());
    RestartHost();
    Package("first", keys.Sign("first", kTimes10));
    Package("second", keys.Sign("second", "error('broken patch')"));
    ILPatchMgr::Init(Reader(), nullptr, nullptr, true);
    EXPECT_TRUE(logs().Contains("loading patch first hotfix ...", Host::LogType::Log));
    // The position starts with the module's name, which serves as the Lua chunk name, followed by
    // the line within the patch.
    EXPECT_TRUE(logs().Contains("IFix patch failed, all patches will be unloaded: second:1: broken patch\r\n",
                                Host::LogType::Error));
    EXPECT_FALSE(PatchHook::Active());
    EXPECT_EQ(Doubled(4), 8);

    // The same with a callback of the caller's, for the other ways the interpreter refuses a patch.
    struct Case {
        const char* name;
        std::string body;
        std::string message;
    };
    // The sandbox withholds pcall, io and load, so those cases end in a call or index of nil.
    // Without pcall a patch cannot catch the error that ends its run. The growing table keeps a
    // new string of over 100000 bytes per turn, so memory runs out before the instructions do.
    const Case cases[] = {
        {"not Lua", "patch(", "second:1:"},
        {"precompiled chunk", std::string("\x1bLua", 4), "attempt to load a binary chunk"},
        {"unknown number", "patch(77, function() end)", "patch number 77 names no patchable operation"},
        {"runs forever", "while true do end", "instruction bound"},
        {"catches its bound", "while true do pcall(function() while true do end end) end",
         "attempt to call a nil value (global 'pcall')"},
        {"grows forever", "local s, t = string.rep('x', 100000), {} while true do t[#t + 1] = s .. #t end", "not enough memory"},
        {"reads files", "io.open('/etc/passwd')", "attempt to index a nil value (global 'io')"},
        {"loads code", "load('return 1')()", "attempt to call a nil value (global 'load')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "first" is still packaged and loads ahead of this one on each turn, so the inactive hook
        // checked below shows that it was unloaded again.
        Package("second", keys.Sign("second", c.body));
        std::vector<std::string> errors;
        ILPatchMgr::Init(
            Reader(), nullptr, [&](const Host::CaughtException& e) { errors.push_back(e.message); }, true);
        // Must be an assertion, as the next line reads errors[0].
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        EXPECT_FALSE(PatchHook::Active());
    }

    // A refused name and a reader without the file are skipped; no reader at all is the error path.
    ILPatchMgr::Init(
        Reader(), [](const std::string& name) { return name != "second"; }, nullptr, true);
    // With "second" refused by the filter, the good patch stays: 1 * 10 = 10.
    EXPECT_EQ(Doubled(1), 10);
    std::vector<std::string> errors;
    ILPatchMgr::Init(
        nullptr, nullptr, [&](const Host::CaughtException& e) { errors.push_back(e.message); }, true);
    EXPECT_EQ(errors.size(), 1u);
    // The missing reader also took down the patch that the previous Init had loaded.
    EXPECT_EQ(Doubled(1), 2);
}

// Each input from 1 to 5 makes the patch fail in another way: a raised error, a text, a fraction,
// a table, and 2^40, which is whole but does not fit a 32-bit int.
TEST_F(PatchLoaderTest, APatchThatFailsOrAnswersTheWrongTypeLeavesTheOperationItsOwnBody) {
    WriteSettings("[]", true, keys.PublicKeyBase64());
    RestartHost();
    Package("game", keys.Sign("game", R"(
        patch(1301, function(v)
            if v == 1 then error('bad input') end
            if v == 2 then return 'text' end
            if v == 3 then return 2.5 end
            if v == 4 then return {} end
            if v == 5 then return 2^40 end
            return 7.0
        end))"));
    ILPatchMgr::Init(Reader(), nullptr, nullptr, true);
    for (int v : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(v);
        logs().Clear();
        // The caller sees the own result, for instance 6 for 3, though the patch answered 2.5.
        EXPECT_EQ(Doubled(v), 2 * v);
        // One line per failed call, whichever way it failed.
        EXPECT_EQ(logs().Count("[PatchHook] patch 1301", Host::LogType::Error), 1);
    }
    // Also shows that five failures did not remove the patch: the own body would have given 12.
    EXPECT_EQ(Doubled(6), 7);  // a whole float is an int
}

// First checks a bridge made in code, which has no class, then one from a scene file whose class
// has no implementation. Values must work on both, since they do not depend on the target.
TEST_F(PatchLoaderTest, ABridgeWithoutAnImplementationLogsBothLinesAndKeepsItsValues) {
    auto* bridge = Create("bridge")->AddComponent<MonoBridge>();
    EXPECT_EQ(bridge->target(), nullptr);  // no class: idle, silently
    EXPECT_EQ(logs().Count("", Host::LogType::Error), 0);

    EXPECT_FALSE(bridge->HasValue("speed"));
    // A key that was never set reads as zero.
    EXPECT_EQ(bridge->GetValue<int>("speed"), 0);
    bridge->SetValue("speed", 2.5f);
    EXPECT_TRUE(bridge->HasValue("speed"));
    logs().Clear();
    // The value is held as a float and is not converted: asking for an int gives 0 and an error
    // line, not 2.
    EXPECT_EQ(bridge->GetValue<int>("speed"), 0);
    EXPECT_TRUE(logs().Contains("MixedValue类型是float，期望int", Host::LogType::Error));
    // Starts at a value other than the stored 2.5, so the check below proves that the call wrote
    // it.
    float speed = 0;
    EXPECT_TRUE(bridge->TryGetValue("speed", speed));
    EXPECT_EQ(speed, 2.5f);
    bridge->SetValue("speed", 3);  // the holder changes type
    EXPECT_EQ(bridge->GetValue<int>("speed"), 3);

    // A bridge of a scene file (in place of the scene above), with its class name and its values.
    WriteContent("Scenes/Bridge.json", R"({"objects": [{"name": "Named", "components": [{"type": "MonoBridge",
        "fields": {"targetClass": "Hud", "data": {"intValues": {"Keys": ["hp"], "Values": [10]}}}}]}]})");
    Host::SceneManager::RegisterFile("Bridge", "Scenes/Bridge.json");
    // Loading replaces the scene that holds `bridge`, so that pointer must not be used from here
    // on.
    ASSERT_TRUE(Host::SceneManager::LoadScene("Bridge"));
    MonoBridge* second = nullptr;
    for (Host::GameObject* g : world().AllObjects())
        if (g->name() == "Named") second = g->GetComponent<MonoBridge>();
    // Stops the test if the object was not found, since `second` is dereferenced next.
    ASSERT_NE(second, nullptr);
    // Keys and Values are parallel lists: "hp" at index 0 pairs with 10.
    EXPECT_EQ(second->GetValue<int>("hp"), 10);
    EXPECT_TRUE(logs().Contains("Mono interface implement not found, named Hud", Host::LogType::Error));
    EXPECT_TRUE(logs().Contains("Instantiate MonoInterface <Hud> failed.", Host::LogType::Error));
    EXPECT_EQ(second->target(), nullptr);
    Step(3);
}

// A run of patch code ends at its time bound as well as at its instruction bound, also inside one
// slow call of the string library (a backtracking pattern, which runs within a single instruction).
TEST_F(PatchLoaderTest, ARunEndsAtItsTimeBoundEvenInsideOneSlowLibraryCall) {
    // The subject has no 'b', so no attempt can succeed, and the matcher goes through the ways of
    // sharing 5000 letters among 12 repeated items before it could give up.
    const std::string slowFind = "string.find(string.rep('a', 5000), string.rep('a-', 12) .. 'b')";
    const std::string slowGsub = "string.gsub(string.rep('a', 5000), string.rep('a*', 12) .. 'b', '')";
    const std::string slowMatch = "for w in string.gmatch(string.rep('a', 5000), string.rep('a?', 14) .. 'b') do end";
    // Far more steps than a run can take in the time allowed, so in the cases using it only the
    // clock can end the run.
    constexpr long kUnbounded = 1L << 60;
    struct Case {
        const char* name;
        PatchInterpreter::Limits limits;
        std::string body;
        const char* message;
    };
    // In the limits the second number is the instruction bound and the third the time in
    // milliseconds. The last case turns the balance round: 2,000,000 instructions against 600,000
    // ms, that is ten minutes.
    const Case cases[] = {
        {"a backtracking find", {32u << 20, kUnbounded, 100}, slowFind, "patch ran past its time bound"},
        {"a backtracking gsub", {32u << 20, kUnbounded, 100}, slowGsub, "patch ran past its time bound"},
        {"a backtracking gmatch", {32u << 20, kUnbounded, 100}, slowMatch, "patch ran past its time bound"},
        {"a loop", {32u << 20, kUnbounded, 100}, "while true do end", "patch ran past its time bound"},
        // The steps of a match count as instructions: with time to spare, the instruction bound ends it.
        {"a backtracking find, few instructions",
         {32u << 20, 2'000'000, 600'000},
         slowFind,
         "patch ran past its instruction bound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PatchInterpreter interpreter(c.limits);
        const auto start = std::chrono::steady_clock::now();
        try {
            interpreter.LoadPatch("slow", c.body, false);
            // Reached only if the load returns normally instead of throwing PatchRejected.
            ADD_FAILURE() << "the run was not stopped";
        } catch (const Brask::HotFix::PatchRejected& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Generous against a bound of 100 ms, to allow for a slow machine, yet far below the ten
        // minutes of the last case, where it shows that the instruction bound did the work.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        // A patch call is bounded the same way, and the operation runs unpatched.
        interpreter.LoadPatch("slow", "patch(1301, function(v) " + c.body + " return v end)", false);
        logs().Clear();
        // An exhausted call does not throw as a load does: it gives an empty answer and logs the
        // reason.
        EXPECT_FALSE(interpreter.CallPatch(kDouble, {std::int64_t{3}}));
        EXPECT_TRUE(logs().Contains(c.message, Host::LogType::Error));
    }
}

// The bound is the host's monotonic clock: while a stepped clock stands still, a slow call runs on
// well past its 50 ms of real time; stepping the clock past the bound stops it.
TEST_F(PatchLoaderTest, TheTimeBoundFollowsTheHostsClock) {
    // Declared before the interpreter, so it is destroyed after it.
    Host::Testing::ManualClock clock;
    PatchInterpreter interpreter(PatchInterpreter::Limits{32u << 20, 1L << 60, 50});
    // The flag is polled while the other thread runs, hence atomic. The plain `error` string is
    // written before the flag is set and read only after the join.
    std::atomic<bool> done{false};
    std::string error;
    // LoadPatch blocks until its run ends, so it needs a thread of its own while this one moves
    // the clock.
    std::thread run([&] {
        try {
            interpreter.LoadPatch("slow", "string.find(string.rep('a', 5000), string.rep('a-', 12) .. 'b')", false);
        } catch (const Brask::HotFix::PatchRejected& e) {
            error = e.what();
        }
        done = true;
    });
    // Six times the 50 ms bound in real time: a deadline measured on the real clock would have
    // ended the run by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(done);
    // Real time, to keep a run that fails to stop from hanging the loop forever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        // One step of 100 already exceeds the bound of 50. Stepping goes on because the thread may
        // have begun its run, and so set its deadline, only after an earlier step.
        clock.Advance(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(done) << "the stepped clock did not stop the run";
    run.join();
    EXPECT_NE(error.find("patch ran past its time bound"), std::string::npos) << error;
}

// The sandbox's pattern functions answer as the interpreter's own string library does: each
// expression runs in the sandbox and in a plain interpreter with the standard library.
TEST_F(PatchLoaderTest, ThePatternFunctionsAnswerAsTheStandardLibrary) {
    // Ordinary matches stand beside edge cases and malformed patterns, whose error texts must
    // agree too. For example, in 'hello' a start of 6, one past the end, still finds the empty
    // pattern and gives 6 and 5, while 10 gives nil; 33 captures are one more than Lua's usual
    // limit of 32. Doubled backslashes leave the escape for Lua to read.
    const std::vector<std::string> expressions = {
        "string.find('hello world', 'o w')",
        "string.find('hello world', 'l+')",
        "string.find('a.b', '.', 1, true)",
        "string.find('a.b', '.')",
        "string.find('hello', '', 10)",
        "string.find('hello', '', 6)",
        "string.find('hello', 'xyz')",
        "string.find('hello', 'l', -2)",
        "string.find('hello', 'h', -100)",
        "string.find('a\\0b', '\\0', 1, true)",
        "string.find('a\\0bz', '%z')",
        "string.find('  key = value  ', '(%w+)%s*=%s*(%w+)')",
        "string.find('abc', '()b()')",
        "string.match('2024-01-15', '(%d+)-(%d+)-(%d+)')",
        "string.match('hello', '()ll()')",
        "string.match('THE (quick) fox', '%((%a+)%)')",
        "string.match('f(a(b)c)d', '%b()')",
        "string.match('f(a(b c)d', '%b()')",
        "string.match('THE quick', '%f[%a]%a+', 4)",
        "string.match('hello world', '%f[%w]%w+$')",
        "string.match('abc', '^b')",
        "string.match('abc', '^a')",
        "string.match('abc', 'c$')",
        "string.match('a$b', 'a$b')",
        "string.match('aaa', 'a-b')",
        "string.match('aaab', 'a-b')",
        "string.match('aaab', 'a*')",
        "string.match('aaab', 'a+b')",
        "string.match('b', 'a?b')",
        "string.match('xyzxyz', '(xyz)%1')",
        "string.match('[x]', '[%[%]x]+')",
        "string.match('hello123', '[^%d]+')",
        "string.match('a-z', '[a%-z]+')",
        "string.match('Hello World', '[A-Z][a-z]*')",
        "string.match('  trim me  ', '^%s*(.-)%s*$')",
        "string.match('abc', '((a)(b))')",
        "string.match('aXb', '%u')",
        "string.match('a.b', '%p')",
        "string.match('tab\\there', '%c')",
        "string.match('x1y2', '%D+')",
        "string.match('0x1F', '%x+', 3)",
        "string.match('caf\\195\\169', '[\\128-\\255]+')",
        "string.match('x', '[]')",
        "string.match('x', '[a')",
        "string.match('x', '%')",
        "string.match('x', '(x')",
        "string.match('x', 'x)')",
        "string.match('x', '%1')",
        "string.match('x', '%b')",
        "string.match('x', '%fx')",
        "string.match(string.rep('a', 300), string.rep('a?', 300) .. string.rep('a', 300))",
        "string.match(string.rep('a', 40), string.rep('(a)', 33))",
        "string.gsub('hello world', 'o', '0')",
        "string.gsub('hello world', '(%w+)', '<%1>')",
        "string.gsub('hello world', '%w+', '%0 %0', 1)",
        "string.gsub('abc', '', '-')",
        "string.gsub('hello', 'l', {l = 'L'})",
        "string.gsub('hello', '.', function(c) if c == 'l' then return nil end return c:upper() end)",
        "string.gsub('abc', '%w', '%%')",
        "string.gsub('abc', '%w', '%2')",
        "string.gsub('abc', '%w', '%z')",
        "string.gsub('x = 1, y = 2', '(%w+) = (%w+)', '%2 = %1')",
        "string.gsub('abc', '^a', 'X')",
        "string.gsub('aaa', '^a', 'X')",
        "string.gsub('hello', '()', '%1')",
        "string.gsub('abc', 'b*', '-')",
        "string.gsub('hello', 'l', 5)",
        "string.gsub('abc', '%w', {a = true})",
        "string.gsub('abc', '%w', {a = false, b = 7})",
        "string.gsub('abc', '%w', true)",
        "string.gsub('abc', '(b)', function(x) return {} end)",
        "string.gsub('abc', 'x', 'y')",
        "string.gsub('abc', '.', 'y', 0)",
        "string.gsub('abc', '.', 'y', -1)",
        "('x'):rep(3):gsub('x', 'y')",
        "('key=val'):match('(%w+)=(%w+)')",
        "(function() local t = {} for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do t[#t+1] = k .. v end"
        " return table.concat(t, ';') end)()",
        "(function() local t = {} for w in string.gmatch('one two  three', '%a+') do t[#t+1] = w end"
        " return table.concat(t, ';') end)()",
        "(function() local t = {} for w in string.gmatch('abc', '') do t[#t+1] = '[' .. w .. ']' end"
        " return table.concat(t, ';') end)()",
        "(function() local t = {} for a in string.gmatch('hello', '()l') do t[#t+1] = a end"
        " return table.concat(t, ';') end)()",
        "(function() local t = {} for w in string.gmatch('one two three', '%a+', 5) do t[#t+1] = w end"
        " return table.concat(t, ';') end)()",
        "(function() local t = {} for w in string.gmatch('one', '%a+', 10) do t[#t+1] = w end"
        " return table.concat(t, ';') end)()",
        "(function() local t = {} for w in string.gmatch('^a^a', '^a') do t[#t+1] = w end"
        " return table.concat(t, ';') end)()",
        "(function() local t = {} for w in string.gmatch('abab', 'b*') do t[#t+1] = '[' .. w .. ']' end"
        " return table.concat(t, ';') end)()",
    };
    // The answers as text: each value's type and value, or the error.
    const std::string wrap =
        "(function(...) local r = table.pack(...) local o = {} for i = 1, r.n do"
        " o[i] = (math.type(r[i]) or type(r[i])) .. ':' .. tostring(r[i]) end"
        " return table.concat(o, ',') end)";
    // The deleter closes the state even when an assertion leaves the test early.
    const std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), &lua_close);
    lua_State* reference = state.get();
    luaL_openlibs(reference);
    PatchInterpreter interpreter;
    for (const std::string& expression : expressions) {
        SCOPED_TRACE(expression);
        // The wrapper turns all results into one text, so 'o w' in 'hello world' reads
        // "integer:5,integer:7". table.pack keeps the count, so nil results are not lost, and
        // math.type tells 7 from 7.0.
        const std::string call = wrap + "(" + expression + ")";
        std::optional<std::string> expected;
        std::string expectedError;
        if (luaL_loadstring(reference, ("return " + call).c_str()) == LUA_OK &&
            lua_pcall(reference, 0, 1, 0) == LUA_OK) {
            // Copied into the string here, since the Lua text may be collected once the stack is
            // cleared below.
            expected = lua_tostring(reference, -1);
        } else {
            // Without the position, which names the chunk.
            expectedError = lua_tostring(reference, -1);
            // Cuts through the end of the chunk position, five characters from the bracket to the
            // space. The sandbox runs the expression under another chunk name, so only the rest
            // can be compared.
            if (const std::size_t at = expectedError.find("]:1: "); at != std::string::npos)
                expectedError.erase(0, at + 5);
        }
        // Drops the result or error so that the stack does not grow from one expression to the
        // next.
        lua_settop(reference, 0);
        // Each load takes over number 1301 from the previous expression, so the call below runs
        // the current one.
        interpreter.LoadPatch("patterns", "patch(1301, function() return " + call + " end)", false);
        logs().Clear();
        const std::optional<Host::Any> answer = interpreter.CallPatch(kDouble, {});
        if (expected) {
            ASSERT_TRUE(answer) << *expected;
            // Checked before the dereference: an answer of another type gives a null pointer.
            ASSERT_NE(Host::As<std::string>(*answer), nullptr);
            EXPECT_EQ(*Host::As<std::string>(*answer), *expected);
        } else {
            EXPECT_FALSE(answer);
            // Searched for within the log line, which may carry its own prefix and position around
            // the message.
            EXPECT_TRUE(logs().Contains(expectedError, Host::LogType::Error)) << expectedError;
        }
    }
}

// The packaged settings name no key: whatever patches a deployment ships, none loads until it sets one.
class PackagedPatchSettingsTest : public Host::Testing::HostFixture {};

// Runs on the settings as packaged, with no content written by the test.
TEST_F(PackagedPatchSettingsTest, WithoutAKeyNothingLoads) {
    EXPECT_EQ(ILFixSettings::PatchPublicKey(), "");
    EXPECT_EQ(ILFixSettings::Assemblies(), std::vector<std::string>{"game"});
    // The same folder the loader tests build their packaged paths from.
    EXPECT_EQ(ILFixSettings::OutputFolder(), "Assets/Patch");
    const PatchTestKeys keys;
    // A well-formed, signed file, so the refusal comes from the settings and not from the patch.
    const std::string file = keys.Sign("game", "patch(1301, function() return 1 end)");
    // The reader ignores the path and offers the file for whatever is asked, so a wrong path
    // cannot be what keeps the patch out.
    ILPatchMgr::Init([&](const std::string&) { return std::make_unique<Qor::MemoryStream>(file); }, nullptr, nullptr,
                     true);
    EXPECT_FALSE(PatchHook::Active());
    EXPECT_TRUE(logs().Contains("[ILPatchMgr] patch game is not loaded: no public key is configured"));
}

}  // namespace
