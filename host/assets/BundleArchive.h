// Host::BundleArchive: one bundle file opened for reading: its checked description and bounded
// reads of its entries. Opening reads the zip archive's central directory once and checks the
// whole description against it (names, sizes, counts) before anything is read into memory; a read
// inflates at most the entry's stated size and fails on a damaged entry (its checksum compared).
// Errors name the file and the entry. Any thread; reads are serialised inside. The description's
// texts are views of the index entry's text and of the directory, which the archive keeps:
// opening copies no name.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/assets/BundleFormat.h"

namespace Host {

struct BundleAssetInfo {
    static constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);
    std::string_view name;
    BundleAssetKind kind = BundleAssetKind::Text;
    std::string_view type;                // the registered type of a data asset
    std::string_view entry;               // the archive entry holding its bytes
    std::string_view parent;              // set for a sub-asset: the name of the asset it belongs to
    std::size_t parentAsset = kNoParent;  // and its place in the list
    std::uint64_t index = 0;
    std::uint64_t size = 0;
};

struct BundleHeader {
    std::string name;
    bool streamedScenes = false;
    std::vector<BundleAssetInfo> assets;
};

class BundleArchive {
public:
    ~BundleArchive();
    BundleArchive(const BundleArchive&) = delete;
    BundleArchive& operator=(const BundleArchive&) = delete;

    // Opens the file at `path`; none and `error` (one line, naming the file) when it is not a
    // readable bundle.
    static std::unique_ptr<BundleArchive> OpenFile(const std::string& path, std::string& error);
    // The same for a bundle held in memory; `label` stands for the file in errors.
    static std::unique_ptr<BundleArchive> OpenMemory(std::string bytes, std::string label, std::string& error);

    const BundleHeader& header() const { return header_; }
    const std::string& label() const { return label_; }
    // The bytes of one asset; none and `error` (naming the file and the entry) when the entry is
    // damaged.
    std::optional<std::string> Read(const BundleAssetInfo& asset, std::string& error);

private:
    BundleArchive() = default;
    static std::unique_ptr<BundleArchive> Open(std::unique_ptr<BundleArchive> archive, std::string& error);
    bool ReadDirectory(std::string& why);
    bool ReadAt(std::uint64_t offset, std::size_t bytes, char* out);
    bool ReadEntry(std::uint64_t index, std::uint64_t size, std::string& out, std::string& why);
    bool CheckHeader(std::string& error);
    std::optional<std::uint64_t> Locate(std::string_view entry) const;

    std::string label_;
    std::string memory_;  // the bytes of a bundle loaded from memory
    std::string index_;   // the index entry's text, which the header's names view
    // The central directory, and per archive entry what it states (names view the directory).
    struct Entry {
        std::string_view name;
        std::uint64_t size = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t localHeader = 0;
        std::uint32_t crc = 0;
        std::uint16_t method = 0;
        std::uint16_t flags = 0;
    };
    std::string directory_;
    std::vector<Entry> entries_;
    // Entry places by name (the first of equal names), open-addressed.
    std::vector<std::uint32_t> byName_;
    std::uint64_t headerEntry_ = 0;
    std::uint64_t archiveBytes_ = 0;
    int file_ = -1;  // the bundle file, for one loaded from a file
    std::mutex mutex_;
    BundleHeader header_;
};

}  // namespace Host
