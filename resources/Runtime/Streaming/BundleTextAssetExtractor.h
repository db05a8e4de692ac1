// Qor::ResourceManagement::BundleTextAssetExtractor: copies the text assets of a fixed set of
// bundles out into plain files under "<persistent>/extract", so that they open later as ordinary
// files by asset path. "BundleHashes" there remembers each bundle's content hash at its last
// complete extraction; a later run extracts again only the bundles whose hash changed, whose files
// are missing or that it has no record of. Assets load on the main thread about 10 ms a frame; one
// pool task writes the files, each through a temporary name renamed into place. Main thread.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/routine/Task.h"

namespace Qor::ResourceManagement {

class FileNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BundleTextAssetExtractor {
public:
    static constexpr int AssetLoadingTimePerFrame = 10;

    struct BundleHash {
        std::string name;
        std::string hash;
    };
    struct BundleHashes {
        std::vector<BundleHash> hashes;
        bool Contains(std::string_view name) const;
    };

    // The bundles extracted and the extension each asset path must end with ("" for every asset).
    static const std::vector<std::pair<std::string, std::string>>& Patterns();

    static bool Enable();
    static void SetEnable(bool enable);
    // "<persistent>/extract" and "<persistent>/extract/BundleHashes".
    static std::string TargetDirectory();
    static std::string BundleHashesFile();
    // TargetDirectory + "/" + the path lower-cased with '/' as '.'.
    static std::string AssetPathToExtractedFilePath(std::string_view assetPath);

    // Extracts what is due (nothing when nothing is); progress rises to 1 when anything was.
    static Host::Task<> ExtractAsync(std::function<void(float)> onProgress = nullptr);
    // The extracted file of the path (Enable set) or the path itself, opened for reading and writing.
    // Throws FileNotFoundError "<path> not found in extracted files" when it was not extracted.
    static std::unique_ptr<std::fstream> LoadTextStream(std::string_view assetPath);
    static bool IsExtracted(std::string_view assetPath);
    static void ClearExtractedFiles();

    // The elapsed milliseconds the loading loop measures itself by (tests give their own clock);
    // none restores the steady clock.
    static void SetStopwatchForTesting(std::function<std::int64_t()> elapsedMilliseconds);

    // The stored form: int32 count, then per entry two 7-bit-length-prefixed UTF-8 strings.
    static std::string EncodeBundleHashes(const BundleHashes& hashes);
    // What a cut-short input held before it ended; `error` says why it stopped ("" when whole).
    static BundleHashes DecodeBundleHashes(std::string_view bytes, std::string& error);

private:
    static Host::Task<> StartExtracting(std::vector<std::pair<std::string, std::string>> assets,
                                        std::function<void(float)> onProgress);
};

}  // namespace Qor::ResourceManagement
