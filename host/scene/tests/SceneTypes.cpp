/*
 * Registers the scene tests' types with the reflection system, under "Test." names that scene data
 * and stored listeners can refer to. The registrations are namespace-scope constants and one
 * static class member, so they happen during static initialization and no test has to call
 * anything. Within this file they run from top to bottom, which puts Recorder ahead of the types
 * that name it as their base.
 */
#include "host/scene/tests/SceneTypes.h"

namespace SceneTest {

using namespace Host;

namespace {
const TypeRegistration kRecorder = RegisterType<Host::Testing::Recorder>("Test.Recorder").Base<Behaviour>();
const EnumRegistration kTeam = RegisterEnum<Team>("Test.Team");
// A plain record without a base; Unit holds a list of them.
const TypeRegistration kLoot = RegisterType<Loot>("Test.Loot").Field("item", &Loot::item).Field("count", &Loot::count);
// Only `player` is stored data; ExecutionOrder is a static constant of the class, not a field.
const TypeRegistration kManager =
    RegisterType<Manager>("Test.Manager").Base<Host::Testing::Recorder>().Field("player", &Manager::player);
// The methods cover each argument kind in turn: none, int, float, string, bool, object pointer,
// Ref and component pointer, plus one that throws. `calls` and `lastAim` are not registered, so
// they are run-time state for tests to read.
const TypeRegistration kSwitch = RegisterType<Switch>("Test.Switch")
                                     .Base<Behaviour>()
                                     .Method("Ping", &Switch::Ping)
                                     .Method("Count", &Switch::Count)
                                     .Method("Scale", &Switch::Scale)
                                     .Method("Say", &Switch::Say)
                                     .Method("Flag", &Switch::Flag)
                                     .Method("Aim", &Switch::Aim)
                                     .Method("Follow", &Switch::Follow)
                                     .Method("Pair", &Switch::Pair)
                                     .Method("Fail", &Switch::Fail);
// The events are registered as ordinary fields, so their listeners can come from stored data.
const TypeRegistration kRelay =
    RegisterType<Relay>("Test.Relay").Base<Behaviour>().Field("onFire", &Relay::onFire).Field("onValue", &Relay::onValue);
}  // namespace

// A static member rather than a constant like those above, because it names the private `secret_`,
// AfterLoad and BeforeSave, which only the class's own members may reach. A field added to Unit
// needs a line here too; `afterLoads` and `beforeSaves` have none, so they count hook calls
// without being registered data.
const TypeRegistration Unit::reflection_ = RegisterType<Unit>("Test.Unit")
                                               .Base<Host::Testing::Recorder>()
                                               .Field("speed", &Unit::speed)
                                               .Field("hp", &Unit::hp)
                                               .Field("title", &Unit::title)
                                               .Field("home", &Unit::home)
                                               .Field("facing", &Unit::facing)
                                               .Field("tint", &Unit::tint)
                                               .Field("team", &Unit::team)
                                               .Field("path", &Unit::path)
                                               .Field("loot", &Unit::loot)
                                               .Field("target", &Unit::target)
                                               .Field("buddy", &Unit::buddy)
                                               .Field("firePoint", &Unit::firePoint)
                                               .Field("allies", &Unit::allies)
                                               .Field("drop", &Unit::drop)
                                               .Field("secret_", &Unit::secret_, Visibility::Private)
                                               .AfterLoad(&Unit::AfterLoad)
                                               .BeforeSave(&Unit::BeforeSave);

}  // namespace SceneTest
