// Typed property texts from tables and levels: the input read as every registered type key, and
// as an unknown one.
#include "core/Runtime/Utils/MixedValueParser.h"
#include "host/testing/FuzzHost.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Host::Testing::FuzzHost::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string value(Host::Testing::FuzzText(data, size));
    for (const std::string& type : Qor::MixedValueParser::GetRegisteredTypes())
        Qor::MixedValueParser::FromString(value, type);
    Qor::MixedValueParser::FromString(value, "no_such_type");
    return 0;
}
