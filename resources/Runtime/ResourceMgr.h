// Qor::ResourceMgr: the framework's resource facade. Here: packaged text assets opened as
// read-only streams over the asset's own bytes. Main thread.
#pragma once

#include <memory>
#include <string_view>

#include "core/Runtime/Common/Stream.h"

namespace Qor {

class ResourceMgr {
public:
    // A read-only stream over the text asset at `assetPath` (no copy of its bytes); the stream
    // holds the asset until it is destroyed. Null, with an error line, when the asset cannot be loaded.
    static std::unique_ptr<Stream> LoadTextUnmanagedStream(std::string_view assetPath);
};

}  // namespace Qor
