/*
 * Checks a dictionary of mixed values that is stored as one key list and one value list per type.
 * The tests start with a single list and its enumerator, go on to a direct call of the two
 * serialization hooks, and end with a scene file that is loaded, changed, written and loaded
 * again. Entries travel from the dictionary into the typed lists before writing and back out of
 * them after reading, so the order of keys after a rebuild is the order of the lists, not that of
 * insertion. Errors are read from the captured log, which the fixture keeps off the console.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/Runtime/Collection/StringMixedDictionary.h"
#include "host/base/Quaternion.h"
#include "host/object/Component.h"
#include "host/object/World.h"
#include "host/scene/SceneManager.h"
#include "host/scene/SceneWriter.h"
#include "host/testing/ContentFixture.h"

namespace {

using Host::Color;
using Host::LogType;
using Host::Vector2;
using Host::Vector3;
using Qor::MixedValue;

// A component that keeps a data bag in its scene data.
class Bag : public Host::Behaviour {
public:
    StringMixedDictionary data;
};
// The field name "data" given here is the key under which the scene JSON below holds the bag, so
// the two have to change together.
const Host::TypeRegistration kBag =
    Host::RegisterType<Bag>("QorTest.Bag").Base<Host::Behaviour>().Field("data", &Bag::data);

// An enum has no typed list in the dictionary, which makes it a value that gets dropped on
// serialization.
enum class Mode { A, B };

// Keeps the dictionary's own iteration order, so the comparisons below check order as well as
// content.
std::vector<std::string> KeysOf(const StringMixedDictionary& d) {
    std::vector<std::string> keys;
    for (const auto& entry : d) keys.push_back(entry.first);
    return keys;
}

// Walks the list through its enumerator instead of reading Keys and Values, so it shows what a
// pass really yields, including the stop at the shorter list.
template <typename L>
std::vector<std::pair<std::string, typename decltype(L::Values)::value_type>> Pairs(const L& list) {
    std::vector<std::pair<std::string, typename decltype(L::Values)::value_type>> out;
    auto e = list.GetEnumerator();
    while (e.MoveNext()) out.push_back(e.Current());
    return out;
}

class StringMixedDictionaryTest : public Host::Testing::ContentFixture {
protected:
    // The base fixture is set up first and torn down last, with the console switched off in
    // between. The tests provoke errors on purpose and read them through logs().
    void SetUp() override {
        ContentFixture::SetUp();
        Host::Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        Host::Log::SetConsoleEnabled(true);
        ContentFixture::TearDown();
    }
    // Returns the first object with that name, or nullptr. Callers that dereference the result at
    // once rely on the scene having loaded.
    Host::GameObject* Named(const std::string& name) {
        for (Host::GameObject* g : world().AllObjects())
            if (g->name() == name) return g;
        return nullptr;
    }
};

TEST_F(StringMixedDictionaryTest, ListsAddOnceAndEnumerateToTheShorterList) {
    IntValues list;
    list.Add("a", 1);
    list.Add("b", 2);
    // A repeated key is logged and dropped without an exception: "a" keeps 1 and the count stays
    // 2.
    list.Add("a", 3);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(logs().Messages(LogType::Error), (std::vector<std::string>{"Key already exists: a"}));
    // Removing an absent key is a quiet no-op.
    list.Remove("missing");
    list.Remove("a");
    EXPECT_EQ(list.Keys, (std::vector<std::string>{"b"}));
    EXPECT_EQ(list.Values, (std::vector<int>{2}));

    // Stored lists may differ in length; a pass stops at the shorter one.
    list.Keys = {"x", "y", "z"};
    list.Values = {7, 8};
    EXPECT_EQ(Pairs(list), (std::vector<std::pair<std::string, int>>{{"x", 7}, {"y", 8}}));
    // With a third value the key "z", ignored so far, gets its partner and the pass yields three
    // pairs.
    list.Values.push_back(9);
    EXPECT_EQ(Pairs(list).size(), 3u);
}

TEST_F(StringMixedDictionaryTest, GuardedCurrentFailsOutsideARun) {
    IntValues empty;
    auto none = empty.GetEnumerator();
    EXPECT_FALSE(none.MoveNext());

    IntValues list;
    list.Add("a", 1);
    auto e = list.GetEnumerator();
    // Before the first MoveNext there is no current pair, so the checked read throws, just as it
    // does after the end.
    EXPECT_THROW(e.CheckedCurrent(), std::logic_error);
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.CheckedCurrent(), (std::pair<std::string, int>{"a", 1}));
    EXPECT_FALSE(e.MoveNext());
    EXPECT_THROW(e.CheckedCurrent(), std::logic_error);
    // The unguarded read keeps the last pair; Reset starts over.
    EXPECT_EQ(e.Current().first, "a");
    e.Reset();
    EXPECT_THROW(e.CheckedCurrent(), std::logic_error);
    EXPECT_TRUE(e.MoveNext());
}

TEST_F(StringMixedDictionaryTest, SplitsByExactTypeAndRebuildsGroupedByList) {
    Host::GameObject* go = Create("Target");
    StringMixedDictionary d;
    d.Add("name", MixedValue::New(std::string("勇者")));
    d.Add("hp", MixedValue::New(10));
    d.Add("speed", MixedValue::New(1.5f));
    d.Add("gold", MixedValue::New(2.25));
    d.Add("alive", MixedValue::New(true));
    d.Add("size", MixedValue::New(Vector2(1, 2)));
    d.Add("home", MixedValue::New(Vector3(1, 2, 3)));
    d.Add("tint", MixedValue::New(Color(1, 0, 0, 0.5f)));
    d.Add("target", MixedValue::New(Host::Ref<Host::Object>(go)));
    // Types without a list are not stored.
    d.Add("turn", MixedValue::New(Host::Quaternion::identity()));
    d.Add("mode", MixedValue::New(Mode::B));
    // The same object as "target", but held as a reference to GameObject instead of Object. Lists
    // are chosen by the exact held type, so this one finds none.
    d.Add("node", MixedValue::New(Host::Ref<Host::GameObject>(go)));
    d.Add("empty", MixedValue());

    d.OnBeforeSerialize();
    d.OnBeforeSerialize();  // cleared first: the same lists again
    EXPECT_EQ(Pairs(d.intValues), (std::vector<std::pair<std::string, int>>{{"hp", 10}}));
    EXPECT_EQ(Pairs(d.doubleValues), (std::vector<std::pair<std::string, double>>{{"gold", 2.25}}));
    EXPECT_EQ(d.floatValues.Count(), 1);
    EXPECT_EQ(d.objectValues.Count(), 1);
    const int stored = d.intValues.Count() + d.floatValues.Count() + d.doubleValues.Count() + d.boolValues.Count() +
                       d.stringValues.Count() + d.vec2Values.Count() + d.vec3Values.Count() + d.colorValues.Count() +
                       d.objectValues.Count();
    // Thirteen entries went in; "turn", "mode", "node" and "empty" have no list, which leaves
    // nine.
    EXPECT_EQ(stored, 9);

    d.OnAfterDeserialize();
    // Keys come back list by list: int, float, double, string, bool, the two vectors, color,
    // object. "name" was added first but follows the three number lists.
    EXPECT_EQ(KeysOf(d),
              (std::vector<std::string>{"hp", "speed", "gold", "name", "alive", "size", "home", "tint", "target"}));
    EXPECT_EQ(d.At("gold").GetValue<double>(), 2.25);
    // A double that came back as a float would lose its type without any error, so the type is
    // checked along with the value.
    EXPECT_FALSE(d.At("gold").Holds<float>());
    EXPECT_EQ(d.At("target").GetValue<Host::Ref<Host::Object>>().Get(), go);
    EXPECT_EQ(d.At("tint").GetValue<Color>(), Color(1, 0, 0, 0.5f));
    EXPECT_FALSE(d.ContainsKey("turn") || d.ContainsKey("mode") || d.ContainsKey("node") || d.ContainsKey("empty"));
    // A successful rebuild empties the lists, so the entries are not held twice.
    EXPECT_EQ(d.intValues.Count() + d.objectValues.Count() + d.stringValues.Count(), 0);
    EXPECT_TRUE(logs().Messages(LogType::Error).empty());
}

TEST_F(StringMixedDictionaryTest, DuplicateKeyStopsTheRebuildAndKeepsTheLists) {
    StringMixedDictionary d;
    d.Add("old", MixedValue::New(1));
    d.intValues.Keys = {"a", "b"};
    d.intValues.Values = {1, 2};
    d.floatValues.Keys = {"c", "a", "d"};
    d.floatValues.Values = {3, 4, 5};
    // The rebuild drops "old", takes "a" and "b" from the ints and "c" from the floats, then
    // throws on the second "a". "d" is not reached, and the lists stay filled because they are
    // cleared only after a complete rebuild.
    EXPECT_THROW(d.OnAfterDeserialize(), std::invalid_argument);
    EXPECT_EQ(KeysOf(d), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(d.floatValues.Count(), 3);
    EXPECT_EQ(d.intValues.Count(), 2);
}

TEST_F(StringMixedDictionaryTest, SceneFileRoundTripGoesThroughTheLists) {
    WriteContent("Scenes/Bag.json", R"({"objects": [
      {"id": "hero", "name": "Hero", "components": [{"type": "QorTest.Bag", "fields": {"data": {
        "intValues": {"Keys": ["hp", "lv"], "Values": [10, 3]},
        "doubleValues": {"Keys": ["gold"], "Values": [0.1]},
        "stringValues": {"Keys": ["title", "orphan"], "Values": ["勇者"]},
        "colorValues": {"Keys": ["tint"], "Values": [[1, 0, 0, 0.5]]},
        "objectValues": {"Keys": ["self"], "Values": [{"ref": "hero"}]}}}}]}]})");
    Host::SceneManager::RegisterFile("Bag", "Scenes/Bag.json");
    ASSERT_TRUE(Host::SceneManager::LoadScene("Bag"));
    Bag* bag = Named("Hero")->GetComponent<Bag>();
    ASSERT_NE(bag, nullptr);
    // "orphan" is the second key of a list with one value, so it has no pair and does not become
    // an entry.
    EXPECT_EQ(KeysOf(bag->data), (std::vector<std::string>{"hp", "lv", "gold", "title", "tint", "self"}));
    EXPECT_EQ(bag->data.At("gold").GetValue<double>(), 0.1);
    EXPECT_EQ(bag->data.At("self").GetValue<Host::Ref<Host::Object>>().Get(), Named("Hero"));
    EXPECT_EQ(bag->data.stringValues.Count(), 0);

    // Changed at run time, written out and read back.
    bag->data["hp"].SetValue(12);
    bag->data.Add("home", MixedValue::New(Vector3(4, 5, 6)));
    // Has no list, so it is missing from the written scene; the checks at the end show that this
    // logs neither an error nor a warning.
    bag->data.Add("turn", MixedValue::New(Host::Quaternion::identity()));
    const nlohmann::json written = Host::SceneWriter::WriteScene(*Host::SceneManager::GetActiveScene());
    const nlohmann::json& stored = written["objects"][0]["components"][0]["fields"]["data"];
    EXPECT_EQ(stored["intValues"]["Keys"], nlohmann::json::parse(R"(["hp", "lv"])"));
    EXPECT_EQ(stored["intValues"]["Values"], nlohmann::json::parse("[12, 3]"));
    EXPECT_EQ(stored["vec3Values"]["Keys"], nlohmann::json::parse(R"(["home"])"));
    EXPECT_EQ(bag->data.intValues.Count(), 0);  // the live object keeps its entries only

    WriteContent("Scenes/Copy.json", written.dump());
    Host::SceneManager::RegisterFile("Copy", "Scenes/Copy.json");
    ASSERT_TRUE(Host::SceneManager::LoadScene("Copy"));
    Bag* copy = Named("Hero")->GetComponent<Bag>();
    // "home" now stands between "title" and "tint", because vectors are rebuilt before colors. The
    // absence of "turn" shows that this is the reread bag and not the one changed above.
    EXPECT_EQ(KeysOf(copy->data), (std::vector<std::string>{"hp", "lv", "gold", "title", "home", "tint", "self"}));
    EXPECT_EQ(copy->data.At("hp").GetValue<int>(), 12);
    EXPECT_EQ(copy->data.At("gold").GetValue<double>(), 0.1);
    EXPECT_EQ(copy->data.At("home").GetValue<Vector3>(), Vector3(4, 5, 6));
    EXPECT_EQ(copy->data.At("self").GetValue<Host::Ref<Host::Object>>().Get(), Named("Hero"));
    EXPECT_TRUE(logs().Messages(LogType::Error).empty());
    EXPECT_TRUE(logs().Messages(LogType::Warning).empty());
}

}  // namespace
