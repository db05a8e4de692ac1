/*
 * Opens a zip archive from a file or from memory, checks its directory and index, and reads single
 * entries out of it. Both ways of opening end in Open, which reads the central directory, builds
 * the table of names, then reads and parses the index entry; a failure at any step destroys the
 * half-built archive and leaves an error text. Read later fetches an asset by the place and size
 * that the index check stored for it. Everything goes through ReadAt, which hides whether the
 * bytes lie in a file or in memory.
 */
#include "host/assets/BundleArchive.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <unordered_set>
#include <utility>

namespace Host {

namespace {
// The declared names themselves, without the registration that the formatter's lookup makes (this
// runs on workers too).
std::optional<BundleAssetKind> KindNamed(std::string_view text) {
    const auto value = HostEnumNamesOf(BundleAssetKind{}).Parse(text);
    return value ? std::optional(static_cast<BundleAssetKind>(*value)) : std::nullopt;
}

// Little-endian fields of the zip format.
std::uint16_t U16(const char* p) {
    // Each byte goes through unsigned char first, since a plain char of 0x80 or more may be
    // negative and would spread its sign over the upper bits. The bytes 34 12 (hex) give 0x1234
    // whatever the machine's byte order, and `p` needs no alignment.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
}
std::uint32_t U32(const char* p) {
    return static_cast<std::uint32_t>(U16(p)) | static_cast<std::uint32_t>(U16(p + 2)) << 16;
}
std::uint64_t U64(const char* p) {
    return static_cast<std::uint64_t>(U32(p)) | static_cast<std::uint64_t>(U32(p + 4)) << 32;
}

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kEntrySignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
// Sizes of the fixed parts only; names, extra fields and comments follow them in the archive with
// lengths of their own.
constexpr std::size_t kEndBytes = 22, kEnd64Bytes = 56, kLocatorBytes = 20, kEntryBytes = 46, kLocalBytes = 30;
constexpr std::string_view kNotZip = "Not a zip archive";
constexpr std::string_view kInconsistent = "Zip archive inconsistent";

// Tables of places by name, open-addressed: each slot holds a place + 1 (0 is free), the size is a
// power of two and at most half is used; `nameOf(place)` gives a place's name.
std::vector<std::uint32_t> NameSlots(std::size_t most) {
    // Doubles from 16 until at least twice `most`: for 20 names it passes 32 and stops at 64. The
    // free half is what ends the probing in FindName.
    std::size_t size = 16;
    while (size < 2 * most) size *= 2;
    return std::vector<std::uint32_t>(size, 0);
}

std::size_t NameSlot(std::string_view name, std::size_t slots) {
    // The mask stands in for a remainder and is right only while `slots` is a power of two.
    return std::hash<std::string_view>{}(name) & (slots - 1);
}

template <typename NameOf>
std::optional<std::size_t> FindName(const std::vector<std::uint32_t>& slots, std::string_view name,
                                    const NameOf& nameOf) {
    // Probes from the name's slot onward, wrapping at the end. Names are not removed from a table,
    // so the first free slot proves the name absent. The table must have at least one free slot,
    // or a search for an absent name would not end.
    for (std::size_t i = NameSlot(name, slots.size());; i = (i + 1) & (slots.size() - 1)) {
        if (slots[i] == 0) return std::nullopt;
        if (nameOf(slots[i] - 1) == name) return slots[i] - 1;
    }
}

// Adds `place` under `name` unless a place of that name is there already (false then); `held`
// counts the places, and the table grows to keep half of it free.
template <typename NameOf>
bool AddName(std::vector<std::uint32_t>& slots, std::size_t& held, std::string_view name, std::size_t place,
             const NameOf& nameOf) {
    if (FindName(slots, name, nameOf)) return false;
    auto put = [&](std::uint32_t value) {
        std::size_t i = NameSlot(nameOf(value - 1), slots.size());
        while (slots[i] != 0) i = (i + 1) & (slots.size() - 1);
        slots[i] = value;
    };
    // Grows before the new place goes in: 16 slots take 8 places, and the ninth (2 * 9 > 16)
    // doubles them to 32. Every held place must be put again, because its slot depends on the
    // table's size.
    if (2 * (held + 1) > slots.size()) {
        std::vector<std::uint32_t> old = std::exchange(slots, std::vector<std::uint32_t>(2 * slots.size(), 0));
        for (const std::uint32_t value : old)
            if (value != 0) put(value);
    }
    // The new place is put by the name given: `nameOf` may not know it yet.
    std::size_t i = NameSlot(name, slots.size());
    while (slots[i] != 0) i = (i + 1) & (slots.size() - 1);
    slots[i] = static_cast<std::uint32_t>(place + 1);
    ++held;
    return true;
}

}  // namespace

BundleArchive::~BundleArchive() {
    // A negative descriptor marks an archive held in memory, or one whose file was not opened.
    if (file_ >= 0) ::close(file_);
}

std::unique_ptr<BundleArchive> BundleArchive::OpenFile(const std::string& path, std::string& error) {
    std::unique_ptr<BundleArchive> archive(new BundleArchive());
    archive->label_ = path;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "Cannot load the bundle " + path + ": " + ec.message();
        return nullptr;
    }
    if (size > BundleFormat::kMaxArchiveBytes) {
        error =
            "Cannot load the bundle " + path + ": " + std::to_string(size) + " bytes is more than a bundle may hold";
        return nullptr;
    }
    // The size measured here bounds every later read, so a file that grows afterwards is still
    // read as this many bytes.
    archive->archiveBytes_ = size;
    archive->file_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (archive->file_ < 0) {
        error = "Cannot load the bundle " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    return Open(std::move(archive), error);
}

std::unique_ptr<BundleArchive> BundleArchive::OpenMemory(std::string bytes, std::string label, std::string& error) {
    std::unique_ptr<BundleArchive> archive(new BundleArchive());
    archive->label_ = std::move(label);
    if (bytes.size() > BundleFormat::kMaxArchiveBytes) {
        error = "Cannot load the bundle " + archive->label_ + ": " + std::to_string(bytes.size()) +
                " bytes is more than a bundle may hold";
        return nullptr;
    }
    archive->memory_ = std::move(bytes);
    // Taken from memory_ after the move, since `bytes` no longer holds the archive.
    archive->archiveBytes_ = archive->memory_.size();
    return Open(std::move(archive), error);
}

bool BundleArchive::ReadAt(std::uint64_t offset, std::size_t bytes, char* out) {
    // Compares with the room left instead of adding, as offset + bytes could wrap around. With 100
    // archive bytes, 20 bytes at offset 90 are refused because only 10 remain.
    if (offset > archiveBytes_ || bytes > archiveBytes_ - offset) return false;
    if (file_ < 0) {
        std::memcpy(out, memory_.data() + offset, bytes);
        return true;
    }
    while (bytes > 0) {
        // pread may give fewer bytes than asked for, so the loop goes on from where it stopped.
        // Zero bytes mean the file ends before its measured size, which counts as a failure. The
        // explicit offset leaves the descriptor's own position out of it.
        const ssize_t n = ::pread(file_, out, bytes, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        offset += static_cast<std::uint64_t>(n);
        bytes -= static_cast<std::size_t>(n);
    }
    return true;
}

// The end record (and its 64-bit form), then every entry of the central directory.
bool BundleArchive::ReadDirectory(std::string& why) {
    // The end record may be followed by an archive comment of up to 0xFFFF bytes, so it is looked
    // for in the last 22 + 65535 bytes, or in the whole archive when that is smaller.
    const std::size_t tailBytes = static_cast<std::size_t>(std::min<std::uint64_t>(archiveBytes_, kEndBytes + 0xFFFF));
    std::string tail(tailBytes, '\0');
    if (tailBytes < kEndBytes || !ReadAt(archiveBytes_ - tailBytes, tailBytes, tail.data()))
        return why = kNotZip, false;
    // Starts one past the last place where the record fits, because the loop steps back before it
    // compares. A tail of 100 bytes starts at 79 and tests 78 first, then goes down to 0; the
    // signature nearest the end wins.
    std::size_t at = tailBytes - kEndBytes + 1;
    do {
        if (at-- == 0) return why = kNotZip, false;
    } while (U32(tail.data() + at) != kEndSignature);
    const char* end = tail.data() + at;
    const std::uint64_t endAt = archiveBytes_ - tailBytes + at;
    if (U16(end + 4) != 0 || U16(end + 6) != 0 || U16(end + 8) != U16(end + 10))
        return why = "Multi-disk zip archives not supported", false;
    std::uint64_t count = U16(end + 10), size = U32(end + 12), offset = U32(end + 16);
    // A field at its largest value says that the real one is in the 64-bit end record. The locator
    // directly before the end record gives that record's offset, and all three values are then
    // taken from it, even when only one was at its limit.
    if (count == 0xFFFF || size == 0xFFFFFFFF || offset == 0xFFFFFFFF) {
        char locator[kLocatorBytes], record[kEnd64Bytes];
        if (endAt < kLocatorBytes || !ReadAt(endAt - kLocatorBytes, kLocatorBytes, locator) ||
            U32(locator) != kEnd64LocatorSignature || !ReadAt(U64(locator + 8), kEnd64Bytes, record) ||
            U32(record) != kEnd64Signature)
            return why = kInconsistent, false;
        count = U64(record + 32);
        size = U64(record + 40);
        offset = U64(record + 48);
    }
    if (count > BundleFormat::kMaxEntries)
        return why = std::to_string(count) + " entries is more than a bundle may hold", false;
    // The directory must lie wholly before the end record and have room for the fixed part of each
    // entry: 3 entries need at least 138 bytes. This also keeps the allocation below within the
    // archive's own size.
    if (offset > endAt || size > endAt - offset || size < count * kEntryBytes) return why = kInconsistent, false;
    directory_.resize(static_cast<std::size_t>(size));
    if (!ReadAt(offset, directory_.size(), directory_.data())) return why = "Read error", false;
    entries_.resize(static_cast<std::size_t>(count));
    byName_ = NameSlots(entries_.size());
    std::size_t p = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const char* d = directory_.data() + p;
        // `p` never passes the directory's end, since it moves on only by a record length already
        // checked, so the subtractions here and below cannot wrap.
        if (directory_.size() - p < kEntryBytes || U32(d) != kEntrySignature) return why = kInconsistent, false;
        const std::size_t nameBytes = U16(d + 28), extraBytes = U16(d + 30), commentBytes = U16(d + 32);
        if (directory_.size() - p - kEntryBytes < nameBytes + extraBytes + commentBytes)
            return why = kInconsistent, false;
        Entry& e = entries_[i];
        e.flags = U16(d + 8);
        e.method = U16(d + 10);
        e.crc = U32(d + 16);
        e.compressedSize = U32(d + 20);
        e.size = U32(d + 24);
        e.localHeader = U32(d + 42);
        e.name = std::string_view(d + kEntryBytes, nameBytes);
        // Fields too large for their place are in the 64-bit extra field, in this order.
        std::uint64_t* wide[] = {&e.size, &e.compressedSize, &e.localHeader};
        if (e.size == 0xFFFFFFFF || e.compressedSize == 0xFFFFFFFF || e.localHeader == 0xFFFFFFFF) {
            const char* extra = d + kEntryBytes + nameBytes;
            // The extra field is a row of blocks, each a 2-byte id, a 2-byte length and that many
            // bytes; the search walks them until it meets id 1.
            std::size_t x = 0;
            while (x + 4 <= extraBytes && U16(extra + x) != 1) x += 4 + U16(extra + x + 2);
            if (x + 4 > extraBytes) return why = kInconsistent, false;
            std::size_t field = x + 4;
            const std::size_t fieldEnd = std::min<std::size_t>(field + U16(extra + x + 2), extraBytes);
            // Only fields at their limit have a value in the block. When just the local header's
            // offset is at 0xFFFFFFFF, the first 8 bytes are that offset, not the size.
            for (std::uint64_t* w : wide) {
                if (*w != 0xFFFFFFFF) continue;
                if (field + 8 > fieldEnd) return why = kInconsistent, false;
                *w = U64(extra + field);
                field += 8;
            }
        }
        p += kEntryBytes + nameBytes + extraBytes + commentBytes;
    }
    return true;
}

std::unique_ptr<BundleArchive> BundleArchive::Open(std::unique_ptr<BundleArchive> archive, std::string& error) {
    const std::string& label = archive->label_;
    std::string why;
    if (!archive->ReadDirectory(why)) {
        error = "Cannot load the bundle " + label + ": " + why;
        return nullptr;
    }
    // Every entry of the archive is checked, listed or not: a bundle with a hostile name or size
    // anywhere in it is refused whole.
    auto& entries = archive->entries_;
    auto& byName = archive->byName_;
    const auto entryName = [&entries](std::size_t i) { return entries[i].name; };
    std::size_t held = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (!BundleFormat::IsSafeName(e.name)) {
            error = "Cannot load the bundle " + label + ": entry \"" + std::string(e.name) +
                    "\" has a name outside the bundle";
            return nullptr;
        }
        // Judged from the stated numbers before anything is allocated or inflated for the entry.
        // The compressed size is compared with the whole archive here; ReadEntry checks it against
        // the entry's actual position.
        if (e.size > BundleFormat::kMaxEntryBytes || e.compressedSize > archive->archiveBytes_) {
            error = "Cannot load the bundle " + label + ": entry \"" + std::string(e.name) + "\" states " +
                    std::to_string(e.size) + " bytes, more than an entry may hold or the archive has";
            return nullptr;
        }
        // The first of equal names is the one looked up.
        AddName(byName, held, e.name, i, entryName);
    }
    const std::string headerName(BundleFormat::kHeaderEntry);
    const auto header = archive->Locate(headerName);
    if (!header) {
        error = "Cannot load the bundle " + label + ": entry \"" + headerName + "\" is missing";
        return nullptr;
    }
    // Must be set before CheckHeader runs, which uses it to keep the index entry from counting as
    // an asset's entry.
    archive->headerEntry_ = *header;
    const std::uint64_t headerSize = entries[static_cast<std::size_t>(*header)].size;
    // ReadEntry allocates the full stated size up front, so the limit has to be applied first.
    if (headerSize > BundleFormat::kMaxHeaderBytes) {
        error = "Cannot load the bundle " + label + ": entry \"" + headerName + "\" is too large";
        return nullptr;
    }
    if (!archive->ReadEntry(*header, headerSize, archive->index_, why)) {
        error = "Cannot load the bundle " + label + ": entry \"" + headerName + "\" " + why;
        return nullptr;
    }
    if (!archive->CheckHeader(why)) {
        error = "Cannot load the bundle " + label + ": " + why;
        return nullptr;
    }
    return archive;
}

namespace {
// The tab-separated fields of one line; more than `N` count as N + 1 (a malformed line).
template <std::size_t N>
std::size_t Fields(std::string_view line, std::array<std::string_view, N>& out) {
    std::size_t n = 0;
    for (std::size_t start = 0;;) {
        const auto tab = line.find('\t', start);
        // Tested before the write, so a line with too many tabs cannot run past `out`. Empty
        // fields are kept: "a", tab, tab, "b" counts as 3. Places beyond the returned count keep
        // what an earlier line left there, so callers check the count before they use a field.
        if (n == N) return N + 1;
        out[n++] = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (tab == std::string_view::npos) return n;
        start = tab + 1;
    }
}
}  // namespace

std::optional<std::uint64_t> BundleArchive::Locate(std::string_view entry) const {
    // FindName needs a table with slots; an empty one would make its mask wrap and its first probe
    // go out of range.
    if (byName_.empty()) return std::nullopt;
    return FindName(byName_, entry, [this](std::size_t i) { return entries_[i].name; });
}

bool BundleArchive::CheckHeader(std::string& error) {
    const std::string headerName(BundleFormat::kHeaderEntry);
    auto fail = [&](const std::string& why) {
        error = "entry \"" + headerName + "\": " + why;
        return false;
    };
    // The index is text with tab-separated fields. Its first line holds "bundle", the format
    // version, the bundle's name and the scene mark; each further line holds "asset", the kind,
    // the entry, the type, the parent's name (empty for a main asset) and the asset's own name.
    std::string_view rest = index_;
    // No more lines can be assets than the archive has entries (the table of main names is sized
    // for them; more asset lines than that fail below as entries shared or missing).
    const std::size_t lines =
        std::min(static_cast<std::size_t>(std::count(index_.begin(), index_.end(), '\n')), entries_.size());
    header_.assets.reserve(lines);
    // Main assets by name (for their sub-assets and doubles), and which archive entries are taken.
    std::vector<std::uint32_t> mains = NameSlots(lines + 1);
    std::size_t mainCount = 0;
    const auto assetName = [this](std::size_t i) { return header_.assets[i].name; };
    std::vector<char> taken(entries_.size(), 0);
    // Entries no asset could be found for: reported once the whole index has been read.
    std::unordered_set<std::string_view> missing;
    std::optional<std::size_t> firstMissing;
    const std::string version = std::to_string(BundleFormat::kVersion);
    std::array<std::string_view, 6> f;
    for (std::size_t lineNo = 1; !rest.empty(); ++lineNo) {
        // The last line may lack its newline; `rest` then becomes empty and ends the loop.
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t n = Fields(line, f);
        // Error texts are put together only when one is needed.
        auto at = [&] { return "line " + std::to_string(lineNo); };
        auto quoted = [&] { return at() + " (\"" + std::string(f[5]) + "\")"; };
        if (lineNo == 1) {
            if (n != 4 || f[0] != "bundle") return fail("is not a bundle index");
            if (f[1] != version) return fail("format " + std::string(f[1]) + " is not known");
            if (!BundleFormat::IsSafeName(f[2])) return fail("the bundle has no usable name");
            if (f[3] != "0" && f[3] != "1") return fail(at() + ": the scene mark is not 0 or 1");
            header_.name = f[2];
            header_.streamedScenes = f[3] == "1";
            continue;
        }
        if (line.empty()) continue;
        if (n != 6 || f[0] != "asset") return fail(at() + " is not an asset line");
        if (header_.assets.size() >= BundleFormat::kMaxEntries) return fail("it lists too many assets");
        const std::string_view name = f[5];
        const auto kind = KindNamed(f[1]);
        if (name.empty() || name.size() > 1024) return fail(at() + ": the asset has no usable name");
        // An entry the archive holds has a checked name already.
        const auto entry = Locate(f[2]);
        if (!entry && !BundleFormat::IsSafeName(f[2])) return fail(quoted() + " has no usable entry");
        if (!kind) return fail(quoted() + " has no known kind");
        if (*kind == BundleAssetKind::Data && f[3].empty()) return fail(quoted() + " is a data asset without a type");
        // Both sides are yes-or-no values that must agree: a scene in a plain bundle fails, and so
        // does any other kind in a streamed-scene bundle.
        if ((*kind == BundleAssetKind::Scene) != header_.streamedScenes)
            return fail(quoted() + ": a streamed-scene bundle holds scenes and only scenes");
        std::size_t parent = BundleAssetInfo::kNoParent;
        // Only main assets enter `mains`, so a sub-asset cannot be a parent and its own name is
        // not checked for doubles. A parent must stand on an earlier line, which makes parentAsset
        // smaller than the sub-asset's own place.
        if (!f[4].empty()) {
            const auto found = FindName(mains, f[4], assetName);
            if (!found)
                return fail(quoted() + " belongs to \"" + std::string(f[4]) + "\", which is not listed before it");
            parent = *found;
        } else if (!AddName(mains, mainCount, name, header_.assets.size(), assetName)) {
            return fail(quoted() + " is listed twice");
        }
        // Found entries are told apart by their place, missing ones by their names.
        if (entry ? taken[*entry]++ != 0 : !missing.insert(f[2]).second) return fail(quoted() + " shares its entry");
        // Appended only after every check of the line has passed, at the very place that AddName
        // recorded for a main asset.
        BundleAssetInfo& info = header_.assets.emplace_back();
        info.name = name;
        info.entry = f[2];
        info.kind = *kind;
        info.type = f[3];
        info.parent = f[4];
        info.parentAsset = parent;
        // An asset that names the index entry itself is treated like one whose entry is missing.
        if (entry && *entry != headerEntry_) {
            info.index = *entry;
            info.size = entries_[static_cast<std::size_t>(*entry)].size;
        } else if (!firstMissing) {
            firstMissing = header_.assets.size() - 1;
        }
    }
    // An empty index never enters the loop, so its missing first line shows up here as a missing
    // name.
    if (header_.name.empty()) return fail("is not a bundle index");
    // Reported last, so a malformed line further down takes precedence over a missing entry.
    if (firstMissing) {
        const BundleAssetInfo& asset = header_.assets[*firstMissing];
        error = "entry \"" + std::string(asset.entry) + "\" of asset \"" + std::string(asset.name) + "\" is missing";
        return false;
    }
    return true;
}

bool BundleArchive::ReadEntry(std::uint64_t index, std::uint64_t size, std::string& out, std::string& why) {
    // Reads of one archive run one at a time, whichever threads ask for them.
    std::lock_guard lock(mutex_);
    const Entry& e = entries_[static_cast<std::size_t>(index)];
    out.clear();
    // Bit 0 of the flags marks an encrypted entry; of the methods, only 0 (stored) and 8
    // (deflated) are handled.
    if (e.flags & 1) return why = "cannot be opened: Encryption method not supported", false;
    if (e.method != 0 && e.method != 8) return why = "cannot be opened: Compression method not supported", false;
    char local[kLocalBytes];
    if (!ReadAt(e.localHeader, kLocalBytes, local) || U32(local) != kLocalSignature)
        return why = "cannot be opened: " + std::string(kInconsistent), false;
    // The name and extra lengths come from the local header, as they may differ from those in the
    // directory. A header at 100 with an 8-byte name and 4 extra bytes puts the data at 100 + 30 +
    // 8 + 4 = 142.
    const std::uint64_t data = e.localHeader + kLocalBytes + U16(local + 26) + U16(local + 28);
    if (data > archiveBytes_ || e.compressedSize > archiveBytes_ - data)
        return why = "is damaged: the archive ends inside it", false;
    out.resize(static_cast<std::size_t>(size));
    bool ok = true;
    if (e.method == 0) {
        // Stored: the bytes as they are, as many as the entry states.
        const std::uint64_t have = std::min(e.compressedSize, size);
        // Reads no more than both sizes allow, then reports the mismatch: an entry stating 10
        // bytes with 7 stored reads 7 and fails as shorter.
        ok = ReadAt(data, static_cast<std::size_t>(have), out.data());
        if (!ok)
            why = "is damaged: Read error";
        else if (e.compressedSize < size)
            ok = false, why = "is shorter than it states";
        else if (e.compressedSize > size)
            ok = false, why = "is longer than it states";
    } else {
        // Deflated: inflated in pieces into the stated size; one byte more is refused.
        z_stream z{};
        // Negative window bits select raw deflate data, which is how zip stores it, without a zlib
        // header or trailer.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
            out.clear();
            return why = "cannot be opened: Malloc failure", false;
        }
        std::string piece;
        std::uint64_t read = 0;
        char extra = 0;
        int result = Z_OK;
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(size);
        while (result == Z_OK) {
            // Refills only once the last piece is used up, at most 64 KiB at a time: 150000
            // compressed bytes arrive as 65536, 65536 and 18928. A file is read into `piece`,
            // while memory is inflated from where it lies.
            if (z.avail_in == 0 && read < e.compressedSize) {
                const auto bytes = static_cast<std::size_t>(std::min<std::uint64_t>(e.compressedSize - read, 64 << 10));
                if (file_ >= 0) {
                    piece.resize(bytes);
                    if (!ReadAt(data + read, bytes, piece.data())) {
                        why = "is damaged: Read error";
                        ok = false;
                        break;
                    }
                    z.next_in = reinterpret_cast<Bytef*>(piece.data());
                } else {
                    z.next_in = reinterpret_cast<Bytef*>(memory_.data() + data + read);
                }
                z.avail_in = static_cast<uInt>(bytes);
                read += bytes;
            }
            // With the output full, one spare byte shows whether the stream goes on. A stream that
            // ends exactly here leaves the byte unused, and one that fills it is too long. An
            // entry of size 0 comes here on its first pass.
            if (z.avail_out == 0) {
                // The stated size is reached: the stream must end here.
                z.next_out = reinterpret_cast<Bytef*>(&extra);
                z.avail_out = 1;
                result = inflate(&z, Z_NO_FLUSH);
                if (z.avail_out == 0) {
                    why = "is longer than it states";
                    ok = false;
                    break;
                }
                // Takes the spare byte back, so the next pass probes again and the check after the
                // loop does not take it for missing output.
                z.avail_out = 0;
            } else {
                result = inflate(&z, Z_NO_FLUSH);
            }
            // Z_BUF_ERROR only says that no progress was possible. With all input used the stream
            // is cut off and the loop ends; with merely the output full, the result goes back to
            // Z_OK so that the next pass can probe for the end.
            if (result == Z_BUF_ERROR && z.avail_in == 0 && read >= e.compressedSize) break;
            if (result == Z_BUF_ERROR && z.avail_out == 0) result = Z_OK;
        }
        if (ok && result != Z_STREAM_END) {
            why = result == Z_DATA_ERROR || result == Z_NEED_DICT ? "is damaged: Compression error"
                  : z.avail_out > 0                               ? "is shorter than it states"
                                                                  : "is damaged: Compression error";
            ok = false;
        }
        // The stream ended properly but left part of the stated size unfilled.
        if (ok && z.avail_out > 0) {
            why = "is shorter than it states";
            ok = false;
        }
        // The failures inside the loop leave it by break rather than return, so zlib's state is
        // released here for them too.
        inflateEnd(&z);
    }
    // The checksum of the whole entry, as the archive states it.
    if (ok && static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(out.data()),
                                               static_cast<uInt>(out.size()))) != e.crc) {
        why = "is damaged: CRC error";
        ok = false;
    }
    // A failed read hands back an empty string, not the bytes gathered so far.
    if (!ok) out.clear();
    return ok;
}

std::optional<std::string> BundleArchive::Read(const BundleAssetInfo& asset, std::string& error) {
    std::string bytes, why;
    // The index and size must come from this archive's own checked index; the size is the one the
    // directory states for that entry.
    if (!ReadEntry(asset.index, asset.size, bytes, why)) {
        error = "Cannot read the asset \"" + std::string(asset.name) + "\" of the bundle " + label_ + ": entry \"" +
                std::string(asset.entry) + "\" " + why;
        return std::nullopt;
    }
    return bytes;
}

}  // namespace Host
