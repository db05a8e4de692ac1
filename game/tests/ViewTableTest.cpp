// The views the game opens by name, against the object templates of the packaged content: a
// template named after a view carries the component the code addresses on it (with the workshop
// type the two success views need), and a template carrying a view's component is named after a
// view that uses it. Also the check itself, on a folder of right and wrong templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/tests/GameViews.h"
#include "host/base/Json.h"
#include "host/storage/Folders.h"
#include "host/testing/TempFolder.h"

namespace {

using Brask::Testing::View;
const auto& kViews = Brask::Testing::kGameViews;

// Finds the entry whose name matches exactly, null when there is none. The pointer leads into the
// table itself, so it stays valid after the call.
const View* ViewNamed(const std::string& name) {
    for (const View& v : kViews)
        if (name == v.name) return &v;
    return nullptr;
}

// Expects the short form of the type, as ShortType returns it; the comparison is exact and takes
// capitals into account.
bool IsViewComponent(const std::string& type) {
    return std::any_of(std::begin(kViews), std::end(kViews), [&](const View& v) { return type == v.component; });
}

// "Game.UI_Drop" and "UI_Drop" name one type.
std::string ShortType(const std::string& type) {
    // Cuts at the last dot, so any number of leading scopes goes: "Game.UI_Drop" has its dot at 4
    // and yields the text from 5 on. A name without a dot is returned as it is.
    const std::size_t dot = type.rfind('.');
    return dot == std::string::npos ? type : type.substr(dot + 1);
}

// What is wrong with the view templates below `folder`, one line each, in file name order.
std::vector<std::string> ViewProblems(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no fixed order. Sorting makes the list of problems repeatable, which
    // the test that reads it by index relies on.
    std::sort(files.begin(), files.end());
    std::vector<std::string> problems;
    for (const std::filesystem::path& file : files) {
        const std::string where = std::filesystem::relative(file, folder).string();
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        const std::optional<nlohmann::json> doc = Host::ParseJson(text.str(), &error);
        if (!doc) {
            problems.push_back(where + ": not JSON: " + error);
            continue;
        }
        // Other JSON content, such as a text asset, has no template and is no problem.
        if (!doc->is_object() || !doc->contains("template")) continue;
        const nlohmann::json& root = (*doc)["template"];
        if (!root.is_object()) {
            problems.push_back(where + ": the template is not an object");
            continue;
        }
        // A template without a name of its own goes by its file name, without the extension.
        const std::string name = root.value("name", file.stem().string());
        std::vector<std::string> types;
        // Stays empty when no integer is given. An empty value differs from every wanted type, so
        // a missing field is reported just like a wrong one.
        std::optional<int> workshopType;
        for (const nlohmann::json& c : root.value("components", nlohmann::json::array())) {
            // Entries without a readable type are passed over; they can neither satisfy nor break
            // a rule.
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            types.push_back(ShortType(c["type"].get<std::string>()));
            const nlohmann::json fields = c.value("fields", nlohmann::json::object());
            if (fields.is_object() && fields.contains("_workshopType") && fields["_workshopType"].is_number_integer())
                workshopType = fields["_workshopType"].get<int>();
        }
        // The check runs both ways from here: first from the components to the name, then from the
        // name to what its view needs. One template can fail both.
        const View* view = ViewNamed(name);
        for (const std::string& type : types)
            if (IsViewComponent(type) && (!view || type != view->component))
                problems.push_back(where + ": \"" + name + "\" carries " + type + " but no view of that name uses it");
        // A template not named after a view has no needs of its own; only the components it
        // carries were of interest.
        if (!view) continue;
        const std::string wanted = view->component;
        // A lacking component is reported alone. The workshop type is looked at only when the
        // component is there or the view asks for none.
        if (!wanted.empty() && std::find(types.begin(), types.end(), wanted) == types.end())
            problems.push_back(where + ": the view \"" + name + "\" lacks " + wanted);
        else if (view->workshopType && workshopType != view->workshopType)
            problems.push_back(where + ": the view \"" + name + "\" needs _workshopType " +
                               std::to_string(*view->workshopType));
    }
    return problems;
}

TEST(ViewTableTest, EveryPackagedTemplateMatchesTheViewsTheGameOpensByName) {
    const std::filesystem::path content = Host::Folders::DefaultPackaged();
    // Guards against a silent pass: a wrong folder with no templates in it would also yield no
    // problems.
    ASSERT_TRUE(std::filesystem::is_directory(content / "Resources")) << content;
    EXPECT_EQ(ViewProblems(content), std::vector<std::string>{});
}

TEST(ViewTableTest, TheCheckNamesEveryTemplateThatDoesNotMatch) {
    Host::Testing::TempFolder folder("views");
    // Creates the folders above the file first, since an output stream does not make them.
    auto write = [&](const std::string& file, const std::string& text) {
        std::filesystem::create_directories((std::filesystem::path(folder.path()) / file).parent_path());
        std::ofstream(std::filesystem::path(folder.path()) / file) << text;
    };
    auto component = [](const std::string& type, const std::string& fields = "{}") {
        return "{\"type\": \"" + type + "\", \"fields\": " + fields + "}";
    };
    auto view = [](const std::string& name, const std::string& components) {
        return "{\"template\": {\"name\": \"" + name + "\", \"components\": [" + components + "]}}";
    };
    // The first three templates are right. Among them are a scoped type name, an unrelated
    // Host.Image beside the wanted component, and the workshop type 1 that the tool view needs.
    write("UI/Drop.json", view("Drop", component("Game.UI_Drop")));
    write("UI/Success.json",
          view("AthenaUpgradeSuccess", component("Host.Image") + ", " + component("UI_AthenaUpgradeSuccess")));
    write("UI/Tool.json", view("ToolUpgradeSucess", component("UI_WorkshopUpgradeSuccess", "{\"_workshopType\": 1}")));
    // Same component as the tool view but with type 1 where this view wants 2, so only the number
    // is wrong.
    write("UI/Weapon.json",
          view("WeaponUpgradeSucess", component("UI_WorkshopUpgradeSuccess", "{\"_workshopType\": 1}")));
    // Forge is a view that wants UI_Exchange, and UI_Drop belongs to another one. This single file
    // therefore yields two lines.
    write("UI/Forge.json", view("Forge", component("UI_Drop")));
    write("UI/Popup.json", view("Popup", component("UI_Defeat")));
    // The component is one the table knows, but it does not go with this template's name.
    write("UI/Typo.json", view("AthenaUpgrade", component("UI_AthenaUpGrade")));
    // Cut off in the middle, so it does not parse. The file after it is valid JSON without a
    // template and must add no line.
    write("UI/Broken.json", "{\"template\": ");
    write("Data.json", "{\"asset\": \"Host.TextAsset\"}");
    const std::vector<std::string> problems = ViewProblems(folder.path());
    // Five wrong files give six lines because Forge counts twice. The assertion stops the test
    // before the indexing below could run past the end.
    ASSERT_EQ(problems.size(), 6u) << ::testing::PrintToString(problems);
    // A find limited to position 0 tests for a prefix. What follows is the parser's own message,
    // which is left open.
    EXPECT_EQ(problems[0].rfind("UI/Broken.json: not JSON", 0), 0u);
    EXPECT_EQ(problems[1], "UI/Forge.json: \"Forge\" carries UI_Drop but no view of that name uses it");
    EXPECT_EQ(problems[2], "UI/Forge.json: the view \"Forge\" lacks UI_Exchange");
    EXPECT_EQ(problems[3], "UI/Popup.json: \"Popup\" carries UI_Defeat but no view of that name uses it");
    EXPECT_EQ(problems[4], "UI/Typo.json: \"AthenaUpgrade\" carries UI_AthenaUpGrade but no view of that name uses it");
    EXPECT_EQ(problems[5], "UI/Weapon.json: the view \"WeaponUpgradeSucess\" needs _workshopType 2");
}

}  // namespace
