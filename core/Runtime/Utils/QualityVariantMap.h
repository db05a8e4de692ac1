// Qor::QualityVariantMap: render-quality level to asset-bundle variant name, stored as the two
// parallel lists "keys" and "values" (levels by name). Main thread.
#pragma once

#include <string>

#include "common/Runtime/Collection/SerializabledSortedDictionary.h"
#include "core/Runtime/Utils/GameQuality.h"

namespace Qor {

class QualityVariantMap : public SerializabledSortedDictionary<GameQuality::RenderQuality, std::string> {};

}  // namespace Qor
