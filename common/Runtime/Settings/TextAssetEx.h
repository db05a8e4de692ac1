// Qor::Misc::TextAssetEx: reads a loaded text asset as a stream over the asset's own bytes, with no
// copy. The stream is valid only while the asset stays loaded. Main thread.
#pragma once

#include <memory>

#include "common/Runtime/Settings/TextAssetExStream.h"
#include "host/assets/TextAsset.h"

namespace Qor::Misc {

class TextAssetEx {
public:
    static std::unique_ptr<TextAssetExStream> GetStream(const Host::TextAsset& asset);
};

}  // namespace Qor::Misc
