/*
 * Turns the bundle manifest into bytes and back, and edits it in memory. Encoding collects the
 * texts in a HashTable, then writes the version, that table and five sections (bundles, asset
 * names, sprites, atlases, addresses) that refer to texts by id. Decoding reads the same order
 * into a ReadTable and resolves the ids, so both sides must change together, along with the
 * minimum entry sizes given to CheckCount. Around this core lie a zip archive with one entry and
 * an atomic file write. Writing reports failure by throwing, while Deserialize returns null.
 */
#include "resources/Runtime/Bundle/BundleDatas.h"

#include <stdexcept>
#include <unordered_map>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/IO/BinaryData.h"
#include "host/base/Hash128.h"
#include "host/base/Log.h"
#include "host/storage/AtomicFile.h"
#include "resources/Runtime/Bundle/BundleUtility.h"

namespace Qor::ResourceManagement {

// ---- BundleData ----

Host::Hash128 BundleData::bundleHash128() const {
    return Host::Hash128::Parse(bundleHash);
}

// The hash is kept as text, the form in which it is also written to the manifest; bundleHash128
// parses it on each call.
void BundleData::SetBundleHash128(const Host::Hash128& hash) {
    bundleHash = hash.ToString();
}

// Splits at semicolons and keeps empty parts: "a;b" gives a and b, while "a;" gives a and an empty
// name. An empty input gives no names at all. Results are cached by the whole input for the life
// of the process, and the returned reference stays valid because an unordered_map does not move
// its elements when it grows. The cache has no lock, so calls must not overlap.
const std::vector<std::string>& BundleData::GetGroups(std::string_view groups) {
    static const std::vector<std::string> none;
    static std::unordered_map<std::string, std::vector<std::string>> cache;
    if (groups.empty()) return none;
    if (auto it = cache.find(std::string(groups)); it != cache.end()) return it->second;
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const auto semi = groups.find(';', start);
        names.emplace_back(groups.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start));
        if (semi == std::string_view::npos) break;
        start = semi + 1;
    }
    return cache.emplace(std::string(groups), std::move(names)).first->second;
}

// ---- HashTable ----

HashTable::HashTable(bool caseSensitive, bool complexHash) : HashTable(0, caseSensitive, complexHash) {}

HashTable::HashTable(int capacity, bool caseSensitive, bool complexHash)
    : m_CaseSensitive(caseSensitive), m_ComplexHash(complexHash) {
    // Checked before the casts, which would turn a negative capacity into a huge size.
    if (capacity < 0) throw std::invalid_argument("capacity must not be negative");
    entries_.reserve(static_cast<std::size_t>(capacity) + 1);
    // One slot for each id from 0 to capacity, with -1 for a free one; the extra slot makes room
    // for the empty text.
    dense_.assign(static_cast<std::size_t>(capacity) + 1, -1);
    // The empty text goes in first, so records with empty fields find an id like any other.
    Add(std::string());
}

// Either hashes the text or hands out running ids. In the running form the reverse table remembers
// what was given: "a", "b", "a" get n, n + 1 and n again. Case sensitivity matters only to the
// hash; running ids always tell "A" from "a".
std::int32_t HashTable::CalculateHash(const std::string& text) {
    if (m_ComplexHash) return BundleUtility::CalculateHash(text, m_CaseSensitive);
    if (!m_ReverseTable) m_ReverseTable.emplace();
    auto [it, added] = m_ReverseTable->try_emplace(text, m_NextHash);
    if (added) ++m_NextHash;
    return it->second;
}

void HashTable::Add(const std::string& text) {
    Add(CalculateHash(text), text);
}

// The index in entries_, or -1 when the id is unknown. Negative ids and those past the dense range
// live in byId_, by the same test that Add uses to place them.
std::int64_t HashTable::PositionOf(std::int32_t id) const {
    if (id >= 0 && static_cast<std::size_t>(id) < dense_.size()) return dense_[static_cast<std::size_t>(id)];
    const auto it = byId_.find(id);
    return it == byId_.end() ? std::int64_t{-1} : std::int64_t{it->second};
}

// Adding the same pair twice changes nothing. A second text under a used id throws, because the id
// could no longer be turned back into one text; with hashed ids this is how a collision shows.
void HashTable::Add(std::int32_t id, std::string text) {
    if (const std::int64_t at = PositionOf(id); at >= 0) {
        const std::string& stored = entries_[static_cast<std::size_t>(at)].second;
        if (stored == text) return;
        throw std::runtime_error("HashTable add failed: " + text + ", hash conflict with '" + stored + "'");
    }
    // Taken before the entry is appended, so it is the index the entry will get.
    const auto position = static_cast<std::int32_t>(entries_.size());
    if (id >= 0 && static_cast<std::size_t>(id) < dense_.size())
        dense_[static_cast<std::size_t>(id)] = position;
    else
        byId_.emplace(id, static_cast<std::uint32_t>(position));
    entries_.emplace_back(id, std::move(text));
}

// `text` may be null to ask only whether the id exists; it is left untouched when the id is
// missing.
bool HashTable::Get(std::int32_t id, std::string* text) const {
    const std::int64_t at = PositionOf(id);
    if (at < 0) return false;
    if (text) *text = entries_[static_cast<std::size_t>(at)].second;
    return true;
}

// Made on the first lookup by text, unless running ids have already filled it. When two ids hold
// the same text, the earlier entry wins, since emplace does not replace.
void HashTable::BuildReverse() {
    if (m_ReverseTable) return;
    m_ReverseTable.emplace();
    for (const auto& [id, text] : entries_) m_ReverseTable->emplace(text, id);
}

// Not const, because the first call may build the reverse table.
bool HashTable::Get(const std::string& text, std::int32_t* id) {
    BuildReverse();
    const auto it = m_ReverseTable->find(text);
    if (it == m_ReverseTable->end()) return false;
    if (id) *id = it->second;
    return true;
}

// Throws for an unknown id, where Get answers false. The reference points into entries_, so a
// later Add may invalidate it.
const std::string& HashTable::operator[](std::int32_t id) const {
    const std::int64_t at = PositionOf(id);
    if (at < 0) throw std::out_of_range("Hash not found: '" + std::to_string(id) + "'");
    return entries_[static_cast<std::size_t>(at)].second;
}

std::int32_t HashTable::operator[](const std::string& text) {
    std::int32_t id = 0;
    if (!Get(text, &id)) throw std::out_of_range("Hash value not found: '" + text + "'");
    return id;
}

// ---- BundleDatas: encoding ----

namespace {

// Must add every text that EncodeContent looks up, since a lookup of an absent text throws.
// Running ids are used, so two different texts cannot collide, and the ids follow the order in
// which the maps are walked. Bundle entries must not be null, but an address group may be.
HashTable BuildTable(const BundleDatas& d) {
    HashTable table(true, false);
    for (const auto& [name, data] : d.Datas) {
        table.Add(name);
        table.Add(data->groups);
        for (const auto& dep : data->bundleDependencies) table.Add(dep);
    }
    for (const auto& [path, record] : d.Names) {
        table.Add(path);
        table.Add(record.bundleName);
    }
    for (const auto& [path, sprite] : d.Sprites) {
        table.Add(path);
        table.Add(sprite.atlasPath);
        table.Add(sprite.spriteName);
    }
    for (const auto& [name, path] : d.Atlases) {
        table.Add(name);
        table.Add(path);
    }
    for (const auto& [group, names] : d.Address) {
        table.Add(group);
        if (!names) continue;
        for (const auto& [address, path] : *names) {
            table.Add(address);
            table.Add(path);
        }
    }
    return table;
}

// Counts are stored as signed 32-bit numbers, so 2147483647 is the largest that fits.
std::int32_t Count(std::size_t n) {
    if (n > 0x7FFFFFFF) throw std::length_error("too many manifest entries");
    return static_cast<std::int32_t>(n);
}

}  // namespace

std::vector<std::uint8_t> BundleDatas::EncodeContent(const BundleDatas& d) {
    HashTable table = BuildTable(d);
    // Captures the table by reference, as a lookup by text is not a const operation.
    auto id = [&table](const std::string& text) { return table[text]; };
    BinaryWriter w;
    w.Write(d.Version);
    w.Write(table.Count());
    for (const auto& [tid, text] : table.Entries()) {
        w.Write(tid);
        w.Write(std::string_view(text));
    }
    w.Write(Count(d.Datas.size()));
    for (const auto& [name, data] : d.Datas) {
        // The map's key serves as the bundle's name; decoding fills bundleName from it.
        w.Write(id(name));
        // Written in place rather than as an id, which is why BuildTable does not collect it.
        w.Write(std::string_view(data->bundleHash));
        w.Write(data->bundleInPack);
        w.Write(data->isStreamedAssets);
        w.Write(id(data->groups));
        w.Write(Count(data->bundleDependencies.size()));
        for (const auto& dep : data->bundleDependencies) w.Write(id(dep));
        w.Write(data->bundleSize);
        w.Write(data->bundleCrc);
    }
    w.Write(Count(d.Names.size()));
    for (const auto& [path, record] : d.Names) {
        w.Write(id(path));
        w.Write(id(record.bundleName));
    }
    w.Write(Count(d.Sprites.size()));
    for (const auto& [path, sprite] : d.Sprites) {
        w.Write(id(path));
        w.Write(id(sprite.atlasPath));
        w.Write(id(sprite.spriteName));
    }
    w.Write(Count(d.Atlases.size()));
    for (const auto& [name, path] : d.Atlases) {
        w.Write(id(name));
        w.Write(id(path));
    }
    w.Write(Count(d.Address.size()));
    for (const auto& [group, names] : d.Address) {
        w.Write(id(group));
        // A null group is written with a count of 0 and therefore comes back as an empty group.
        w.Write(Count(names ? names->size() : 0));
        if (!names) continue;
        for (const auto& [address, path] : *names) {
            w.Write(id(address));
            w.Write(id(path));
        }
    }
    return w.Release();
}

std::vector<std::uint8_t> BundleDatas::Encode(const BundleDatas& datas) {
    return ZipSingleEntry("BundleDatas", EncodeContent(datas));
}

void BundleDatas::Serialize(const std::string& path, const BundleDatas& datas) {
    // Encoding finishes before the file is touched, so an exception here leaves an existing file
    // as it was.
    const auto bytes = Encode(datas);
    std::string error;
    if (!Host::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                   &error))
        throw std::runtime_error("Cannot write " + path + ": " + error);
}

// ---- BundleDatas: decoding ----

namespace {

// The string table as the reader needs it: the table's rules (id 0 is the empty text, an id holds
// one text) with ids found by position, and a text used once as a path handed over rather than
// copied; a later use of it reads it where it went.
class ReadTable {
public:
    // Ids from 0 to capacity are found by plain indexing, so a table with running ids needs no
    // hash lookups. The empty text is present from the start; reading it again under id 0 is
    // accepted, and another text there throws.
    explicit ReadTable(std::size_t capacity) : dense_(capacity + 1, -1) {
        texts_.reserve(capacity + 1);
        Add(0, std::string());
    }

    // All additions have to come before the first Take: the duplicate check compares with texts_,
    // which Take may have emptied.
    void Add(std::int32_t id, std::string text) {
        if (const std::int64_t at = PositionOf(id); at >= 0) {
            const std::string& stored = texts_[static_cast<std::size_t>(at)];
            if (stored == text) return;
            throw std::runtime_error("HashTable add failed: " + text + ", hash conflict with '" + stored + "'");
        }
        const auto position = static_cast<std::int32_t>(texts_.size());
        if (id >= 0 && static_cast<std::size_t>(id) < dense_.size())
            dense_[static_cast<std::size_t>(id)] = position;
        else
            sparse_.emplace(id, static_cast<std::uint32_t>(position));
        texts_.push_back(std::move(text));
        // Grows in step with texts_, so one position serves both.
        where_.push_back(nullptr);
    }
    const std::string& operator[](std::int32_t id) const {
        const std::size_t at = Position(id);
        return where_[at] ? *where_[at] : texts_[at];
    }
    // The text itself when nothing took it yet; a copy otherwise. Say where it went with Moved.
    std::string Take(std::int32_t id) {
        const std::size_t at = Position(id);
        // A moved-out text leaves its slot emptied, so Moved has to follow or later lookups would
        // read that slot.
        return where_[at] ? *where_[at] : std::move(texts_[at]);
    }
    void Moved(std::int32_t id, const std::string& to) {
        const std::size_t at = Position(id);
        // The first place recorded is kept. The string must stay where it is for as long as the
        // table is used, since only its address is stored.
        if (!where_[at]) where_[at] = &to;
    }

private:
    std::int64_t PositionOf(std::int32_t id) const {
        if (id >= 0 && static_cast<std::size_t>(id) < dense_.size()) return dense_[static_cast<std::size_t>(id)];
        const auto it = sparse_.find(id);
        return it == sparse_.end() ? std::int64_t{-1} : std::int64_t{it->second};
    }
    // Turns an unknown id into an exception, which makes Deserialize reject the whole manifest.
    std::size_t Position(std::int32_t id) const {
        const std::int64_t at = PositionOf(id);
        if (at < 0) throw std::out_of_range("Hash not found: '" + std::to_string(id) + "'");
        return static_cast<std::size_t>(at);
    }

    std::vector<std::string> texts_;
    // Null while the text is still in texts_; otherwise the address of the string it was moved
    // into.
    std::vector<const std::string*> where_;
    std::vector<std::int32_t> dense_;
    std::unordered_map<std::int32_t, std::uint32_t> sparse_;
};

}  // namespace

// Throws on content that breaks the table's rules; the partly filled manifest is then dropped with
// its unique_ptr.
std::unique_ptr<BundleDatas> BundleDatas::DecodeContent(std::span<const std::uint8_t> content) {
    BinaryReader r(content);
    auto d = std::make_unique<BundleDatas>();
    d->Version = r.ReadInt32();

    // Each entry: an id and at least a length byte.
    const std::size_t textCount = r.CheckCount(r.ReadInt32(), 5);
    ReadTable table(textCount);
    for (std::size_t i = 0; i < textCount; ++i) {
        const std::int32_t id = r.ReadInt32();
        table.Add(id, r.ReadString());
    }

    // A bundle: name id, hash (one byte at least), two flags, groups id, dependency count, size, CRC.
    const std::size_t bundleCount = r.CheckCount(r.ReadInt32(), 27);
    // The smallest bundle takes 4 + 1 + 1 + 1 + 4 + 4 + 8 + 4 = 27 bytes. A field added to
    // EncodeContent has to be added to this sum as well.
    d->Datas.Reserve(bundleCount);
    for (std::size_t i = 0; i < bundleCount; ++i) {
        auto data = std::make_shared<BundleData>();
        data->bundleName = table[r.ReadInt32()];
        data->bundleHash = r.ReadString();
        data->bundleInPack = r.ReadBoolean();
        data->isStreamedAssets = r.ReadBoolean();
        data->groups = table[r.ReadInt32()];
        const std::size_t deps = r.CheckCount(r.ReadInt32(), 4);
        data->bundleDependencies.reserve(deps);
        for (std::size_t k = 0; k < deps; ++k) data->bundleDependencies.push_back(table[r.ReadInt32()]);
        data->bundleSize = r.ReadInt64();
        data->bundleCrc = r.ReadUInt32();
        // Copied out first, because data itself is moved away in the call that uses the name.
        std::string name = data->bundleName;
        d->Datas.Add(std::move(name), std::move(data));
    }

    // Asset paths are the bulk of a manifest and are used once: each goes into its entry as it is.
    const std::size_t nameCount = r.CheckCount(r.ReadInt32(), 8);
    d->Names.Reserve(nameCount);
    for (std::size_t i = 0; i < nameCount; ++i) {
        // Each id is read in its own statement, since C++ does not fix the order in which the
        // arguments of one call are evaluated.
        const std::int32_t pathId = r.ReadInt32();
        const std::int32_t bundleId = r.ReadInt32();
        d->Names.Add(table.Take(pathId), BundleName{table[bundleId]});
        // Sprites and addresses may use the same path again, so the table has to know where the
        // text now lives. Names must not move its strings until the remaining sections are read.
        table.Moved(pathId, d->Names.LastName());
    }

    // Three ids of 4 bytes each make 12.
    const std::size_t spriteCount = r.CheckCount(r.ReadInt32(), 12);
    d->Sprites.Reserve(spriteCount);
    for (std::size_t i = 0; i < spriteCount; ++i) {
        const std::string& path = table[r.ReadInt32()];
        const std::string& atlas = table[r.ReadInt32()];
        // Texts are copied here rather than taken, so several sprites can share one atlas path.
        d->Sprites.Add(path, SpriteInfo{atlas, table[r.ReadInt32()]});
    }

    const std::size_t atlasCount = r.CheckCount(r.ReadInt32(), 8);
    d->Atlases.Reserve(atlasCount);
    for (std::size_t i = 0; i < atlasCount; ++i) {
        const std::string& name = table[r.ReadInt32()];
        d->Atlases.Add(name, table[r.ReadInt32()]);
    }

    // Negative counts of the address section read as none.
    d->Address.Clear();
    // A group needs at least its id and its pair count, 8 bytes; each pair below is two ids, again
    // 8.
    const std::size_t groupCount = r.CheckCount(r.ReadInt32(), 8, true);
    for (std::size_t i = 0; i < groupCount; ++i) {
        const std::string& group = table[r.ReadInt32()];
        auto names = std::make_shared<AddressableNames>();
        const std::size_t pairs = r.CheckCount(r.ReadInt32(), 8, true);
        names->Reserve(pairs);
        for (std::size_t k = 0; k < pairs; ++k) {
            const std::string& address = table[r.ReadInt32()];
            names->Add(address, table[r.ReadInt32()]);
        }
        d->Address.Add(group, std::move(names));
    }
    return d;
}

// Gives a whole manifest or none: a broken archive, cut-off content, an unknown id and an id
// conflict all end as null.
std::unique_ptr<BundleDatas> BundleDatas::Deserialize(std::span<const std::uint8_t> archive, std::size_t maxEntryBytes) {
    try {
        return DecodeContent(ReadFirstZipEntry(archive, maxEntryBytes));
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::unique_ptr<BundleDatas> BundleDatas::Deserialize(const std::string& path, std::size_t maxEntryBytes) {
    std::string error;
    // The archive itself is bounded by the entry cap plus its directory.
    const auto bytes = Host::ReadWholeFile(path, maxEntryBytes + (1u << 20), &error);
    if (!bytes) {
        // Only a file that cannot be read is logged here; an archive that does not decode gives
        // null without a message.
        D::Error("Deserialize bundleDatas failed: " + error + "\n" + Host::CaptureStackTrace());
        return nullptr;
    }
    return Deserialize(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
                       maxEntryBytes);
}

// ---- BundleDatas: editing ----

void BundleDatas::Merge(const BundleDatas* other) {
    if (!other || other == this) return;
    // The BundleData objects become shared by both manifests, so a later CollectAllBundleAssets on
    // one also changes the asset lists seen through the other. Version keeps this manifest's
    // value.
    for (const auto& [name, data] : other->Datas) Datas.Set(name, data);
    for (const auto& [name, path] : other->Atlases) Atlases.Set(name, path);
    for (const auto& [path, sprite] : other->Sprites) Sprites.Set(path, sprite);
    for (const auto& [path, record] : other->Names) Names.Set(path, record);
    for (const auto& [group, names] : other->Address) {
        // Skipped before Group() is called, so a null group does not create an empty one here.
        if (!names) continue;
        auto& target = Address.Group(group);
        // Pairs are copied one by one, so groups are not shared: a→1, b→2 merged with b→3, c→4
        // gives a→1, b→3, c→4.
        for (const auto& [address, path] : *names) target.Set(address, path);
    }
}

// Makes the group when it is missing and replaces the path of an address already in it.
void BundleDatas::AddAddress(std::string_view group, std::string_view address, std::string path) {
    Address.Add(group, address, std::move(path));
}

// False when the group or the address is missing. A group that loses its last address stays in the
// map.
bool BundleDatas::RemoveAddress(std::string_view group, std::string_view address) {
    auto* names = Address.Find(group);
    if (!names || !*names) return false;
    return (*names)->Remove(address);
}

void BundleDatas::CollectAllBundleAssets() {
    // Holds views of the names in Datas and pointers into its entries, so Datas must not gain or
    // lose entries while this runs.
    std::unordered_map<std::string_view, std::vector<std::string>*> byBundle;
    for (auto& [name, data] : Datas) {
        // Starts each list afresh, so a repeated call adds no duplicates, and a bundle without
        // assets ends with an empty list instead of none.
        data->bundleAssets.emplace();
        byBundle.emplace(name, &*data->bundleAssets);
    }
    // Paths whose bundle is not in Datas are passed over; the names are compared as exact text.
    for (const auto& [path, record] : Names)
        if (auto it = byBundle.find(record.bundleName); it != byBundle.end()) it->second->push_back(path);
}

}  // namespace Qor::ResourceManagement
