/*
 * Tests the layer rules at two levels: on a small invented tree whose rules and sources are
 * strings, and on the real layers.txt under BRASK_SOURCE. The first fixture parses its rules and
 * indexes a few types before each test, then hands CheckFile made-up paths and contents, so none
 * of those files has to exist. The second parses the real rules and plants includes against them;
 * one of its tests also compares the rules with the folders on disk, and so fails when the two
 * drift apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/layercheck/LayerRules.h"

namespace Brask::LayerCheck {
namespace {

// The floors count from 0 for lib/a to 3 for the last floor line. lib/a/Top sits two floors above
// its own folder, lib/i shares a floor with the group lib/g+lib/h without belonging to it, and
// lib/e lies in the library but on no floor. Of the two allowances, Up gets used by a test and
// Gone never does.
constexpr const char* kRules = R"(# a small tree
library low lib
floor lib/a
floor lib/b lib/c
floor lib/d lib/a/Top   # Top: a file of lib/a that sits higher
floor lib/g+lib/h lib/i
library high top
allow lib/a/F.h Up
allow lib/a/F.h Gone
)";

// One file of the tree and the findings it must give, each "line: message".
struct Case {
    const char* path;
    const char* content;
    // In line order, as CheckFile reports them; empty for text that must pass.
    std::vector<std::string> expected;
};

class LayerRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto parsed = ParseRules(kRules, error);
        // A failed ASSERT leaves SetUp here, so the empty optional is not dereferenced below.
        ASSERT_TRUE(parsed) << error;
        rules_ = *parsed;
        // Types the tree defines: Up above lib/a, Twice in two places.
        IndexTypes(rules_, "lib/b/Up.h", "class Up : public Base {\n};\n", types_);
        // The two definitions of Twice put the brace on the same line and on the next, and both
        // forms must be indexed. lib/b and lib/d are different places, which makes the name
        // ambiguous.
        IndexTypes(rules_, "lib/b/Twice.h", "struct Twice {};\n", types_);
        IndexTypes(rules_, "lib/d/Twice.h", "struct Twice\n{\n};\n", types_);
        // A bare declaration, which must leave no entry in the index.
        IndexTypes(rules_, "lib/b/Fwd.h", "class NotADefinition;\n", types_);
    }

    std::vector<std::string> Check(const std::string& path, const std::string& content) {
        std::vector<std::string> messages;
        for (const Finding& f : CheckFile(rules_, types_, path, content, used_))
            messages.push_back(std::to_string(f.line) + ": " + f.message);
        return messages;
    }

    void ExpectFindings(std::initializer_list<Case> cases) {
        // EXPECT carries on after a failure, so every case runs, and the message shows which path
        // and text went wrong.
        for (const Case& c : cases) EXPECT_EQ(Check(c.path, c.content), c.expected) << c.path << "\n" << c.content;
    }

    Rules rules_;
    std::map<int, TypeIndex> types_;
    // Gathers over all Check calls of one test. GoogleTest builds a new fixture for each test, so
    // it starts empty every time.
    Allowances used_;
};

TEST_F(LayerRulesTest, IncludesFollowFloorsAndLibraries) {
    ExpectFindings({
        {"lib/b/X.cpp", "#include \"lib/a/Y.h\"\n#include <vector>\n", {}},
        {"lib/b/X.cpp", "#include \"lib/b/X.h\"\n", {}},
        {"lib/a/Y.h", "\n#include \"lib/b/X.h\"\n", {"2: includes lib/b/X.h: lib/b is on a floor above lib/a"}},
        {"lib/b/X.h",
         "#  include \"lib/c/Z.h\"\n",
         {"1: includes lib/c/Z.h: lib/c is another folder of the same floor as lib/b"}},
        {"lib/a/Y.cpp", "#include \"top/T.h\"\n", {"1: includes top/T.h: library high is above library low"}},
        {"top/T.cpp", "#include \"lib/d/W.h\"\n#include \"nlohmann/json.hpp\"\n", {}},
        {"lib/a/Y.h", "// #include \"lib/b/X.h\"\n/* #include \"lib/b/X.h\"\n#include \"lib/d/W.h\" */\n", {}},
        // A file entry takes its header and its source; the rest of the folder stays below it.
        {"lib/a/Top.cpp", "#include \"lib/a/Top.h\"\n#include \"lib/b/X.h\"\n", {}},
        {"lib/a/Other.cpp",
         "#include \"lib/a/Top.h\"\n",
         {"1: includes lib/a/Top.h: lib/a/Top is on a floor above lib/a"}},
        {"lib/a/TopMore.h", "#include \"lib/b/X.h\"\n", {"1: includes lib/b/X.h: lib/b is on a floor above lib/a"}},
        {"lib/e/Lost.cpp", "#include \"lib/a/Y.h\"\n", {"1: its folder is on no floor of layers.txt"}},
        // A group's folders reach each other, and nothing else of their floor.
        {"lib/g/G.cpp", "#include \"lib/h/H.h\"\n#include \"lib/d/W.h\"\n", {}},
        {"lib/h/H.h", "#include \"lib/g/G.h\"\n", {}},
        {"lib/i/I.h",
         "#include \"lib/g/G.h\"\n",
         {"1: includes lib/g/G.h: lib/g is another folder of the same floor as lib/i"}},
        {"elsewhere/Z.cpp", "#include \"top/T.h\"\n", {}},
    });
}

// The brace may follow the name, a base type or a line break, and S::Direction is matched by its
// last part. Anonymous enums, bare declarations and enums in a source file need no names. A macro
// line for another enum does not help One.
TEST_F(LayerRulesTest, HeadersNameTheirEnums) {
    ExpectFindings({
        {"lib/a/E.h", "enum class Mode { A, B };\n", {"1: enum Mode has no HOST_ENUM_NAMES line beside it"}},
        {"lib/a/E.h", "enum class Mode : int {\n A };\nHOST_ENUM_NAMES(Mode, A);\n", {}},
        {"lib/a/E.h", "struct S {\n  enum Direction\n  { Left };\n};\nHOST_ENUM_NAMES(S::Direction, Left);\n", {}},
        {"lib/a/E.h", "enum class Later : int;\nenum { kAnonymous = 1 };\n", {}},
        {"lib/a/E.h", "// enum class Commented { A };\n", {}},
        {"lib/a/E.h",
         "enum struct One { A };\nHOST_ENUM_NAMES(Other, A);\n",
         {"1: enum One has no HOST_ENUM_NAMES line beside it"}},
        {"lib/a/E.cpp", "enum class Local { A };\n", {}},
    });
}

TEST_F(LayerRulesTest, DeclarationsOfUpperTypesNeedAnAllowance) {
    // Passes only through the allowance for Up, and records it in used_, which the stale check at
    // the end depends on.
    EXPECT_EQ(Check("lib/a/F.h", "class Up;\nstruct X { friend class Up; };\n"), std::vector<std::string>{});
    EXPECT_EQ(Check("lib/a/G.h", "namespace N {\nclass Up;\n}\n"),
              std::vector<std::string>{"2: declares Up, which lib/b/Up.h defines: lib/b is on a floor above lib/a"});
    // Types defined in two places, or nowhere, are not judged; nor are sources.
    EXPECT_EQ(Check("lib/a/G.h", "struct Twice;\nclass NotADefinition;\nclass Unknown;\n"), std::vector<std::string>{});
    EXPECT_EQ(Check("lib/a/G.cpp", "class Up;\n"), std::vector<std::string>{});
    // What F.h needed is used; its other allowance is reported as stale.
    const std::vector<Finding> stale = UnusedAllowances(rules_, used_);
    // ASSERT rather than EXPECT, because the next line reads stale[0].
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_EQ(stale[0].message, "allows lib/a/F.h to declare Gone, which it no longer needs");
}

TEST(LayerRulesParseTest, BadRulesNameTheLine) {
    // Each text breaks one rule, and the number is the line within that text. In "lib/a+lib/b
    // lib/b" the joined word has already placed both folders, so the second lib/b is refused even
    // on the same line. The last text has no line at fault, so its message has no number.
    const std::pair<const char*, const char*> cases[] = {
        {"floor lib/a\n", "line 1: a floor line comes after the line of its library"},
        {"library low lib\nstorey lib/a\n", "line 2: unknown word 'storey' (library, floor or allow)"},
        {"library low lib\nfloor other/a\n", "line 2: other/a is not inside a folder of library low"},
        {"library low lib\nfloor lib/a\nfloor lib/b lib/a\n", "line 3: lib/a is on two floors"},
        {"library low lib\nfloor lib/a+\n", "line 2: 'lib/a+' joins an empty folder"},
        {"library low lib\nfloor lib/a+lib/b lib/b\n", "line 2: lib/b is on two floors"},
        {"library low\n", "line 1: a library line names the library and at least one folder"},
        {"library low lib\nallow lib/a/F.h\n", "line 2: an allow line names a file and the types it may declare"},
        {"# nothing\n", "no library line"},
    };
    for (const auto& [text, why] : cases) {
        std::string error;
        EXPECT_FALSE(ParseRules(text, error)) << text;
        EXPECT_EQ(error, why) << text;
    }
}

// The tree's own rules: the services client's folders are one floor each, and an include planted
// against their order fails.
class TreeRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(std::filesystem::path(BRASK_SOURCE) / "layers.txt", std::ios::binary);
        // The stream tests false when the file could not be opened, which stops here instead of
        // parsing an empty text.
        ASSERT_TRUE(in) << "cannot read layers.txt under " << BRASK_SOURCE;
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        auto parsed = ParseRules(text.str(), error);
        ASSERT_TRUE(parsed) << error;
        rules_ = *parsed;
    }

    // The pointer leads into rules_ and holds while rules_ is unchanged. It is null for an unknown
    // name, so callers test it first.
    const Library* Find(const std::string& name) const {
        for (const Library& library : rules_.libraries)
            if (library.name == name) return &library;
        return nullptr;
    }

    Rules rules_;
};

TEST_F(TreeRulesTest, EachServicesFolderIsOneFloor) {
    const Library* vyn = Find("vyn");
    ASSERT_NE(vyn, nullptr);
    const std::filesystem::path runtime = std::filesystem::path(BRASK_SOURCE) / "services/Runtime";
    // Filled while each entry is checked against the disk, then used the other way round: each
    // folder on disk must have an entry.
    std::set<std::string> named;
    for (const auto& floor : vyn->floors)
        for (const std::string& entry : floor) {
            // A floor names whole folders right under services/Runtime, never a file or a subfolder.
            EXPECT_EQ(std::filesystem::path(entry).parent_path().generic_string(), "services/Runtime") << entry;
            EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(BRASK_SOURCE) / entry)) << entry;
            named.insert(entry);
        }
    // This iterator does not descend, so only folders directly under services/Runtime need an
    // entry of their own; loose files are skipped.
    for (const auto& folder : std::filesystem::directory_iterator(runtime)) {
        if (!folder.is_directory()) continue;
        EXPECT_EQ(named.count("services/Runtime/" + folder.path().filename().string()), 1u)
            << folder.path().filename() << " is on no floor";
    }
}

TEST_F(TreeRulesTest, PlantedUpwardIncludesInServicesFail) {
    // Left empty, since the planted text is a single include and the index serves forward
    // declarations only.
    const std::map<int, TypeIndex> types;
    Allowances used;
    const auto check = [&](const std::string& path, const std::string& include) {
        std::vector<std::string> messages;
        for (const Finding& f : CheckFile(rules_, types, path, "#include \"" + include + "\"\n", used))
            messages.push_back(f.message);
        return messages;
    };
    const struct {
        const char* path;
        const char* include;
        const char* upper;  // the folder above, or null where the include keeps the order
    } cases[] = {
        // The transport asks the login layer; the utilities ask the core or the login layer.
        {"services/Runtime/Network/Http/VynHttpManager.cpp", "services/Runtime/Auth/SDKAuth.h",
         "services/Runtime/Auth"},
        {"services/Runtime/Network/Http2.cpp", "services/Runtime/Core/V3SDKManager.h", "services/Runtime/Core"},
        {"services/Runtime/Utils/CommonUtil.cpp", "services/Runtime/Core/TimerManager.h", "services/Runtime/Core"},
        {"services/Runtime/Utils/NetStats/UploadHelper.cpp", "services/Runtime/Auth/Login/Login.h",
         "services/Runtime/Auth"},
        {"services/Runtime/Core/V3SDKManager.cpp", "services/Runtime/Auth/SDKAuth.h", "services/Runtime/Auth"},
        {"services/Runtime/Channel/GlobalSDK.cpp", "services/Runtime/Pay/NativeInvoker.h", "services/Runtime/Pay"},
        {"services/Runtime/Foundation/Foundation.cpp", "services/Runtime/Push/SDKPush.h", "services/Runtime/Push"},
        {"services/Runtime/Auth/SDKAuthLogout.cpp", "services/Runtime/Startup/V3SDKManagerInit.h",
         "services/Runtime/Startup"},
        // Downwards, and inside a folder's own subfolders.
        {"services/Runtime/Core/V3SDKManager.cpp", "services/Runtime/Utils/VynThreadMgr.h", nullptr},
        {"services/Runtime/Pay/GlobalSDKInitial.cpp", "services/Runtime/Channel/GlobalSDK.h", nullptr},
        {"services/Runtime/Auth/Gateway/SDKGatewayRequests.cpp", "services/Runtime/Auth/Login/Login.h", nullptr},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> messages = check(c.path, c.include);
        if (!c.upper) {
            // The message is built only when the expectation fails, and then there is a first
            // element to show.
            EXPECT_TRUE(messages.empty()) << c.path << " -> " << c.include << ": " << messages.front();
            continue;
        }
        // Exactly one finding: a path on no floor would also give one, so the text is checked
        // next.
        ASSERT_EQ(messages.size(), 1u) << c.path << " -> " << c.include;
        // Tests the reason along with the folder; a refusal between folders of the same floor is
        // worded differently and would not match.
        EXPECT_NE(messages[0].find(std::string(c.upper) + " is on a floor above"), std::string::npos) << messages[0];
    }
}

// The tree's own rules hold the line between the game's logic and its screens: a unit, a map zone
// or a task that includes a view fails; the screens reach down into the logic, and the logic uses
// its events, its interfaces and the world markers.
TEST_F(TreeRulesTest, TheGamesLogicDoesNotReachItsScreens) {
    const std::map<int, TypeIndex> types;
    Allowances used;
    // The first five pairs reach from the logic up to a screen and must fail; the last four must
    // pass. CheckFile sees only these strings, so the files are not opened.
    const std::pair<const char*, const char*> cases[] = {
        {"game/Script/Game/Unit/Unit.cpp", "game/Script/Game/UI/UI_Defeat.h"},
        {"game/Script/Game/Unit/Behaviour/NpcBehaviour.cpp", "game/Script/Game/UI/UIManager.h"},
        {"game/Script/Game/Map/Gate.h", "game/Script/Game/UI/UI_Repair.h"},
        {"game/Script/Game/Task/CollectTask.cpp", "game/Script/Game/UI/UI_Drop.h"},
        {"game/Script/Game/Manager/PlayerManager.cpp", "game/Script/Game/UI/UI_InGame.h"},
        {"game/Script/Game/Unit/Unit.cpp", "game/Script/Game/Interface/DomainEvents.h"},
        {"game/Script/Game/Map/NavigationManager.h", "game/Script/Game/Marker/NavigationArrow.h"},
        {"game/Script/Game/UI/UI_Defeat.cpp", "game/Script/Game/Unit/Unit.h"},
        {"game/Script/Game/UI/UIManager.cpp", "game/Script/Game/Map/MapManager.h"},
    };
    for (const auto& [file, header] : cases) {
        const std::string_view included(header);
        // The expected result follows from the header's path alone. That works because no pair
        // here has a screen including another screen, which would be allowed.
        const bool toScreens = included.starts_with("game/Script/Game/UI/");
        const std::vector<Finding> findings =
            CheckFile(rules_, types, file, "#include \"" + std::string(header) + "\"\n", used);
        if (!toScreens) {
            EXPECT_TRUE(findings.empty()) << file << " including " << header << ": " << findings[0].message;
            continue;
        }
        // Stops the test if the include was let through, since findings[0] is read next.
        ASSERT_EQ(findings.size(), 1u) << file << " including " << header;
        EXPECT_NE(findings[0].message.find("game/Script/Game/UI is on a floor above"), std::string::npos)
            << findings[0].message;
    }
}

}  // namespace
}  // namespace Brask::LayerCheck
