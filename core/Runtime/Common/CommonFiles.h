// Qor::Common stream and file helpers: copying streams, a text as a stream, whole text files read
// and written crash-safely, and directory listings and comparisons. Any thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Runtime/IO/Stream.h"

namespace Qor::Common {

// --- Streams and files ----------------------------------------------------------------
// Copies the rest of `source` through one buffer; checks the streams first (see Stream.h).
void CopyTo(Stream& source, Stream* destination, int bufferSize = 81920);
std::unique_ptr<Stream> String2Stream(std::string_view content);
// UTF-8 with a byte-order mark, written crash-safely; a failure throws std::runtime_error.
void Write(const std::string& path, std::string_view content);
// The whole file as UTF-8 text (UTF-16 files by their byte-order mark); a missing file throws.
std::string ReadText(const std::string& path);
std::vector<std::string> GetSubDirectoryNames(const std::string& path);
// Same file names and byte lengths throughout both trees; contents are not read.
bool CompareFileDirectory(const std::string& pathA, const std::string& pathB);

}  // namespace Qor::Common
