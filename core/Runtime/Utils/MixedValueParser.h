// Qor::MixedValueParser: typed property texts ("1,2,3" as a "vector3") into variants, and 3D
// vectors and colours back into the texts it reads. The registry of type keys is built once on
// first use; adding to it is safe only while no other thread parses.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Runtime/Collection/InsertionOrderedMap.h"
#include "common/Runtime/Collection/MixedValue.h"
#include "host/base/Color.h"
#include "host/base/Vector3.h"

namespace Qor {

class MixedValueParser {
public:
    using Parser = std::function<std::optional<MixedValue>(const std::string&)>;
    using ParserMap = InsertionOrderedMap<std::string, Parser>;

    // Type key to parser, in registration order; open to other code's entries.
    static ParserMap& StringParserMap();

    // The variant `ctype` makes of `value`; an unknown type key is reported and gives none.
    static std::optional<MixedValue> FromString(const std::string& value, const std::string& ctype);
    static std::vector<std::string> GetRegisteredTypes();
    // "x,y,z", read back by "vector3".
    static std::string ToString(const Host::Vector3& v);
    // "r,g,b,a" with each component times 255, read back by "color_rgba255".
    static std::string ToString(const Host::Color& c);
};

}  // namespace Qor
