// Qor::ResourceManagement::TextAssetHelper: the stream the facade's text loads hand out, over a
// loaded text asset's own bytes (no copy). Main thread.
#pragma once

#include <memory>

#include "common/Runtime/Settings/TextAssetExStream.h"
#include "host/assets/TextAsset.h"

namespace Qor::ResourceManagement {

class TextAssetHelper {
public:
    // Valid while the asset stays loaded; null once its bytes were unloaded from memory.
    static std::unique_ptr<Misc::TextAssetExStream> GetDataStream(const Host::TextAsset& asset);
};

}  // namespace Qor::ResourceManagement
