// Qor::Cfg::CfgDef, CfgFloatBytes, CfgDoubleBytes and CfgCmBase: the vocabulary of the binary
// table files (field kinds, the byte overlays of floats and doubles, the base of nested records).
// Any thread; a value per caller.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/Runtime/IO/BinaryData.h"
#include "host/base/EnumNames.h"

namespace Qor::Cfg {

class CfgReader;

struct CfgDef {
    // The field kinds the table generator knows; no file carries them and the reader never reads them.
    enum class ECfgType : std::int32_t {
        Unknown = 0,
        Int = 1,
        Long = 2,
        Float = 3,
        String = 4,
        Bool = 5,
        Class = 6,
        ArrayUnknown = 7,
        ArrayI = 8,
        ArrayL = 9,
        ArrayF = 10,
        ArrayS = 11,
        ArrayB = 12,
        ArrayA = 13,
        ArrayC = 14,
        DictS2S = 15,
    };
};
HOST_ENUM_NAMES(CfgDef::ECfgType, Unknown, Int, Long, Float, String, Bool, Class, ArrayUnknown, ArrayI, ArrayL, ArrayF,
                ArrayS, ArrayB, ArrayA, ArrayC, DictS2S);

// A float and its four bytes, Byte0 the least significant.
struct CfgFloatBytes {
    float FloatVal = 0;
    std::uint8_t Byte(int i) const {
        std::uint32_t bits;
        std::memcpy(&bits, &FloatVal, 4);
        return static_cast<std::uint8_t>(bits >> (8 * i));
    }
    void Serialize(BinaryWriter& out) const {
        for (int i = 0; i < 4; ++i) out.Write(Byte(i));
    }
    void UnSerialize(BinaryReader& in) { FloatVal = in.ReadSingle(); }
};

// A double and its eight bytes, Byte0 the least significant.
struct CfgDoubleBytes {
    double Val = 0;
    std::uint8_t Byte(int i) const {
        std::uint64_t bits;
        std::memcpy(&bits, &Val, 8);
        return static_cast<std::uint8_t>(bits >> (8 * i));
    }
    void Serialize(BinaryWriter& out) const {
        for (int i = 0; i < 8; ++i) out.Write(Byte(i));
    }
    void UnSerialize(BinaryReader& in) { Val = in.ReadDouble(); }
};

// The base of a nested record of a row: its DoRead reads the record's fields in order.
class CfgCmBase {
public:
    virtual ~CfgCmBase() = default;
    virtual void DoRead(CfgReader& reader) = 0;
};

}  // namespace Qor::Cfg
