// Debug texts of Qor::Common.
#include "core/Runtime/Common/CommonDebug.h"

namespace Qor::Common {

std::string GetIndentByLeven(int indentLevel, std::string_view indentBase) {
    std::string out;
    for (int i = 0; i < indentLevel; ++i) out += indentBase;
    return out;
}

}  // namespace Qor::Common
