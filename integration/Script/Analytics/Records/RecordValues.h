// Qor::RecordMap and Qor::RecordList: the two containers an analytics record holds besides its
// numbers and texts: a map of texts that keeps the order entries were added in (a key added
// twice throws std::invalid_argument), and the packed list of int32 samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Runtime/Collection/InsertionOrderedMap.h"

namespace Qor {

using RecordMap = InsertionOrderedMap<std::string, std::string>;
using RecordList = std::vector<std::int32_t>;

}  // namespace Qor
