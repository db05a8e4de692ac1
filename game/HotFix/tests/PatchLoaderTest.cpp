#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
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

namespace {

using Brask::HotFix::PatchHook;
using Brask::HotFix::PatchInterpreter;
using Brask::HotFix::Testing::PatchTestKeys;

// A patchable operation of its own, so the tests do not depend on any game code.
constexpr int kDouble = 1301;  // a known number (the integer parser's)
int Doubled(int value) {
    BRASK_PATCH_HOOK(kDouble, int, value);
    return 2 * value;
}

class PatchLoaderTest : public Host::Testing::ContentFixture {
protected:
    // Settings with `assemblies` and the game-module switch, signed for `key` ("" for none).
    void WriteSettings(const std::string& assemblies, bool gameModule, const std::string& key) {
        WriteContent("Resources/ILFixSettingData.json", R"({"asset": "ILFixSettingData", "fields": {"Assemblies": )" +
                                                            assemblies + R"(, "IncludeGameModule": )" +
                                                            (gameModule ? "true" : "false") +
                                                            R"(, "PatchPublicKey": ")" + key + "\"}}");
    }
    // Answers packaged patches from `packaged` and records what it was asked.
    ILPatchMgr::PatchStreamReader Reader() {
        return [this](const std::string& path) -> std::unique_ptr<Qor::Stream> {
            asked.push_back(path);
            const auto it = packaged.find(path);
            if (it == packaged.end()) return nullptr;
            return std::make_unique<Qor::MemoryStream>(it->second);
        };
    }
    void Package(const std::string& name, const std::string& file) {
        packaged["Assets/Patch/" + name + ".patch.bytes"] = file;
    }
    void WriteRaw(const std::string& name, const std::string& file) {
        std::filesystem::create_directories(ILFixSettings::PatchPath());
        std::ofstream(ILFixSettings::PatchPath() + "/" + name + ".patch.bytes", std::ios::binary) << file;
    }

    PatchTestKeys keys;
    std::map<std::string, std::string> packaged;
    std::vector<std::string> asked;
    static constexpr const char* kTimes10 = "patch(1301, function(v) return v * 10 end)";
};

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
        ILFixSettings::Instance()->m_Data->Assemblies.push_back("late");
        EXPECT_EQ(ILFixSettings::Assemblies(), c.expected);  // cached until Clear
        ILFixSettings::Clear();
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
    ILPatchMgr::Init(Reader(), nullptr, nullptr, true);
    EXPECT_TRUE(logs().Contains("loading patch game hotfix ...", Host::LogType::Log));
    EXPECT_TRUE(PatchHook::Active());
    EXPECT_EQ(Doubled(4), 40);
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
        ILFixSettings::Clear();
        packaged.clear();
        Package("mod", c.file);
        Package("extra", keys.Sign("extra", kTimes10));
        ILPatchMgr::Init(Reader(), nullptr, nullptr, true);
        EXPECT_FALSE(ILPatchMgr::LoadPatch("mod"));
        EXPECT_TRUE(logs().Contains("[ILPatchMgr] patch mod is not loaded", Host::LogType::Warning));
        EXPECT_FALSE(logs().Contains("IFix patch failed"));
        EXPECT_EQ(Doubled(1), c.key == keys.PublicKeyBase64() ? 10 : 2);
    }
}

TEST_F(PatchLoaderTest, ARawFolderTakesOverAndAnEmptyOnePatchesNothing) {
    WriteSettings("[]", true, keys.PublicKeyBase64());
    RestartHost();
    Package("game", keys.Sign("game", kTimes10));
    std::filesystem::create_directories(ILFixSettings::PatchPath());
    EXPECT_TRUE(ILPatchMgr::loadRawPatch());
    ILPatchMgr::Init(Reader(), nullptr, nullptr, true);
    EXPECT_TRUE(asked.empty());  // the packaged copies are not even asked for
    EXPECT_FALSE(PatchHook::Active());

    WriteRaw("game", "unsigned " + std::string(kTimes10));
    EXPECT_FALSE(ILPatchMgr::LoadPatch("game"));
    WriteRaw("game", keys.Sign("game", "patch(1301, function(v) return v + 1 end)"));
    EXPECT_TRUE(ILPatchMgr::LoadPatch("game"));
    EXPECT_TRUE(logs().Contains("loading raw patch game hotfix ...", Host::LogType::Log));
    EXPECT_EQ(Doubled(4), 5);
}

TEST_F(PatchLoaderTest, ARejectedPatchUnloadsEveryPatchAndLogsTheDefaultLine) {
    WriteSettings(R"(["first", "second"])", false, keys.PublicKeyBase64());
    RestartHost();
    Package("first", keys.Sign("first", kTimes10));
    Package("second", keys.Sign("second", "error('broken patch')"));
    ILPatchMgr::Init(Reader(), nullptr, nullptr, true);
    EXPECT_TRUE(logs().Contains("loading patch first hotfix ...", Host::LogType::Log));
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
    const Case cases[] = {
        {"not Lua", "patch(", "second:1:"},
        {"precompiled chunk", std::string("\x1bLua", 4), "attempt to load a binary chunk"},
        {"unknown number", "patch(77, function() end)", "patch number 77 names no patchable operation"},
        {"runs forever", "while true do end", "instruction bound"},
        {"catches its bound", "while true do pcall(function() while true do end end) end",
         "attempt to call a nil value (global 'pcall')"},
        {"grows forever", "local t = {} while true do t[#t + 1] = string.rep('x', 1000) end", "not enough memory"},
        {"reads files", "io.open('/etc/passwd')", "attempt to index a nil value (global 'io')"},
        {"loads code", "load('return 1')()", "attempt to call a nil value (global 'load')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Package("second", keys.Sign("second", c.body));
        std::vector<std::string> errors;
        ILPatchMgr::Init(
            Reader(), nullptr, [&](const Host::CaughtException& e) { errors.push_back(e.message); }, true);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        EXPECT_FALSE(PatchHook::Active());
    }

    // A refused name and a reader without the file are skipped; no reader at all is the error path.
    ILPatchMgr::Init(
        Reader(), [](const std::string& name) { return name != "second"; }, nullptr, true);
    EXPECT_EQ(Doubled(1), 10);
    std::vector<std::string> errors;
    ILPatchMgr::Init(
        nullptr, nullptr, [&](const Host::CaughtException& e) { errors.push_back(e.message); }, true);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Doubled(1), 2);
}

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
        EXPECT_EQ(Doubled(v), 2 * v);
        EXPECT_EQ(logs().Count("[PatchHook] patch 1301", Host::LogType::Error), 1);
    }
    EXPECT_EQ(Doubled(6), 7);  // a whole float is an int
}

TEST_F(PatchLoaderTest, ABridgeWithoutAnImplementationLogsBothLinesAndKeepsItsValues) {
    auto* bridge = Create("bridge")->AddComponent<MonoBridge>();
    EXPECT_EQ(bridge->target(), nullptr);  // no class: idle, silently
    EXPECT_EQ(logs().Count("", Host::LogType::Error), 0);

    EXPECT_FALSE(bridge->HasValue("speed"));
    EXPECT_EQ(bridge->GetValue<int>("speed"), 0);
    bridge->SetValue("speed", 2.5f);
    EXPECT_TRUE(bridge->HasValue("speed"));
    logs().Clear();
    EXPECT_EQ(bridge->GetValue<int>("speed"), 0);
    EXPECT_TRUE(logs().Contains("MixedValue类型是float，期望int", Host::LogType::Error));
    float speed = 0;
    EXPECT_TRUE(bridge->TryGetValue("speed", speed));
    EXPECT_EQ(speed, 2.5f);
    bridge->SetValue("speed", 3);  // the holder changes type
    EXPECT_EQ(bridge->GetValue<int>("speed"), 3);

    // A bridge of a scene file (in place of the scene above), with its class name and its values.
    WriteContent("Scenes/Bridge.json", R"({"objects": [{"name": "Named", "components": [{"type": "MonoBridge",
        "fields": {"targetClass": "Hud", "data": {"intValues": {"Keys": ["hp"], "Values": [10]}}}}]}]})");
    Host::SceneManager::RegisterFile("Bridge", "Scenes/Bridge.json");
    ASSERT_TRUE(Host::SceneManager::LoadScene("Bridge"));
    MonoBridge* second = nullptr;
    for (Host::GameObject* g : world().AllObjects())
        if (g->name() == "Named") second = g->GetComponent<MonoBridge>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetValue<int>("hp"), 10);
    EXPECT_TRUE(logs().Contains("Mono interface implement not found, named Hud", Host::LogType::Error));
    EXPECT_TRUE(logs().Contains("Instantiate MonoInterface <Hud> failed.", Host::LogType::Error));
    EXPECT_EQ(second->target(), nullptr);
    Step(3);
}

// The packaged settings name no key: whatever patches a deployment ships, none loads until it sets one.
class PackagedPatchSettingsTest : public Host::Testing::HostFixture {};

TEST_F(PackagedPatchSettingsTest, WithoutAKeyNothingLoads) {
    EXPECT_EQ(ILFixSettings::PatchPublicKey(), "");
    EXPECT_EQ(ILFixSettings::Assemblies(), std::vector<std::string>{"game"});
    EXPECT_EQ(ILFixSettings::OutputFolder(), "Assets/Patch");
    const PatchTestKeys keys;
    const std::string file = keys.Sign("game", "patch(1301, function() return 1 end)");
    ILPatchMgr::Init([&](const std::string&) { return std::make_unique<Qor::MemoryStream>(file); }, nullptr, nullptr,
                     true);
    EXPECT_FALSE(PatchHook::Active());
    EXPECT_TRUE(logs().Contains("[ILPatchMgr] patch game is not loaded: no public key is configured"));
}

}  // namespace
