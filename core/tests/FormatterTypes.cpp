/*
 * Registers the formatter test types by name during static initialisation, so that code working
 * through reflection can find their fields. Serializable marks a type as allowed in files, and
 * Base links SuperHero to the fields of Hero.
 */
#include "core/tests/FormatterTypes.h"

#include "host/reflect/TypeRegistration.h"

namespace FormatterTest {

namespace {
using Host::RegisterType;
// Secret goes without Serializable on purpose of its role in the header: it is known to reflection
// but refused for files.
const Host::TypeRegistration kTypes[] = {
    RegisterType<Stats>("QorTest.Stats")
        .Serializable()
        .Field("hp", &Stats::hp)
        .Field("speed", &Stats::speed)
        .Field("tags", &Stats::tags),
    RegisterType<Hero>("QorTest.Hero")
        .Serializable()
        .Field("name", &Hero::name)
        .Field("level", &Hero::level)
        .Field("alive", &Hero::alive)
        .Field("position", &Hero::position)
        .Field("stats", &Hero::stats)
        .Field("history", &Hero::history)
        .Field("grid", &Hero::grid),
    RegisterType<SuperHero>("QorTest.SuperHero").Base<Hero>().Serializable().Field("power", &SuperHero::power),
    RegisterType<Villain>("QorTest.Villain").Serializable().Field("evil", &Villain::evil),
    RegisterType<Secret>("QorTest.Secret").Field("key", &Secret::key),
};
}  // namespace

}  // namespace FormatterTest
