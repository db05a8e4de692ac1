/*
 * The key is left unnamed because the answer never depends on it.
 */
#include "common/Runtime/Utils/IOSUtility.h"

namespace Qor::iOS {

std::string IOSUtility::GetValueFromInfoPlist(const std::string&) {
    return {};
}

}  // namespace Qor::iOS
