// Binary object files from downloaded bundles, over the types of the formatter tests: read as a
// base type (any registered derived type the file names is taken) and as exact types; what reads
// back writes out and reads back equal.
#include <cstdlib>
#include <string>

#include "core/Runtime/Utils/DataFormatter.h"
#include "core/tests/FormatterTypes.h"
#include "host/testing/FuzzHost.h"

namespace {
// The object as the type it is.
Host::Instance Whole(FormatterTest::Hero& hero) {
    return {Host::TypeRegistry::Of(typeid(hero)), dynamic_cast<void*>(&hero)};
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Host::Testing::FuzzHost::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace FormatterTest;
    const auto bytes = Host::Testing::FuzzText(data, size);
    try {
        if (auto hero = Qor::DataFormatter::FromBytes<Hero>(bytes)) {
            const std::string out = Qor::DataFormatter::ToBytes(Whole(*hero));
            auto again = Qor::DataFormatter::FromBytes<Hero>(out);
            if (!again || Qor::DataFormatter::ToBytes(Whole(*again)) != out) std::abort();
        }
    } catch (const Qor::SerializationException&) {
    }
    for (auto read : {+[](std::string_view b) { return bool(Qor::DataFormatter::FromBytes<Stats>(b)); },
                      +[](std::string_view b) { return bool(Qor::DataFormatter::FromBytes<Secret>(b)); },
                      +[](std::string_view b) { return bool(Qor::DataFormatter::FromBytes<Villain>(b)); }}) {
        try {
            read(bytes);
        } catch (const Qor::SerializationException&) {
        }
    }
    return 0;
}
