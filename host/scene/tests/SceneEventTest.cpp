/*
 * Loads scenes whose event lists are given as JSON, invokes the events and compares the calls
 * their listeners log. Stage builds the scene text from two listener lists, Load writes, registers
 * and loads it and returns the Relay that owns both events, and Fire empties the log and invokes
 * them. The shared lists and their expected calls let loading, writing back and copying be checked
 * against the same data. Listeners are bound when the list is read, so binding faults appear at
 * load and not at invoke. The closing test needs no scene file: it reads listeners straight into
 * an event through a resolver that finds targets by name.
 */
#include <gtest/gtest.h>

#include "host/anim/Animation.h"
#include "host/anim/Animator.h"
#include "host/anim/PlayableDirector.h"
#include "host/anim/TimelineAsset.h"
#include "host/assets/Resources.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/effects/ParticleSystem.h"
#include "host/object/World.h"
#include "host/scene/Instantiate.h"
#include "host/scene/SceneManager.h"
#include "host/scene/SceneWriter.h"
#include "host/scene/tests/SceneTypes.h"
#include "host/testing/ContentFixture.h"

namespace SceneTest {
namespace {

using namespace Host;
using Host::Testing::Calls;
using nlohmann::json;

// Every argument kind, objects by path inside and outside the event's own object, the object's
// own operation and a behaviour's.
const json kFire = json::parse(R"([
  {"target": "Hud/Panel", "type": "Test.Switch", "operation": "Ping"},
  {"target": "Hud/Panel", "type": "Test.Switch", "operation": "Count", "argument": {"int": 3}},
  {"target": "Hud/Door", "type": "Test.Switch", "operation": "Scale", "argument": {"float": 1.5}},
  {"target": "Hud/Panel", "type": "Test.Switch", "operation": "Say", "argument": {"text": "开门"}},
  {"target": "Hud/Panel", "type": "Test.Switch", "operation": "Flag", "argument": {"bool": true}},
  {"target": "Hud/Panel", "type": "Test.Switch", "operation": "Aim", "argument": {"object": "Lamp"}},
  {"target": "Hud/Panel", "type": "Test.Switch", "operation": "Follow", "argument": {"object": "Hud/Door"}},
  {"target": "Hud/Panel", "type": "Test.Switch", "operation": "Pair", "argument": {"object": "Hud/Door"}},
  {"target": "Hud/Door", "type": "Host.GameObject", "operation": "SetActive", "argument": {"bool": false}},
  {"target": "Hud/Panel", "type": "Host.Behaviour", "operation": "enabled", "argument": {"bool": false}}
])");
// The first listener passes on the value given to Invoke, the second ignores it and passes its own
// 2. Invoke(0.25) therefore logs Panel.Scale(0.25) and then Door.Scale(2.00).
const json kValue = json::parse(R"([
  {"target": "Hud/Panel", "type": "Test.Switch", "operation": "Scale", "invoked": true},
  {"target": "Hud/Door", "type": "Test.Switch", "operation": "Scale", "argument": {"float": 2}}
])");
// Eight lines for ten listeners: SetActive and enabled, the last two, log nothing and are checked
// through the state of Door and Panel.
const std::vector<std::string> kFireCalls = {"Panel.Ping()",      "Panel.Count(3)",   "Door.Scale(1.50)",
                                             "Panel.Say(开门)",   "Panel.Flag(true)", "Panel.Aim(Lamp)",
                                             "Panel.Follow(Door)", "Panel.Pair(Door)"};

// A root holding the events, with the two objects they call as children, and one more root.
std::string Stage(const json& fire, const json& value) {
    // Both lists go into the fields exactly as given, even when they are null or no list at all,
    // so the tests for faults and for empty events can use the same stage.
    json relay = {{"type", "Test.Relay"}, {"fields", {{"onFire", fire}, {"onValue", value}}}};
    // Hud comes first in the file and the relay is its only component. The tests rely on this when
    // they look up objects[0].components[0] in the written scene.
    json hud = {{"name", "Hud"},
                {"components", json::array({relay})},
                {"children", json::array({{{"name", "Panel"}, {"components", {{{"type", "Test.Switch"}}}}},
                                          {{"name", "Door"}, {"components", {{{"type", "Test.Switch"}}}}}})}};
    // The inner braces make an object out of the name and value pair, and the braces around them a
    // list of one, so that components is a list as the reader demands.
    json lamp = {{"name", "Lamp"}, {"components", {{{"type", "Test.Switch"}}}}};
    return json{{"objects", json::array({hud, lamp})}}.dump();
}

class SceneEventTest : public Testing::ContentFixture {
protected:
    // Gives null when the scene does not load or holds no Hud with a Relay. The load replaces the
    // current scene, so a Relay from an earlier call must not be used after the next one. Loading
    // the same name twice rewrites the file and registers it again.
    Relay* Load(const std::string& name, const std::string& text) {
        WriteContent("Scenes/" + name + ".json", text);
        SceneManager::RegisterFile(name, "Scenes/" + name + ".json");
        if (!SceneManager::LoadScene(name)) return nullptr;
        GameObject* hud = GameObject::Find("Hud");
        return hud ? hud->GetComponent<Relay>() : nullptr;
    }
    // What one invoke of each event calls.
    std::vector<std::string> Fire(const Relay& relay, float value = 0.25f) {
        // Cleared first so the result covers this round alone. onFire goes before onValue, and the
        // expected lists are joined in that order.
        Calls().clear();
        relay.onFire.Invoke();
        relay.onValue.Invoke(value);
        return Calls();
    }
    // Takes the list by value and extends that copy, which leaves the shared kFireCalls as it is.
    static std::vector<std::string> With(std::vector<std::string> calls, std::initializer_list<std::string> more) {
        calls.insert(calls.end(), more);
        return calls;
    }
};

TEST_F(SceneEventTest, ListenersRunInOrderWithTheirArgumentsAndRoundTrip) {
    Relay* relay = Load("Stage", Stage(kFire, kValue));
    ASSERT_NE(relay, nullptr);
    GameObject* panel = GameObject::Find("Hud/Panel");
    relay->onFire.Add([] { Calls().push_back("runtime"); });
    // std::to_string(0.25f) gives "0.250000"; its first four characters are "0.25".
    relay->onValue.Add([](float v) { Calls().push_back("runtime " + std::to_string(v).substr(0, 4)); });

    // Stored listeners first, in file order, then the runtime ones.
    const auto expected = With(kFireCalls, {"runtime", "Panel.Scale(0.25)", "Door.Scale(2.00)", "runtime 0.25"});
    EXPECT_EQ(Fire(*relay), expected);
    // SetActive(false) has run on Door by now. Looking it up through Hud's transform still finds
    // it while inactive.
    EXPECT_FALSE(GameObject::Find("Hud")->transform()->Find("Door")->gameObject()->activeSelf());
    EXPECT_FALSE(panel->GetComponent<Switch>()->enabled());
    EXPECT_TRUE(logs().Messages(LogType::Error).empty());
    EXPECT_TRUE(logs().Messages(LogType::Warning).empty());

    // Written out, the lists are those of the file; read back, they call the same.
    const json written = SceneWriter::WriteScene(*SceneManager::GetActiveScene());
    // The written lists hold the stored listeners only; the two lambdas added above have no place
    // in a file.
    const json& fields = written["objects"][0]["components"][0]["fields"];
    EXPECT_EQ(fields["onFire"], kFire);
    EXPECT_EQ(fields["onValue"], kValue);
    // The scene was written after its events had run, so it comes back with Door inactive and
    // Panel's switch disabled. The stored listeners still bind to both and call them.
    Relay* again = Load("Again", written.dump());
    ASSERT_NE(again, nullptr);
    // The relay of the scene loaded now (the old one's memory may hold it again).
    EXPECT_EQ(again->gameObject()->scene()->name(), "Again");
    // Neither runtime line is expected here, since those listeners belonged to the first relay and
    // were not written.
    EXPECT_EQ(Fire(*again), With(kFireCalls, {"Panel.Scale(0.25)", "Door.Scale(2.00)"}));
    // Firing again only repeats SetActive(false) and enabled = false on objects already in that
    // state, so the second written form can equal the first.
    EXPECT_EQ(SceneWriter::WriteScene(*SceneManager::GetActiveScene()), written);
    EXPECT_TRUE(logs().Messages(LogType::Warning).empty());
}

// Mixes good listeners with one of each fault in a single list, to show that a listener that
// cannot bind is dropped on its own. Nothing is converted to make an argument fit: the text "3" is
// refused where an int is taken, and 4294967296, which is 2 to the power 32, is refused as out of
// range and not wrapped to 0.
TEST_F(SceneEventTest, ListenersThatCannotBindAreReportedOnceAndTheOthersRun) {
    struct Case {
        const char* listener;
        const char* fault;
    } cases[] = {
        {R"({"target": "Hud/Nobody", "type": "Test.Switch", "operation": "Ping"})",
         R"(its target "Hud/Nobody" is not found)"},
        {R"({"target": "Lamp", "type": "Test.Ghost", "operation": "Ping"})", "the type 'Test.Ghost' is not registered"},
        {R"({"target": "Lamp", "type": "Test.Relay", "operation": "Ping"})", R"("Lamp" has no Test.Relay)"},
        {R"({"target": "Lamp", "type": "Test.Switch", "operation": "Explode"})",
         "Test.Switch has no registered operation 'Explode'"},
        {R"({"target": "Lamp", "type": "Test.Switch", "operation": "Count", "argument": {"long": 3}})",
         "its argument kind 'long' is unknown"},
        {R"({"target": "Lamp", "type": "Test.Switch", "operation": "Count", "argument": {"text": "3"}})",
         "Count takes an int, the listener gives a text"},
        {R"({"target": "Lamp", "type": "Test.Switch", "operation": "Count"})",
         "Count takes an int, the listener gives no argument"},
        {R"({"target": "Lamp", "type": "Test.Switch", "operation": "Ping", "argument": {"bool": true}})",
         "Ping takes no argument, the listener gives a bool"},
        {R"({"target": "Lamp", "type": "Test.Switch", "operation": "Count", "argument": {"int": 4294967296}})",
         "its int argument is wrong (out of range)"},
        {R"({"target": "Lamp", "type": "Test.Switch", "operation": "Say", "argument": {"text": 5}})",
         "its text argument is wrong (expected a text)"},
        {R"({"target": "Lamp", "type": "Test.Switch", "operation": "Aim", "argument": {"object": "Nowhere"}})",
         R"(its object argument "Nowhere" is not found)"},
        {R"({"target": "Lamp", "type": "Test.Switch", "operation": "Pair", "argument": {"object": "Hud"}})",
         R"("Hud" is not of the type Pair takes)"},
        {R"({"target": "Lamp", "type": "Test.Switch", "operation": "Count", "argument": {"object": "Hud"}})",
         "Count takes an int, the listener gives an object"},
        {R"({"target": "Lamp", "type": "Test.Switch", "operation": "Scale", "invoked": true})",
         "the event passes no value"},
        {R"({"target": "Lamp", "type": "Test.Switch", "operation": "Ping", "argument": {"int": 1, "bool": true}})",
         "its argument is not one"},
        {R"({"target": 7, "type": "Test.Switch", "operation": "Ping"})", "its target is not a path or a reference"},
        {R"({"target": "Lamp", "operation": "Ping"})", "its type is not a text"},
        {"42", "it is not an object"},
    };
    // The good Ping takes index 0, so cases[i] sits at index i + 1. That is the number the error
    // line gives, counted from zero.
    json fire = json::array({json::parse(R"({"target": "Lamp", "type": "Test.Switch", "operation": "Ping"})")});
    for (const Case& c : cases) fire.push_back(json::parse(c.listener));
    // An operation that throws is logged; the listeners after it still run.
    fire.push_back(json::parse(R"({"target": "Lamp", "type": "Test.Switch", "operation": "Fail"})"));
    // Comes last so that its line in the log proves the list was run to the end, past the faulty
    // listeners and the one that throws.
    fire.push_back(json::parse(R"({"target": "Lamp", "type": "Test.Switch", "operation": "Say", "argument": {"text": "end"}})"));
    // The second event gets an object where a list belongs, which is a fault of the whole field
    // and not of one listener.
    Relay* relay = Load("Faults", Stage(fire, json::object()));
    ASSERT_NE(relay, nullptr);

    const auto errors = logs().Messages(LogType::Error);
    // One error for each case and none for the three good listeners, Fail included, since it binds
    // and goes wrong only when called. The assert also keeps the index below within the list.
    ASSERT_EQ(errors.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string& line = errors[i];
        EXPECT_NE(line.find("Listener " + std::to_string(i + 1) + " of 'Test.Relay.onFire'"), std::string::npos) << line;
        EXPECT_NE(line.find("Faults.json is skipped: "), std::string::npos) << line;
        EXPECT_NE(line.find(cases[i].fault), std::string::npos) << line << "\n  expected: " << cases[i].fault;
    }
    // A value that is no list at all leaves the event empty, with the field's usual warning.
    EXPECT_TRUE(logs().Contains("Field 'onValue' of type 'Test.Relay'", LogType::Warning));
    EXPECT_TRUE(relay->onValue.Stored().Empty());

    // Two rounds show that invoking neither reports the skipped listeners again nor drops the one
    // that throws.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Fire(*relay), (std::vector<std::string>{"Lamp.Ping()", "Lamp.Say(end)"}));
        // The throwing operation is logged as an exception on each round, so it does not add to
        // the count of errors.
        EXPECT_EQ(logs().Messages(LogType::Error).size(), std::size(cases));  // reported when read, only then
    }
    EXPECT_TRUE(logs().Contains("the switch is stuck", LogType::Exception));
    // Written back, the listeners that did not bind are kept as they were.
    const json written = SceneWriter::WriteScene(*SceneManager::GetActiveScene());
    // The whole list is compared, so the entries that did not bind, even the bare 42, must keep
    // their place among the good ones.
    EXPECT_EQ(written["objects"][0]["components"][0]["fields"]["onFire"], fire);
}

TEST_F(SceneEventTest, DestroyedTargetsAreSkippedAndDestroyedArgumentsPassNone) {
    Relay* relay = Load("Stage", Stage(kFire, kValue));
    ASSERT_NE(relay, nullptr);
    // Destroys Door at once, without waiting for a step, so the event fires with its references
    // already dead.
    world().DestroyImmediate(GameObject::Find("Hud/Door"));
    // Door as a target means the call is skipped: its two Scale calls and SetActive are gone. Door
    // as an argument means the call is made with none, as in Follow(none) and Pair(none). Panel's
    // switch was not touched, so its own calls remain.
    EXPECT_EQ(Fire(*relay), (std::vector<std::string>{"Panel.Ping()", "Panel.Count(3)", "Panel.Say(开门)",
                                                      "Panel.Flag(true)", "Panel.Aim(Lamp)", "Panel.Follow(none)",
                                                      "Panel.Pair(none)", "Panel.Scale(0.25)"}));
    // Only the component goes; the Panel object stays. The listeners call the Switch, so with Door
    // gone as well there is nothing left to log.
    world().DestroyImmediate(GameObject::Find("Hud/Panel")->GetComponent<Switch>());
    EXPECT_EQ(Fire(*relay), std::vector<std::string>{});
    EXPECT_TRUE(logs().Messages(LogType::Error).empty());
}

TEST_F(SceneEventTest, CopiesCallTheirOwnObjects) {
    // The paths start at the template's root name. They bind inside each copy although Instantiate
    // adds "(Clone)" to the name of the copy's root.
    WriteContent("Resources/prefab/Turret.json", R"({"template": {"name": "Turret",
        "components": [{"type": "Test.Relay", "fields": {"onFire": [
          {"target": "Turret/Gun", "type": "Test.Switch", "operation": "Aim", "argument": {"object": "Turret"}}]}}],
        "children": [{"name": "Gun", "components": [{"type": "Test.Switch"}]}]}})");
    auto turret = Resources::Load<Template>("prefab/Turret");
    ASSERT_NE(turret, nullptr);
    GameObject* a = Instantiate(*turret);
    GameObject* b = Instantiate(*turret);
    ASSERT_TRUE(a && b);
    // Only the first turret fires. Its gun must take the call and aim at its own root, while the
    // other turret's gun stays at 0 calls.
    a->GetComponent<Relay>()->onFire.Invoke();
    Switch* gunA = a->transform()->Find("Gun")->gameObject()->GetComponent<Switch>();
    Switch* gunB = b->transform()->Find("Gun")->gameObject()->GetComponent<Switch>();
    EXPECT_EQ(gunA->calls, 1);
    EXPECT_EQ(gunA->lastAim.Get(), a);
    EXPECT_EQ(gunB->calls, 0);

    // A copy of a live object: listeners inside it point at the copy, those outside it stay.
    Relay* relay = Load("Stage", Stage(kFire, kValue));
    ASSERT_NE(relay, nullptr);
    GameObject* hud = GameObject::Find("Hud");
    GameObject* lamp = GameObject::Find("Lamp");
    // Panel and Door lie under Hud and are copied with it; Lamp is a separate root and is not.
    GameObject* copy = Instantiate(hud);
    ASSERT_NE(copy, nullptr);
    Calls().clear();
    // Invokes onFire alone, so kFireCalls is the full expected log with no lines from onValue.
    copy->GetComponent<Relay>()->onFire.Invoke();
    EXPECT_EQ(Calls(), kFireCalls);
    Switch* panelCopy = copy->transform()->Find("Panel")->gameObject()->GetComponent<Switch>();
    // Eight logged calls less the one Door.Scale leaves seven for Panel: Ping, Count, Say, Flag,
    // Aim, Follow and Pair.
    EXPECT_EQ(panelCopy->calls, 7);
    // Lamp was outside the copied objects, so the copy aims at the same Lamp as the original
    // would.
    EXPECT_EQ(panelCopy->lastAim.Get(), lamp);
    EXPECT_EQ(GameObject::Find("Hud/Panel")->GetComponent<Switch>()->calls, 0);
    // The event switched off the copy's Door, and the original's Door must still be on.
    EXPECT_FALSE(copy->transform()->Find("Door")->gameObject()->activeSelf());
    EXPECT_TRUE(GameObject::Find("Hud/Door")->activeSelf());
    EXPECT_TRUE(logs().Messages(LogType::Error).empty());
}

TEST_F(SceneEventTest, EmptyAndAbsentListsHoldNothingAndWriteAnEmptyList) {
    // The first round gives an empty list and the second a null; onValue is null in both. Neither
    // may cause a warning, unlike the object given for onValue in the test of faults.
    for (const json& fire : {json::array(), json()}) {
        Relay* relay = Load("Empty", Stage(fire, json()));
        ASSERT_NE(relay, nullptr);
        EXPECT_TRUE(relay->onFire.Stored().Empty());
        int runs = 0;
        // Shows that an event with nothing stored still runs listeners added in code.
        relay->onFire.Add([&] { ++runs; });
        relay->onFire.Invoke();
        EXPECT_EQ(runs, 1);
        const json written = SceneWriter::WriteScene(*SceneManager::GetActiveScene());
        // A null field does not come back as null: it is written as an empty list in both rounds.
        EXPECT_EQ(written["objects"][0]["components"][0]["fields"]["onFire"], json::array());
    }
    EXPECT_TRUE(logs().Messages(LogType::Error).empty());
    EXPECT_TRUE(logs().Messages(LogType::Warning).empty());
}

// Resolves a listener's target by the object's name, for events filled outside a scene file.
class ByName : public ReferenceResolver {
public:
    // The cases below use neither object nor asset references and write nothing back, so these
    // three overrides can answer with null.
    Object* ResolveObject(const json&) override { return nullptr; }
    std::shared_ptr<Object> ResolveAsset(const json&) override { return nullptr; }
    json WriteReference(const Object&) override { return nullptr; }
    // A target that is not a text gives null instead of letting get throw, and so does a name that
    // matches no object.
    GameObject* ResolveTarget(const json& node) override {
        return node.is_string() ? GameObject::Find(node.get<std::string>()) : nullptr;
    }
};

// Reads one listener at a time into a fresh event, invokes it and asks the component itself
// whether the operation took effect. No step runs between the call and the check, so the
// one-second clips and the timeline cannot run out in between.
TEST_F(SceneEventTest, TheHostsOperationsAreCalledByName) {
    GameObject* stage = Create("Stage");
    auto* audio = stage->AddComponent<AudioSource>();
    audio->SetClip(AudioClip::Create("Hit", 1.0f));
    auto* animation = stage->AddComponent<Animation>();
    AnimationClip clip;
    clip.name = "Wave";
    clip.length = 1.0f;
    animation->AddClip(clip);
    animation->SetClip("Wave");
    auto* particles = stage->AddComponent<ParticleSystem>();
    auto* director = stage->AddComponent<PlayableDirector>();
    auto timeline = std::make_shared<TimelineAsset>();
    timeline->duration = 1.0;
    director->SetPlayableAsset(timeline);
    stage->AddComponent<Animator>();
    // SetActive gets an object of its own, so Stage and its components stay active throughout.
    GameObject* prop = Create("Prop");

    // The rows share the same components and depend on their order. Each Stop follows the Play of
    // its component, since without it "not playing" would hold from the start, and the audio
    // source is disabled only after both of its rows.
    struct Case {
        const char* type;
        const char* operation;
        json argument;  // null for none
        std::function<bool()> done;
    } cases[] = {
        {"Host.AudioSource", "Play", nullptr, [&] { return audio->isPlaying(); }},
        {"Host.AudioSource", "Stop", nullptr, [&] { return !audio->isPlaying(); }},
        {"Host.Animation", "Play", nullptr, [&] { return animation->IsPlaying("Wave"); }},
        {"Host.Animation", "Stop", nullptr, [&] { return !animation->isPlaying(); }},
        {"Host.ParticleSystem", "Play", nullptr, [&] { return particles->isPlaying(); }},
        {"Host.ParticleSystem", "Stop", nullptr, [&] { return !particles->isEmitting(); }},
        {"Host.PlayableDirector", "Play", nullptr, [&] { return director->state() == PlayState::Playing; }},
        {"Host.PlayableDirector", "Stop", nullptr, [&] { return director->state() != PlayState::Playing; }},
        // Without a controller the animator names the trigger it was asked for.
        {"Host.Animator", "SetTrigger", {{"text", "Jump"}}, [&] { return logs().Contains("'Jump'", LogType::Warning); }},
        {"Host.AudioSource", "enabled", {{"bool", false}}, [&] { return !audio->enabled(); }},
        {"Host.GameObject", "SetActive", {{"bool", false}}, [&] { return !prop->activeSelf(); }},
    };
    // The context is given the address of this resolver, so the resolver is declared first and
    // outlives it.
    ByName names;
    SerialContext ctx(&names, "the operations test");
    for (const Case& c : cases) {
        json listener = {{"target", std::string(c.type) == "Host.GameObject" ? "Prop" : "Stage"},
                         {"type", c.type},
                         {"operation", c.operation}};
        // The argument key is left out for operations that take none.
        if (!c.argument.is_null()) listener["argument"] = c.argument;
        // A new event for each row, so the listener of an earlier row is not called again.
        SceneEvent<> event;
        std::string why;
        ASSERT_TRUE(event.ReadStored(json::array({listener}), ctx, why)) << why;
        event.Invoke();
        EXPECT_TRUE(c.done()) << c.type << "." << c.operation;
    }
    // A listener that fails to bind leaves an error in the log, so this covers the binding of all
    // the rows at once.
    EXPECT_TRUE(logs().Messages(LogType::Error).empty());
}

}  // namespace
}  // namespace SceneTest
