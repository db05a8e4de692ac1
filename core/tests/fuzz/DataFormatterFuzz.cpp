// Binary object files from downloaded bundles, over the types of the formatter tests: read as a
// base type (any registered derived type the file names is taken) and as exact types; what reads
// back writes out and reads back equal.
#include <cstdlib>
#include <string>

#include "core/Runtime/Utils/DataFormatter.h"
#include "core/tests/FormatterTypes.h"
#include "host/testing/FuzzHost.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Host::Testing::FuzzHost::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace FormatterTest;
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
                      +[](std::string_view b) { return bool(Qor::DataFormatter::FromBytes<Secret>(b)); },
                      +[](std::string_view b) { return bool(Qor::DataFormatter::FromBytes<Villain>(b)); }}) {
        try {
            read(bytes);
        } catch (const Qor::SerializationException&) {
        }
    }
    return 0;
}
