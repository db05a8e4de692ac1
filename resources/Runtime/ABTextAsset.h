// Qor::ResourceManagement::ABTextAsset: a text asset that stands for a plain file, read from that
// file on request rather than from its own bytes. Main thread.
#pragma once

#include <memory>
#include <string>

#include "host/assets/TextAsset.h"
#include "resources/Runtime/FileReadStream.h"

namespace Qor::ResourceManagement {

class ABTextAsset : public Host::TextAsset {
public:
    explicit ABTextAsset(std::string assetPath) : mAssetPath(std::move(assetPath)) {}

    // The file at mAssetPath opened for reading, from its start; null when it cannot be opened.
    std::unique_ptr<FileReadStream> GetFileStream() const;

    std::string mAssetPath;
};

}  // namespace Qor::ResourceManagement
