// Binary configuration tables: the input opened as a table and every row of its index decoded with
// every field kind; damaged bytes may only end in CfgReadError.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Runtime/Config/CfgReader.h"
#include "core/tests/support/TableWriters.h"

namespace {

using namespace Qor::Cfg;

struct Point : CfgCmBase {
    void DoRead(CfgReader& reader) override {
        reader.DoReadInt();
        reader.DoReadBool();
    }
};

// One row reading each kind of field once.
struct Everything {
    std::int32_t DoRead(CfgReader& reader) {
        const std::int32_t id = reader.DoReadInt();
        reader.DoReadLong();
        reader.DoReadFloat();
        reader.DoReadDouble();
        reader.DoReadString();
        reader.DoReadListInt();
        reader.DoReadListLong();
        reader.DoReadListFloat();
        reader.DoReadListInt2();
        reader.DoReadListString();
        reader.DoReadDictionary<std::int32_t, CfgString>([](CfgReader& r) { return r.DoReadInt(); },
                                                         [](CfgReader& r) { return r.DoReadString(); });
        reader.DoReadClass<Point>();
        reader.DoReadListClass<Point>();
        return id;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto stream = Qor::Testing::StreamOver(std::vector<std::uint8_t>(data, data + size));
    CfgReader reader;
    try {
        const auto table = reader.DoStartRead<Everything, std::int32_t>(stream.get());
        if (!table) return 0;
        for (std::int64_t i = 0; i < reader.Count(); ++i) {
            try {
                reader.DoRead<Everything>(reader.GetIdAtRowIndex(static_cast<std::int32_t>(i)));
            } catch (const CfgReadError&) {
            }
        }
        reader.DoReadAll(*table);
    } catch (const CfgReadError&) {
    }
    return 0;
}
