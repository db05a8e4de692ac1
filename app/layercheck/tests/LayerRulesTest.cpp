#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/layercheck/LayerRules.h"

namespace Brask::LayerCheck {
namespace {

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
    std::vector<std::string> expected;
};

class LayerRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto parsed = ParseRules(kRules, error);
        ASSERT_TRUE(parsed) << error;
        rules_ = *parsed;
        // Types the tree defines: Up above lib/a, Twice in two places.
        IndexTypes(rules_, "lib/b/Up.h", "class Up : public Base {\n};\n", types_);
        IndexTypes(rules_, "lib/b/Twice.h", "struct Twice {};\n", types_);
        IndexTypes(rules_, "lib/d/Twice.h", "struct Twice\n{\n};\n", types_);
        IndexTypes(rules_, "lib/b/Fwd.h", "class NotADefinition;\n", types_);
    }

    std::vector<std::string> Check(const std::string& path, const std::string& content) {
        std::vector<std::string> messages;
        for (const Finding& f : CheckFile(rules_, types_, path, content, used_))
            messages.push_back(std::to_string(f.line) + ": " + f.message);
        return messages;
    }

    void ExpectFindings(std::initializer_list<Case> cases) {
        for (const Case& c : cases) EXPECT_EQ(Check(c.path, c.content), c.expected) << c.path << "\n" << c.content;
    }

    Rules rules_;
    std::map<int, TypeIndex> types_;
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
    EXPECT_EQ(Check("lib/a/F.h", "class Up;\nstruct X { friend class Up; };\n"), std::vector<std::string>{});
    EXPECT_EQ(Check("lib/a/G.h", "namespace N {\nclass Up;\n}\n"),
              std::vector<std::string>{"2: declares Up, which lib/b/Up.h defines: lib/b is on a floor above lib/a"});
    // Types defined in two places, or nowhere, are not judged; nor are sources.
    EXPECT_EQ(Check("lib/a/G.h", "struct Twice;\nclass NotADefinition;\nclass Unknown;\n"), std::vector<std::string>{});
    EXPECT_EQ(Check("lib/a/G.cpp", "class Up;\n"), std::vector<std::string>{});
    // What F.h needed is used; its other allowance is reported as stale.
    const std::vector<Finding> stale = UnusedAllowances(rules_, used_);
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_EQ(stale[0].message, "allows lib/a/F.h to declare Gone, which it no longer needs");
}

TEST(LayerRulesParseTest, BadRulesNameTheLine) {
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

// The tree's own rules hold the line between the game's logic and its screens: a unit, a map zone
// or a task that includes a view fails; the screens reach down into the logic, and the logic uses
// its events, its interfaces and the world markers.
TEST(LayerRulesTreeTest, TheGamesLogicDoesNotReachItsScreens) {
    std::ifstream in(std::string(BRASK_SOURCE) + "/layers.txt");
    ASSERT_TRUE(in) << "cannot read the tree's layers.txt";
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const std::optional<Rules> rules = ParseRules(text.str(), error);
    ASSERT_TRUE(rules) << error;
    const std::map<int, TypeIndex> types;
    Allowances used;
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
        const bool toScreens = included.starts_with("game/Script/Game/UI/");
        const std::vector<Finding> findings =
            CheckFile(*rules, types, file, "#include \"" + std::string(header) + "\"\n", used);
        if (!toScreens) {
            EXPECT_TRUE(findings.empty()) << file << " including " << header << ": " << findings[0].message;
            continue;
        }
        ASSERT_EQ(findings.size(), 1u) << file << " including " << header;
        EXPECT_NE(findings[0].message.find("game/Script/Game/UI is on a floor above"), std::string::npos)
            << findings[0].message;
    }
}

}  // namespace
}  // namespace Brask::LayerCheck
