#include "core/Runtime/UI/RTL/RTLSupport.h"

std::string RTLSupport::Fix(std::string_view input, bool /*farsi*/, bool /*fixTextTags*/, bool /*preserveNumbers*/,
                            bool /*fixLigature*/) {
    return std::string(input);
}
