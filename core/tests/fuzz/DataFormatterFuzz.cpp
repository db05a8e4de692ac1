// Binary object files from downloaded bundles, read as a base type (any registered derived type
// the file names is taken) and as an exact type; what reads back writes out and reads back equal.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Runtime/Utils/DataFormatter.h"
#include "host/base/Vector3.h"
#include "host/reflect/TypeRegistration.h"
#include "host/testing/FuzzHost.h"

namespace FormatterFuzz {

struct Stats {
    int hp = 0;
    float speed = 0;
    std::vector<std::string> tags;
};

class Hero {
public:
    virtual ~Hero() = default;
    std::string name;
    std::int64_t level = 0;
    std::uint8_t rank = 0;
    bool alive = false;
    double luck = 0;
    Host::Vector3 position;
    Stats stats;
    std::vector<Stats> history;
    std::vector<std::vector<int>> grid;
};

class SuperHero : public Hero {
public:
    int power = 0;
};

// Registered, but not as a type that files may hold.
class Secret {
public:
    virtual ~Secret() = default;
    std::string key;
};

namespace {
using Host::RegisterType;
const Host::TypeRegistration kTypes[] = {
    RegisterType<Stats>("FuzzTest.Stats")
        .Serializable()
        .Field("hp", &Stats::hp)
        .Field("speed", &Stats::speed)
        .Field("tags", &Stats::tags),
    RegisterType<Hero>("FuzzTest.Hero")
        .Serializable()
        .Field("name", &Hero::name)
        .Field("level", &Hero::level)
        .Field("rank", &Hero::rank)
        .Field("alive", &Hero::alive)
        .Field("luck", &Hero::luck)
        .Field("position", &Hero::position)
        .Field("stats", &Hero::stats)
        .Field("history", &Hero::history)
        .Field("grid", &Hero::grid),
    RegisterType<SuperHero>("FuzzTest.SuperHero").Base<Hero>().Serializable().Field("power", &SuperHero::power),
    RegisterType<Secret>("FuzzTest.Secret").Field("key", &Secret::key),
};
}  // namespace

}  // namespace FormatterFuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Host::Testing::FuzzHost::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace FormatterFuzz;
    const auto bytes = Host::Testing::FuzzText(data, size);
    try {
        if (auto hero = Qor::DataFormatter::FromBytes<Hero>(bytes)) {
            const std::string out = Qor::DataFormatter::ToBytes(
                Host::Instance{Host::TypeRegistry::Of(typeid(*hero)), dynamic_cast<void*>(hero.get())});
            auto again = Qor::DataFormatter::FromBytes<Hero>(out);
            if (!again ||
                Qor::DataFormatter::ToBytes(Host::Instance{Host::TypeRegistry::Of(typeid(*again)),
                                                           dynamic_cast<void*>(again.get())}) != out)
                std::abort();
        }
    } catch (const Qor::SerializationException&) {
    }
    for (auto read : {+[](std::string_view b) { return bool(Qor::DataFormatter::FromBytes<Stats>(b)); },
                      +[](std::string_view b) { return bool(Qor::DataFormatter::FromBytes<Secret>(b)); }}) {
        try {
            read(bytes);
        } catch (const Qor::SerializationException&) {
        }
    }
    return 0;
}
