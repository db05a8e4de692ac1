/*
 * Checks the game's JSON content for mismatches and returns one text line for each finding; an
 * empty list means that nothing was found. CheckContent loads the tables and compares them with
 * each other, then Pack walks the scenes in the build list and every asset they reference into one
 * flat list of objects, which the later checks query. Loading and checks append to the same list
 * of lines and carry on after a finding, so one run reports many problems. The walk has to finish
 * before the scene checks, since they look up templates by what it collected. Objects hold
 * pointers into documents that Pack owns, so nothing taken from them may outlive it.
 */
#include "game/tests/ContentCheck.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <list>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "game/Script/Excel/BuildingExcelData.h"
#include "game/Script/Excel/EffectExcelData.h"
#include "game/Script/Excel/EnemyExcelData.h"
#include "game/Script/Excel/ItemExcelData.h"
#include "game/Script/Excel/MC_ToolExcelData.h"
#include "game/Script/Excel/MC_WeaponExcelData.h"
#include "game/Script/Excel/Res_ActorExcelData.h"
#include "game/Script/Excel/TaskExcelData.h"
#include "game/Script/Excel/TextExcelData.h"
#include "game/Script/Excel/TriggerExcelData.h"
#include "game/Script/Excel/constExcelData.h"
#include "game/Script/Excel/dialogueExcelData.h"
#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Map/AthenaUpgrade.h"
#include "game/Script/Game/UI/UI_InGame.h"
#include "game/Script/Game/Unit/Tool.h"
#include "game/tests/GameViews.h"
#include "host/base/EnumNames.h"
#include "host/base/Format.h"
#include "host/storage/AtomicFile.h"

namespace Brask::Testing {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using TaskType = GameEnum::TaskType;
using TriggerType = GameEnum::TriggerType;
using TriggerEventType = GameEnum::TriggerEventType;

// ---- what the game's code asks for by name ----

// Every sound the game's code plays by a fixed name (the tables' sounds are added to these).
constexpr const char* kSounds[] = {"MC_die",       "athena_hit",   "spear_throw",  "ui_GetItem",
                                   "ui_defeat",    "ui_fixbridge", "ui_levelup3",  "ui_taskfinish",
                                   "woodbox_hit",  "stone_hit",    "metal_hit",    "metal_hit1",
                                   "Footsteps_01", "Footsteps_02", "Footsteps_03", "Footsteps_04"};
// The fields of scene and template components that name sounds the game plays (a text, a list of
// them, or records holding them).
struct SoundFields {
    // Compared with the short type name, so it is written without a namespace.
    const char* type;
    std::vector<const char*> fields;
};
// Texts gathers every non-empty string below a listed field, so a record in one of these fields
// must hold no text other than sound names, or that text is reported as a missing sound.
const SoundFields kSoundFields[] = {
    {"EnemyBehaviour",
     {"bornEffectSoundName", "swordsmanSoundConfig", "mageSoundConfig", "archerSoundConfig", "giantSoundConfig",
      "kingSoundConfig"}},
    {"PlayerBehaviour",
     {"critSoundNames", "weaponSwingClips", "shoutClips", "throwVoiceClips", "skillAttackClips", "hurtClips",
      "uncollectSoundClip"}},
    {"ResourceBehavicour", {"hitsoundName"}},
    {"GiantSmashCollider", {"hitSoundName", "groundSoundName"}},
    {"Bullet", {"hitSoundName"}},
    {"UIManager", {"uiButtonSoundName"}},
};
// Every template the game's code loads by a fixed path (the tables' death effects are added).
constexpr const char* kTemplates[] = {"prefab/DamageObj", "prefab/CritDamageObj", Tool::kHitEffectPath};
// Every text key the game's code reads by a fixed name.
constexpr const char* kTextKeys[] = {"ToolLevelTips",  "God_LevelUp", "Athena_Info",   "Tool_LevelUp",
                                     "Weapon_LevelUp", "MaxLevel",    "LevelUp_Limit", "Farmer_Rescue_Talk01"};
// The statue's actor id: the statue's health bar and the statue tasks follow this unit.
constexpr int kStatueId = 30009;
// The scene that holds the game's map; references from the tables into the scene are checked
// once the build lists it.
constexpr std::string_view kGameScene = "GameScene";

std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// ---- the tables ----

struct Tables {
    dialogueExcelData dialogue;
    Res_ActorExcelData actors;
    MC_ToolExcelData tools;
    TaskExcelData tasks;
    ItemExcelData items;
    BuildingExcelData buildings;
    TextExcelData texts;
    EnemyExcelData enemies;
    constExcelData consts;
    MC_WeaponExcelData weapons;
    TriggerExcelData triggers;
    EffectExcelData effects;
};

// Reads one table from Excel/, under the file name its type gives as SheetName. A failure becomes
// a line and not an exception, so the remaining tables are still loaded and checked.
template <typename Table>
void LoadTable(const std::string& dir, Table& table, std::vector<std::string>& lines) {
    const std::string file = std::string("Excel/") + Table::SheetName + ".json";
    if (!table.LoadFile(dir + "/" + file)) {
        lines.push_back(file + ": the table does not read");
        return;
    }
    // Init reports bad rows by throwing std::invalid_argument, whose text becomes the line. Any
    // other exception passes through to the caller.
    try {
        table.Init();
    } catch (const std::invalid_argument& e) {
        lines.push_back(file + ": " + e.what());
    }
}

// Lets the checks loop over a table that did not load as if it had no rows. The empty vector is
// static because a reference is returned; the result is otherwise tied to the table, so it must
// not be used after the table is gone.
template <typename Item>
const std::vector<Item>& Rows(const std::optional<std::vector<Item>>& items) {
    static const std::vector<Item> none;
    return items ? *items : none;
}

std::string TaskAt(const TaskExcelItem& row) {
    return "Excel/Task.json row " + std::to_string(row.ID);
}

std::string TriggerAt(const TriggerExcelItem& row) {
    return "Excel/Trigger.json row " + std::to_string(row.ID);
}

// ---- the scenes and what they reference ----

struct Component {
    std::string type;              // the short type name ("Unit" for "Game.Unit")
    // Points into a document owned by Pack, or to a shared empty object, so it stays valid as long
    // as the Pack does.
    const Json* fields = nullptr;  // never null: an empty object when the file gives none
};

// One object of a scene or template, detached from the tree: its parents survive only as names in
// `path`, which is there for messages and is not unique among siblings of one name.
struct SceneObject {
    std::string file;  // relative to the content folder
    std::string path;  // the names from the file's root
    std::string name;
    std::vector<Component> components;

    // The first component of that type wins; a second one on the same object is not seen. Null
    // means that the object has no such component, while a component without fields gives an empty
    // object, which is what lets Has test for null.
    const Json* Fields(std::string_view type) const {
        for (const Component& c : components)
            if (c.type == type) return c.fields;
        return nullptr;
    }
    bool Has(std::string_view type) const { return Fields(type) != nullptr; }
    std::string At() const { return file + " " + Quote(path); }
};

// Accepts null, so the result of Fields can be passed straight in. A missing field and one of
// another kind look alike: 2.0 and "2" both give nothing. Each caller picks its own default with
// value_or.
std::optional<int> IntField(const Json* fields, const char* name) {
    if (!fields || !fields->is_object()) return std::nullopt;
    const auto it = fields->find(name);
    if (it == fields->end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int>();
}

// An empty result stands for a missing field, a field that is not text, and an empty text alike.
std::string TextField(const Json* fields, const char* name) {
    if (!fields || !fields->is_object()) return {};
    const auto it = fields->find(name);
    return it != fields->end() && it->is_string() ? it->get<std::string>() : std::string();
}

// An enumeration field, written by name or by value.
template <typename Enum>
std::optional<Enum> EnumField(const Json* fields, const char* name) {
    if (!fields || !fields->is_object()) return std::nullopt;
    const auto it = fields->find(name);
    if (it == fields->end()) return std::nullopt;
    // A number is taken as it is, without checking that the enumeration has such a value.
    if (it->is_number_integer()) return static_cast<Enum>(it->get<int>());
    // Nothing comes back when the enumeration has no name table or the text is not one of its
    // names.
    if (const Host::EnumNameTable* names = Host::EnumNamesOf<Enum>(); names && it->is_string())
        if (const std::optional<std::int64_t> value = names->Parse(it->get<std::string>()))
            return static_cast<Enum>(*value);
    return std::nullopt;
}

// Reads the content folder into a flat list of objects. LoadScenes fills it once and the const
// methods then query it. `lines` is the caller's vector, held by reference, so it has to outlive
// the Pack.
struct Pack {
    Pack(std::string contentDir, std::vector<std::string>& out) : dir(std::move(contentDir)), lines(out) {}

    std::string dir;
    std::vector<std::string>& lines;
    std::vector<std::string> scenes;  // the build list
    std::vector<SceneObject> objects;
    // A list and not a vector, because adding to it never moves the documents already there.
    // Components keep pointers into them, which a growing vector would leave dangling.
    std::list<Json> documents;                         // every file read, kept for the objects' fields
    // An index and not a pointer, since `objects` reallocates while the walk goes on.
    std::map<std::string, std::size_t> templateRoots;  // asset path to the index of its root object
    // Paths are entered before their file is read, so two assets that reference each other do not
    // recurse without end.
    std::set<std::string> walked;                      // asset paths already read

    bool HasGameScene() const { return std::find(scenes.begin(), scenes.end(), kGameScene) != scenes.end(); }

    // The file of the asset `path` (a path under Resources/ without extension): the first in name
    // order whose name without extension matches.
    std::optional<fs::path> Resolve(const std::string& path) const {
        // Two dots are refused wherever they stand, even inside a name such as "a..b".
        if (path.empty() || path.find("..") != std::string::npos) return std::nullopt;
        const fs::path full = fs::path(dir) / "Resources" / path;
        // With an error code, a folder that does not exist gives an empty result here instead of
        // an exception.
        std::error_code ec;
        if (!fs::is_directory(full.parent_path(), ec)) return std::nullopt;
        std::vector<fs::path> found;
        // The stem drops the last extension alone: for "Hero", Hero.json and Hero.png match, but
        // Hero.old.json does not.
        for (const auto& entry : fs::directory_iterator(full.parent_path(), ec))
            if (entry.is_regular_file() && entry.path().stem() == full.filename()) found.push_back(entry.path());
        if (found.empty()) return std::nullopt;
        // Directory order is unspecified, so the smallest path is taken to get the same file on
        // every system: of Hero.json and Hero.png, Hero.json.
        return *std::min_element(found.begin(), found.end());
    }

    // The document of `file` (shown as `shown` in lines), kept as long as the pack; null when it
    // does not read.
    const Json* ReadJson(const fs::path& file, const std::string& shown) {
        const std::optional<std::string> text = Host::ReadWholeFile(file.string());
        if (!text) {
            lines.push_back(shown + ": cannot be read");
            return nullptr;
        }
        // With exceptions switched off, malformed text gives a discarded value, which is tested
        // next.
        Json document = Json::parse(*text, nullptr, false);
        if (document.is_discarded()) {
            lines.push_back(shown + ": is not JSON");
            return nullptr;
        }
        // The address stays valid because list elements do not move.
        return &documents.emplace_back(std::move(document));
    }

    // Follows every asset reference in `value` (a field value of the object at `at`).
    void FollowReferences(const Json& value, const std::string& at) {
        if (value.is_array()) {
            for (const Json& item : value) FollowReferences(item, at);
        } else if (value.is_object()) {
            // An object with a text under "asset" is itself a reference, and its other keys are
            // not searched. In {"texture": {"asset": "UI/Gold"}} the outer object is descended
            // into and the inner one is followed.
            if (const auto it = value.find("asset"); it != value.end() && it->is_string()) {
                Asset(it->get<std::string>(), at);
                return;
            }
            for (const auto& [key, item] : value.items()) FollowReferences(item, at);
        }
    }

    // Reads the asset `path` once: a template's objects join the pack, a data asset's fields are
    // followed. A reference that leads to no file is a line naming where it was met.
    void Asset(const std::string& path, const std::string& at) {
        // Looked up before the `walked` test, so a missing asset is reported at each place that
        // names it, not just at the first.
        const std::optional<fs::path> file = Resolve(path);
        if (!file) {
            lines.push_back(at + ": the asset " + Quote(path) + " is not there");
            return;
        }
        // Files other than JSON, such as images, need only exist; they hold nothing to follow.
        if (!walked.insert(path).second || file->extension() != ".json") return;
        const std::string shown = fs::relative(*file, dir).generic_string();
        const Json* document = ReadJson(*file, shown);
        if (!document || !document->is_object()) return;
        if (const auto t = document->find("template"); t != document->end() && t->is_object()) {
            // Walk adds the root as its first object before it follows anything, so the present
            // size is the root's index. With 12 objects in the list, the root becomes number 12.
            // The entry must be written before the Walk call.
            templateRoots[path] = objects.size();
            Walk(*t, shown, "");
        } else if (const auto f = document->find("fields"); f != document->end()) {
            FollowReferences(*f, shown);
        }
    }

    // Adds the object `object` (and its children) of the file `file` under the parent path `parent`.
    void Walk(const Json& object, const std::string& file, const std::string& parent) {
        // Adds the object first, then follows its references, then descends into its children.
        // templateRoots relies on this order.
        if (!object.is_object()) return;
        SceneObject o;
        o.file = file;
        o.name = object.value("name", std::string("GameObject"));
        o.path = parent.empty() ? o.name : parent + "/" + o.name;
        if (const auto list = object.find("components"); list != object.end() && list->is_array())
            for (const Json& c : *list) {
                // An entry without a text type is skipped without a line.
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
                std::string type = c["type"].get<std::string>();
                // Cuts at the last dot, so several nested namespaces are dropped as well.
                if (const auto dot = type.rfind('.'); dot != std::string::npos) type.erase(0, dot + 1);
                // Static, because components keep its address after this call has returned.
                static const Json kNoFields = Json::object();
                const auto fields = c.find("fields");
                o.components.push_back({type, fields != c.end() ? &*fields : &kNoFields});
            }
        // Copies are taken because `o` is moved away below, and because following a reference can
        // add more objects and reallocate the vector, which would break a reference into it.
        const std::string path = o.path;
        const std::string at = o.At();
        const std::vector<Component> components = o.components;
        objects.push_back(std::move(o));
        for (const Component& c : components) FollowReferences(*c.fields, at + " (" + c.type + ")");
        if (const auto children = object.find("children"); children != object.end() && children->is_array())
            for (const Json& child : *children) Walk(child, file, path);
    }

    void LoadScenes() {
        const std::string listFile = "Scenes/BuildList.json";
        const Json* list = ReadJson(fs::path(dir) / listFile, listFile);
        if (!list) return;
        if (const auto names = list->find("scenes"); names != list->end() && names->is_array())
            for (const Json& name : *names)
                if (name.is_string()) scenes.push_back(name.get<std::string>());
        // A scene that does not read gets its line from ReadJson and the others go on. Its name
        // stays in `scenes`, so HasGameScene answers by the build list alone.
        for (const std::string& scene : scenes) {
            const std::string file = "Scenes/" + scene + ".json";
            const Json* document = ReadJson(fs::path(dir) / file, file);
            if (!document) continue;
            if (const auto roots = document->find("objects"); roots != document->end() && roots->is_array())
                for (const Json& root : *roots) Walk(root, file, "");
        }
    }

    template <typename F>
    void Each(std::string_view type, F&& f) const {
        // Calls `f` at most once for each object, on objects of scenes and of templates alike, in
        // the order they were walked.
        for (const SceneObject& o : objects)
            if (const Json* fields = o.Fields(type)) f(o, fields);
    }

    // The names (file names) of the assets listed by the field `field` of every `type` component.
    std::set<std::string> AssetNames(std::string_view type, const char* field) const {
        // Keeps the last part of each path, so "Audio/ui_defeat" counts as "ui_defeat". An entry
        // without an asset adds the empty name.
        std::set<std::string> names;
        Each(type, [&](const SceneObject&, const Json* f) {
            if (const auto list = f->find(field); list != f->end() && list->is_array())
                for (const Json& a : *list)
                    if (a.is_object()) names.insert(fs::path(a.value("asset", std::string())).filename().string());
        });
        return names;
    }

    // Nothing when the object has no Unit component or its ID is not an integer.
    std::optional<int> UnitId(const SceneObject& o) const { return IntField(o.Fields("Unit"), "ID"); }

    // The units of the scenes (templates are made at run time and do not count).
    std::vector<const SceneObject*> UnitsWithId(int id) const {
        std::vector<const SceneObject*> out;
        // The folder at the head of `file` tells scene objects from template ones. An object
        // without a unit id compares unequal to every id. The pointers hold until more objects are
        // walked.
        for (const SceneObject& o : objects)
            if (o.file.starts_with("Scenes/") && UnitId(o) == id) out.push_back(&o);
        return out;
    }
};

// ---- the checks ----

// The non-empty texts of a field value, in lists and records too.
void Texts(const Json& value, std::set<std::string>& out) {
    // Numbers, booleans and nulls are passed over, and so are the keys of a record; its values
    // alone are gathered.
    if (value.is_string()) {
        if (!value.get<std::string>().empty()) out.insert(value.get<std::string>());
    } else if (value.is_array() || value.is_object()) {
        for (const Json& item : value) Texts(item, out);
    }
}

// A task's first parameter is taken as the actor it is about, whatever its type.
bool TaskNamed(const Tables& t, TaskType type, int actor) {
    const auto& rows = Rows(t.tasks.items);
    return std::any_of(rows.begin(), rows.end(), [&](const TaskExcelItem& row) {
        return row.Task_Type == static_cast<int>(type) && row.Task_Param1 == actor;
    });
}

// Checks each task row by its type. The first parameter names an actor, while the meaning of the
// second depends on the type: a level, an item or the defended statue.
void CheckTasks(const Tables& t, std::vector<std::string>& lines) {
    const int statue = kStatueId;
    std::set<int> used;
    for (const TaskExcelItem& row : Rows(t.tasks.items)) {
        const auto type = static_cast<TaskType>(row.Task_Type);
        // The remaining checks depend on the type, so an unknown one ends the row. The bounds 1
        // and 15 appear again in the loop at the end; a new task type means changing both places.
        if (row.Task_Type < 1 || row.Task_Type > 15) {
            lines.push_back(TaskAt(row) + ": unknown task type " + std::to_string(row.Task_Type));
            continue;
        }
        used.insert(row.Task_Type);
        const bool statueTask = type == TaskType::Repair || type == TaskType::AthenaUpgrade;
        // An ID equal to the threshold is still too low; it has to be above it.
        if (statueTask && row.ID <= AthenaUpgrade::TaskIdThreshold)
            lines.push_back(TaskAt(row) + ": a statue task needs an ID above " +
                            std::to_string(AthenaUpgrade::TaskIdThreshold));
        if (statueTask && row.Task_Param1 != statue)
            lines.push_back(TaskAt(row) + ": the statue is actor " + std::to_string(statue) + ", not " +
                            std::to_string(row.Task_Param1));
        // A Defend task carries the statue in its second parameter, unlike the statue tasks above,
        // which carry it in the first.
        if (type == TaskType::Defend && row.Task_Param2 != statue)
            lines.push_back(TaskAt(row) + ": the defended statue is " + std::to_string(statue) + ", not " +
                            std::to_string(row.Task_Param2));
        if (type == TaskType::AthenaUpgrade) {
            // The row is found by arithmetic: level 2 is looked up at kStatueRowBase + 2. The type
            // test after it catches a row that exists under that ID but belongs to another
            // building.
            const BuildingExcelItem* level =
                t.buildings.GetBuildingExcelItem(UI_InGame::kStatueRowBase + row.Task_Param2);
            if (!level || level->Building_Type != static_cast<int>(GameEnum::BuildingType::Statue))
                lines.push_back(TaskAt(row) + ": no statue Building row " +
                                std::to_string(UI_InGame::kStatueRowBase + row.Task_Param2));
        }
        if (type == TaskType::Upgrade && !t.tools.GetMC_ToolExcelItem(row.Task_Param2))
            lines.push_back(TaskAt(row) + ": no MC_Tool row for level " + std::to_string(row.Task_Param2));
        if (type == TaskType::WeaponUpgrade && !t.weapons.GetMC_WeaponExcelItem(row.Task_Param2))
            lines.push_back(TaskAt(row) + ": no MC_Weapon row for level " + std::to_string(row.Task_Param2));
        if ((type == TaskType::Collect || type == TaskType::Deliver || type == TaskType::Pray) &&
            !t.items.GetItemExcelItem(row.Task_Param2))
            lines.push_back(TaskAt(row) + ": no Item row " + std::to_string(row.Task_Param2));
        if (type == TaskType::Deliver) {
            // The gate takes no more of a material than its Building row asks for.
            const BuildingExcelItem* gate = t.buildings.GetBuildingExcelItem(row.Task_Param1);
            // Without a gate row all three pairs are zero, so a task that asks for a real item
            // falls through to the line below.
            const std::pair<int, int> mats[] = {{gate ? gate->Mat1_ItemID : 0, gate ? gate->Mat1_Num : 0},
                                                {gate ? gate->Mat2_ItemID : 0, gate ? gate->Mat2_Num : 0},
                                                {gate ? gate->Mat3_ItemID : 0, gate ? gate->Mat3_Num : 0}};
            // One slot alone must name the item and hold enough of it; slots are not added up. Two
            // slots of 30 of the same item do not satisfy a task for 50.
            if (std::none_of(std::begin(mats), std::end(mats), [&](const std::pair<int, int>& m) {
                    return m.first == row.Task_Param2 && m.second >= row.Task_Param3;
                }))
                lines.push_back(TaskAt(row) + ": the Building row " + std::to_string(row.Task_Param1) +
                                " takes less than " + std::to_string(row.Task_Param3) + " of item " +
                                std::to_string(row.Task_Param2) + ", the task can never complete");
        }
        if (type == TaskType::Destroy && !t.actors.GetRes_ActorExcelItem(row.Task_Param1))
            lines.push_back(TaskAt(row) + ": no Res_Actor row " + std::to_string(row.Task_Param1));
    }
    // Every type must occur in at least one row; rows with an unknown type were left out of
    // `used`.
    for (int type = 1; type <= 15; ++type)
        if (!used.count(type))
            lines.push_back(Host::Format("Excel/Task.json: no task of type {0}", static_cast<TaskType>(type)));
}

void CheckRows(const Tables& t, std::vector<std::string>& lines) {
    for (const BuildingExcelItem& row : Rows(t.buildings.items)) {
        const std::string at = "Excel/Building.json row " + std::to_string(row.ID);
        // The same rule by which CheckTasks finds a level: a statue row of level 3 must have the
        // ID kStatueRowBase + 3.
        if (row.Building_Type == static_cast<int>(GameEnum::BuildingType::Statue) &&
            row.ID != UI_InGame::kStatueRowBase + row.Building_Level)
            lines.push_back(at + ": a statue row's ID is " + std::to_string(UI_InGame::kStatueRowBase) +
                            " + its level " + std::to_string(row.Building_Level));
        // Zero means no effect and is not looked up; for the item columns below, zero likewise
        // means an empty slot.
        if (row.Effect != 0 && !t.effects.GetEffectExcelItem(row.Effect))
            lines.push_back(at + ": no Effect row " + std::to_string(row.Effect));
        for (int item : {row.Mat1_ItemID, row.Mat2_ItemID, row.Mat3_ItemID, row.Mat4_ItemID})
            if (item != 0 && !t.items.GetItemExcelItem(item))
                lines.push_back(at + ": no Item row " + std::to_string(item));
    }
    for (const Res_ActorExcelItem& row : Rows(t.actors.items))
        for (int item : {row.Res_Type, row.Res1_ItemID, row.Res2_ItemID, row.Res3_ItemID})
            if (item != 0 && !t.items.GetItemExcelItem(item))
                lines.push_back("Excel/Res_Actor.json row " + std::to_string(row.ID) + ": no Item row " +
                                std::to_string(item));
    // The `info` column is the key by which texts are found. It is gathered once and serves both
    // the effect descriptions and the fixed keys.
    std::set<std::string> keys;
    for (const TextExcelItem& row : Rows(t.texts.items)) keys.insert(row.info);
    for (const EffectExcelItem& row : Rows(t.effects.items))
        if (!keys.count(row.Effect_Des))
            lines.push_back("Excel/Effect.json row " + std::to_string(row.ID) + ": no Text row " +
                            Quote(row.Effect_Des));
    for (const char* key : kTextKeys)
        if (!keys.count(key)) lines.push_back("Excel/Text.json: no Text row " + Quote(key));
    const ItemExcelItem* copper = t.items.GetItemExcelItem(UI_InGame::kCopperItemRow);
    const auto& workshops = AthenaUpgrade::WorkshopIds;
    // A missing copper row and a target that is no workshop give the same line. The test for null
    // comes first, because the search reads through the pointer.
    if (!copper || std::find(std::begin(workshops), std::end(workshops), copper->Nav_Target) == std::end(workshops))
        lines.push_back("Excel/Item.json row " + std::to_string(UI_InGame::kCopperItemRow) +
                        ": Nav_Target names no workshop");
}

void CheckTriggers(const Tables& t, std::vector<std::string>& lines) {
    for (const TriggerExcelItem& row : Rows(t.triggers.items)) {
        // Nothing here ends the row early, so one trigger can give several lines.
        if (row.Trigger_Type < 1 || row.Trigger_Type > 4)
            lines.push_back(TriggerAt(row) + ": unknown trigger type " + std::to_string(row.Trigger_Type));
        if (row.Event_Type < 1 || row.Event_Type > 3)
            lines.push_back(TriggerAt(row) + ": unknown event type " + std::to_string(row.Event_Type));
        const auto type = static_cast<TriggerType>(row.Trigger_Type);
        // The first parameter is a task ID for these two types alone; for the others it is not
        // checked.
        if ((type == TriggerType::TaskFinish || type == TriggerType::TaskFinishOnce) &&
            !t.tasks.GetTaskExcelItem(row.Trigger_Param1))
            lines.push_back(TriggerAt(row) + ": no Task row " + std::to_string(row.Trigger_Param1));
        int monster = 0;
        // The event parameter is text, and for a monster event it has to be a number to its last
        // character: "301" passes, while "301x" stops at the x and is reported, as is an empty
        // text.
        const std::string& p = row.Event_Param1;
        if (static_cast<TriggerEventType>(row.Event_Type) == TriggerEventType::Monster &&
            (p.empty() || std::from_chars(p.data(), p.data() + p.size(), monster).ptr != p.data() + p.size()))
            lines.push_back(TriggerAt(row) + ": the monster " + Quote(p) + " is not an actor id");
    }
}

// The scene's objects against the tables (run on whatever the scenes hold).
void CheckSceneObjects(const Tables& t, const Pack& pack, std::vector<std::string>& lines) {
    const auto& tasks = Rows(t.tasks.items);
    // Reports an object that no task of the given type names. An object without an actor id is
    // reported too, shown as "(none)".
    auto marked = [&](const SceneObject& o, TaskType type, std::optional<int> actor) {
        if (!actor || !TaskNamed(t, type, *actor))
            lines.push_back(Host::Format("{0}: no Task row of type {1} names actor {2}", o.At(), type,
                                         actor ? std::to_string(*actor) : std::string("(none)")));
    };
    pack.Each("Gate", [&](const SceneObject& o, const Json* fields) {
        const std::optional<int> id = pack.UnitId(o);
        marked(o, TaskType::Finish, id);
        // Takes the first Finish task for this gate. A gate without a unit id matches no row.
        const auto finish = std::find_if(tasks.begin(), tasks.end(), [&](const TaskExcelItem& row) {
            return row.Task_Type == static_cast<int>(TaskType::Finish) && row.Task_Param1 == id;
        });
        // A position in the table and not a row ID: a Finish task at index 4 gives 5. Inserting or
        // moving rows in the task table therefore changes the value that the scene must hold.
        const int expected = finish == tasks.end() ? -1 : static_cast<int>(finish - tasks.begin()) + 1;
        // A gate without a Finish task already has its line from `marked`, so it is not reported
        // twice. A missing taskID counts as 0, which cannot match, because the expected value is
        // at least 1.
        if (finish != tasks.end() && IntField(fields, "taskID").value_or(0) != expected)
            lines.push_back(o.At() + ": the gate's taskID must be " + std::to_string(expected) +
                            " (the chain index after its Finish task), not " +
                            std::to_string(IntField(fields, "taskID").value_or(0)));
        if (id && !t.buildings.GetBuildingExcelItem(*id))
            lines.push_back(o.At() + ": no Building row " + std::to_string(*id) + " for the gate");
    });
    pack.Each("AthenaUpgrade", [&](const SceneObject& o, const Json*) { marked(o, TaskType::Repair, pack.UnitId(o)); });
    pack.Each("Unseal", [&](const SceneObject& o, const Json*) { marked(o, TaskType::Activate, pack.UnitId(o)); });
    pack.Each("UI_StartWave", [&](const SceneObject& o, const Json* fields) {
        marked(o, TaskType::Activate, IntField(fields, "_actorId"));
    });
    pack.Each("TaskTrigger", [&](const SceneObject& o, const Json* fields) {
        const auto type = EnumField<TaskType>(fields, "taskType");
        // A trigger of another type, or with no readable type, is left alone.
        if (type != TaskType::Explore && type != TaskType::Collect) return;
        std::optional<int> actor = IntField(fields, "_actorId");
        // An actor id of zero, or none at all, falls back to the ID of the Unit on the same
        // object.
        if (actor.value_or(0) == 0) actor = pack.UnitId(o);
        marked(o, *type, actor);
    });
    // The set lives inside the lambda, which is mutable so that it can be filled from one call to
    // the next. Two fogs without a name share the empty one, so the second is reported.
    pack.Each("FogObject", [&, seen = std::set<std::string>()](const SceneObject& o, const Json* fields) mutable {
        const std::string name = TextField(fields, "_fogName");
        if (!seen.insert(name).second) lines.push_back(o.At() + ": a second fog named " + Quote(name));
    });
    pack.Each("MonsterSpawner", [&](const SceneObject& o, const Json* fields) {
        const auto list = fields->find("monsterConfigs");
        bool spawns = false;
        if (list != fields->end() && list->is_array())
            for (const Json& entry : *list) {
                // Missing values count as id 0, count 1 and weight 1, so an entry that leaves out
                // its count still spawns.
                const int id = IntField(&entry, "monsterId").value_or(0);
                const int count = IntField(&entry, "spawnCount").value_or(1);
                const int weight = IntField(&entry, "weight").value_or(1);
                const std::string at = o.At() + " spawn entry " + std::to_string(id);
                if (!t.enemies.GetEnemyExcelItem(id)) lines.push_back(at + ": no Enemy row " + std::to_string(id));
                // An entry that spawns nothing needs neither a weight nor a template, but its
                // enemy row has been checked by now.
                if (count <= 0) continue;
                spawns = true;
                if (weight <= 0) lines.push_back(at + ": the wave can never complete (weight 0, count above 0)");
                const Json* prefab = entry.contains("monsterPrefab") ? &entry["monsterPrefab"] : nullptr;
                const std::string path = prefab && prefab->is_object() ? prefab->value("asset", std::string()) : "";
                // The walk has already followed the spawner's fields, so a template that exists is
                // in the map under the same path as written here.
                const auto root = pack.templateRoots.find(path);
                if (root == pack.templateRoots.end()) {
                    lines.push_back(at + ": the wave can never complete (no enemy template)");
                } else if (pack.UnitId(pack.objects[root->second]) != id) {
                    // The ID on the template's root object is compared; a root without a Unit is a
                    // mismatch as well.
                    lines.push_back(at + ": the template " + Quote(path) + " is not enemy " + std::to_string(id));
                }
            }
        // Covers a missing list, an empty one, and one in which every count is zero or less.
        if (!spawns) lines.push_back(o.At() + ": the wave can never complete (nothing to spawn)");
    });
    // Material rows save under their object's name: one name per kind.
    for (const char* kind : {"UI_RepairItem", "UI_AthenaUpGradeItem"}) {
        // A new set for each kind, so a repair item and an upgrade item may share a name.
        std::set<std::string> names;
        pack.Each(kind, [&](const SceneObject& o, const Json*) {
            if (!names.insert(o.name).second)
                lines.push_back(o.At() + ": a second " + kind + " named " + Quote(o.name));
        });
    }
}

// The tables against the scene (run once the build has the game's scene).
void CheckTablesAgainstScene(const Tables& t, const Pack& pack, std::vector<std::string>& lines) {
    // Without the game's scene nearly every row would be reported as unmatched, so the comparison
    // waits until the build list names it.
    if (!pack.HasGameScene()) return;
    using UnitType = GameEnum::UnitType;
    // Looks at units placed in scenes, not in templates. With a type given, a unit without a
    // readable unitType counts as a Player, so an Object has to say so in its fields.
    auto hasUnit = [&](int id, std::optional<UnitType> type = std::nullopt) {
        for (const SceneObject* o : pack.UnitsWithId(id))
            if (!type || EnumField<UnitType>(o->Fields("Unit"), "unitType").value_or(UnitType::Player) == *type)
                return true;
        return false;
    };
    // Task triggers can stand for an actor without being a unit of that id. Their id is found as
    // in CheckSceneObjects: their own field first, then the Unit beside it.
    std::set<int> triggerActors;
    pack.Each("TaskTrigger", [&](const SceneObject& o, const Json* fields) {
        const int actor = IntField(fields, "_actorId").value_or(0);
        triggerActors.insert(actor != 0 ? actor : pack.UnitId(o).value_or(0));
    });
    for (const TaskExcelItem& row : Rows(t.tasks.items))
        if (!hasUnit(row.Task_Param1) && !triggerActors.count(row.Task_Param1))
            lines.push_back(TaskAt(row) + ": no scene object has actor id " + std::to_string(row.Task_Param1));
    if (!hasUnit(kStatueId)) lines.push_back(std::string(kGameScene) + ": no statue unit " + std::to_string(kStatueId));
    for (int id : AthenaUpgrade::WorkshopIds)
        if (!hasUnit(id)) lines.push_back(std::string(kGameScene) + ": no workshop unit " + std::to_string(id));
    if (const ItemExcelItem* copper = t.items.GetItemExcelItem(UI_InGame::kCopperItemRow);
        copper && !hasUnit(copper->Nav_Target, UnitType::Object))
        lines.push_back("Excel/Item.json row " + std::to_string(UI_InGame::kCopperItemRow) + ": no Object unit " +
                        std::to_string(copper->Nav_Target));

    std::set<std::string> fogs;
    pack.Each("FogObject", [&](const SceneObject&, const Json* f) { fogs.insert(TextField(f, "_fogName")); });
    // Serves the message alone, to tell a missing manager from a manager that lacks the timeline.
    bool timelineManager = false;
    pack.Each("TimelineManager", [&](const SceneObject&, const Json*) { timelineManager = true; });
    const std::set<std::string> timelines = pack.AssetNames("TimelineManager", "assets");
    for (const TriggerExcelItem& row : Rows(t.triggers.items)) {
        const std::string& p = row.Event_Param1;
        // An event type outside the enumeration matches no case and is passed over here;
        // CheckTriggers has its line already.
        switch (static_cast<TriggerEventType>(row.Event_Type)) {
            case TriggerEventType::FogDeactivate:
                if (!fogs.count(p)) lines.push_back(TriggerAt(row) + ": no fog named " + Quote(p));
                break;
            case TriggerEventType::Monster: {
                int id = 0;
                // Text that does not start with a number leaves `id` at 0; CheckTriggers has
                // already reported such text.
                std::from_chars(p.data(), p.data() + p.size(), id);
                if (!hasUnit(id, UnitType::Object)) lines.push_back(TriggerAt(row) + ": no Object unit " + Quote(p));
                break;
            }
            case TriggerEventType::Timeline:
                if (!timelines.count(p))
                    lines.push_back(TriggerAt(row) + ": no timeline named " + Quote(p) +
                                    (timelineManager ? "" : " (no TimelineManager)"));
                break;
        }
    }

    // A view counts as having a template when its entry has the field at all; what the field leads
    // to was followed in the walk. If a name is listed twice, the later entry decides.
    std::map<std::string, bool> views;  // name to whether its template is there
    pack.Each("UIManager", [&](const SceneObject&, const Json* f) {
        if (const auto list = f->find("uis"); list != f->end() && list->is_array())
            for (const Json& ui : *list)
                if (ui.is_object()) views[ui.value("name", std::string())] = ui.contains("uiPerfab");
    });
    for (const View& v : kGameViews)
        if (const std::string view = v.name; !views.count(view))
            lines.push_back(std::string(kGameScene) + ": no view named " + Quote(view));
        else if (!views[view])
            lines.push_back(std::string(kGameScene) + ": the view " + Quote(view) + " has no template");

    const std::set<std::string> sounds = pack.AssetNames("SoundManager", "soundEffects");
    // A set, so a sound shared by several actors is reported once and not once for each row.
    std::set<std::string> played(std::begin(kSounds), std::end(kSounds));
    for (const Res_ActorExcelItem& row : Rows(t.actors.items))
        if (!row.Sound_Name.empty()) played.insert(row.Sound_Name);
    for (const std::string& name : played)
        if (!sounds.count(name)) lines.push_back(std::string(kGameScene) + ": no sound named " + Quote(name));
    // Runs over templates as well as scene objects, so an enemy's sounds are checked even when it
    // stands in no scene.
    for (const SoundFields& named : kSoundFields)
        pack.Each(named.type, [&](const SceneObject& o, const Json* f) {
            std::set<std::string> names;
            for (const char* field : named.fields)
                if (const auto value = f->find(field); value != f->end()) Texts(*value, names);
            for (const std::string& name : names)
                if (!sounds.count(name))
                    lines.push_back(o.At() + " (" + named.type + "): no sound named " + Quote(name));
        });

    std::set<std::string> templates(std::begin(kTemplates), std::end(kTemplates));
    // The table gives the bare name: a Die_Prefab of "Boom" is looked for as "prefab/Boom". An
    // empty one means no death effect.
    for (const Res_ActorExcelItem& row : Rows(t.actors.items))
        if (!row.Die_Prefab.empty()) templates.insert("prefab/" + row.Die_Prefab);
    for (const std::string& path : templates)
        if (!pack.Resolve(path)) lines.push_back(std::string(kGameScene) + ": no template " + Quote(path));
}

// What the renderer draws: every mesh renderer with a mesh filter naming a mesh and with a
// material, every mesh file a mesh names under Resources/ (a missing one draws magenta), and every
// UI image with a sprite or a colour (one with neither is a plain white rectangle).
void CheckDrawn(Pack& pack, std::vector<std::string>& lines) {
    std::set<std::string> meshes;
    for (const SceneObject& o : pack.objects) {
        if (const Json* image = o.Fields("Image"); image && !image->contains("sprite") && !image->contains("color"))
            lines.push_back(o.At() + ": an image with neither a sprite nor a colour");
        if (!o.Has("MeshRenderer")) continue;
        const Json* filter = o.Fields("MeshFilter");
        // Without a filter this is an iterator of no container, which must not be compared. The
        // Has test comes first in the chain below for that reason.
        const auto mesh = filter ? filter->find("mesh") : Json::const_iterator();
        if (!o.Has("MeshFilter")) {
            lines.push_back(o.At() + ": a mesh renderer without a mesh filter");
        } else if (mesh == filter->end() || !mesh->is_object() || !mesh->contains("asset")) {
            lines.push_back(o.At() + ": a mesh filter without a mesh");
        } else {
            // Gathered in a set, so a mesh used by many renderers has its file checked once.
            meshes.insert(mesh->value("asset", std::string()));
        }
        const Json* renderer = o.Fields("MeshRenderer");
        const auto materials = renderer->find("materials");
        if (materials == renderer->end() || !materials->is_array() || materials->empty())
            lines.push_back(o.At() + ": a mesh renderer without a material");
    }
    for (const std::string& path : meshes) {
        const std::optional<fs::path> entry = pack.Resolve(path);
        if (!entry) continue;  // the walk named it already
        // The walk keeps no map from a path to its document, so the entry is read once more.
        const Json* document = pack.ReadJson(*entry, fs::relative(*entry, pack.dir).generic_string());
        const Json* fields = document && document->contains("fields") ? &(*document)["fields"] : nullptr;
        const std::string file = TextField(fields, "file");
        std::error_code ec;
        // This path is relative to Resources/ but written with its extension, unlike an asset
        // path, so it is tested directly and not through Resolve. An entry that names no file is
        // left alone.
        if (!file.empty() && !fs::is_regular_file(fs::path(pack.dir) / "Resources" / file, ec))
            lines.push_back("the mesh " + Quote(path) + " names the file " + Quote(file) + ", which is not there");
    }
}

}  // namespace

// The fixed names alone, without the sounds that the actor table adds. The span covers a static
// array, so it stays valid for the whole run.
std::span<const char* const> SoundNames() {
    return kSounds;
}

std::vector<std::string> CheckContent(const std::string& contentDir) {
    std::vector<std::string> lines;
    Tables t;
    // In the game's order of set-up.
    std::apply([&](auto&... table) { (LoadTable(contentDir, table, lines), ...); },
               std::tie(t.dialogue, t.actors, t.tools, t.tasks, t.items, t.buildings, t.texts, t.enemies, t.consts,
                        t.weapons, t.triggers, t.effects));
    // These three need the tables alone and run before any scene is read. A table that failed to
    // load has no rows, so its own checks fall silent, while rows of other tables that point into
    // it are reported.
    CheckTasks(t, lines);
    CheckRows(t, lines);
    CheckTriggers(t, lines);

    // Declared after `lines`, which it refers to and adds to while it walks.
    Pack pack(contentDir, lines);
    pack.LoadScenes();
    CheckSceneObjects(t, pack, lines);
    CheckTablesAgainstScene(t, pack, lines);
    CheckDrawn(pack, lines);
    // A portrait is written as an asset path under Resources/ and an empty one means none. This
    // waits until here because it needs Resolve, though no scene plays a part in it.
    for (const dialogueExcelItem& row : Rows(t.dialogue.items))
        if (!row.Fgimage_Res.empty() && !pack.Resolve(row.Fgimage_Res))
            lines.push_back("Excel/dialogue.json row " + std::to_string(row.ID) + ": no portrait " +
                            Quote(row.Fgimage_Res));
    return lines;
}

}  // namespace Brask::Testing
