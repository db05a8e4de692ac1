// Typed-title tables and string-table streams: the input parsed as a typed-title text (a bad line
// ends the parse, logged) and read as a string-table stream until it ends in BinaryDataError.
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/Runtime/IO/BinaryData.h"
#include "core/Runtime/Config/BinaryReaderWithStringTable.h"
#include "core/Runtime/Config/XsvReader.h"
#include "host/testing/FuzzHost.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Host::Testing::FuzzHost::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    XsvReader::ParseText(Host::Testing::FuzzText(data, size), "fuzz");
    Cfg::IO::BinaryReaderWithStringTable reader(std::span<const std::uint8_t>(data, size));
    try {
        for (;;) reader.ReadString();
    } catch (const Qor::BinaryDataError&) {
    }
    return 0;
}
