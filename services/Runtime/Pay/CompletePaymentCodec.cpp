/*
 * Converts payment records to and from the .NET binary serialization form of a list of
 * string-to-string dictionaries. Encode works out the object ids beforehand and writes the graph
 * in one forward pass through Writer. Decode works in two stages: Reader parses the bytes into a
 * table of objects by id, accepting only the record kinds and type names such a graph holds, then
 * Shape walks from the root and turns that table into records. References may point forward, which
 * is why they are resolved only in the second stage. Broken input is thrown as Bad and leaves
 * Decode as a status.
 */
#include "services/Runtime/Pay/CompletePaymentCodec.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace Vyn::CompletePaymentCodec {

namespace {

// Record kinds of the format.
enum Record : std::uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembersAndTypes = 4,
    kObjectString = 6,
    kBinaryArray = 7,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    // A run of nulls with its length in one byte, so up to 255; the next kind has a four-byte
    // length. Encode writes no null records, but a list saved by a runtime can have spare slots at
    // its end.
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
};
// Member kinds.
enum BinaryType : std::uint8_t { kPrimitive = 0, kString = 1, kSystemClass = 3 };
// The one primitive type the reader accepts. ClassValues reads each primitive member as four
// bytes, so letting another type through would shift everything after it.
constexpr std::uint8_t kInt32 = 8;

constexpr const char* kAssembly = ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// These strings are initialised from top to bottom, each out of the ones above, so their order
// must stay.
const std::string kStr = std::string("[System.String") + kAssembly + "]";
const std::string kDictName = "System.Collections.Generic.Dictionary`2[" + kStr + "," + kStr + "]";
// A type argument that names its assembly stands in brackets of its own, hence the double pair:
// the outer for the argument list, the inner for the dictionary and its assembly.
const std::string kListName = "System.Collections.Generic.List`1[[" + kDictName + kAssembly + "]]";
const std::string kPairName = "System.Collections.Generic.KeyValuePair`2[" + kStr + "," + kStr + "]";
const std::string kComparerName = "System.Collections.Generic.GenericEqualityComparer`1[" + kStr + "]";

// A type name without its assembly qualifiers (", mscorlib, Version=..." inside the brackets of a
// type argument), so that any runtime's version of these types compares equal.
std::string Plain(std::string_view name) {
    std::string out;
    int depth = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '[') ++depth;
        if (c == ']') --depth;
        // Depth tells the two uses of a comma apart. At an even depth it is inside one argument's
        // brackets and starts the assembly part, which is skipped up to the closing bracket; at an
        // odd depth it separates arguments and is kept. So P[[A, x, y],[B, x, y]] becomes
        // P[[A],[B]].
        if (c == ',' && depth >= 2 && depth % 2 == 0) {
            while (i + 1 < name.size() && name[i + 1] != ']') ++i;
            continue;
        }
        out += c;
    }
    return out;
}

const std::string& PlainName(int which) {
    // The order must match the Known enum below, whose values index this array. It is built once,
    // at first use.
    static const std::string names[] = {Plain(kListName), Plain(kDictName), Plain(kPairName), Plain(kComparerName)};
    return names[which];
}
enum Known { kList = 0, kDict = 1, kPair = 2, kComparer = 3 };

// ---- writing ----

struct Writer {
    std::string out;
    // Encode moves this past the ids it has set aside, so that strings do not collide with them.
    std::int32_t nextId = 1;
    std::unordered_map<std::string, std::int32_t> strings;

    void Byte(std::uint8_t b) { out += static_cast<char>(b); }
    void Int(std::int32_t v) {
        // Low byte first, whatever the host's own byte order: 258 gives 02 01 00 00. Going through
        // unsigned makes -1 come out as four ff bytes.
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xff);
    }
    void Text(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        // The length goes seven bits to a byte, lowest first, with the high bit set while more
        // follow: 300 is written as ac 02. The loop runs at least once, so an empty text still
        // gets its zero length byte.
        do {
            std::uint8_t b = n & 0x7f;
            n >>= 7;
            if (n) b |= 0x80;
            Byte(b);
        } while (n);
        out.append(s);
    }
    void StringValue(const std::string& s) {
        // Equal texts are written once and referred to afterwards, whether they are keys or
        // values. Keys such as order_id, which recur in each record, therefore cost five bytes
        // after the first time.
        if (auto it = strings.find(s); it != strings.end()) {
            Byte(kMemberReference);
            Int(it->second);
            return;
        }
        const std::int32_t id = nextId++;
        strings.emplace(s, id);
        Byte(kObjectString);
        Int(id);
        Text(s);
    }
};

}  // namespace

std::string Encode(const std::vector<PaymentRecord>& list) {
    Writer w;
    const auto count = static_cast<std::int32_t>(list.size());
    // References are written before the objects they point to, so the ids are fixed from the count
    // first. With two records the list is 1, the item array 2, the dictionaries 3 and 4, the
    // comparer 5, the pair arrays 6 and 7, and strings start at 8.
    const std::int32_t listId = 1, itemsId = 2, firstDict = 3;
    const std::int32_t comparerId = firstDict + count;
    const std::int32_t firstPairs = comparerId + 1;
    w.nextId = firstPairs + count;

    // The header is the root's id, a header id and the version pair 1 and 0. Graph returns the
    // first, skips the second and insists on the last two.
    w.Byte(kHeader);
    w.Int(listId);
    w.Int(-1);
    w.Int(1);
    w.Int(0);

    w.Byte(kSystemClassWithMembersAndTypes);
    w.Int(listId);
    w.Text(kListName);
    w.Int(3);
    for (const char* m : {"_items", "_size", "_version"}) w.Text(m);
    // The layout is strict: first a kind for each member, then the extra type detail of each
    // member that has one, then the values, all in the order of the names. A member added to the
    // names needs an entry in all three places.
    w.Byte(kSystemClass);
    w.Byte(kPrimitive);
    w.Byte(kPrimitive);
    w.Text(kDictName + "[]");
    w.Byte(kInt32);
    w.Byte(kInt32);
    w.Byte(kMemberReference);
    w.Int(itemsId);
    w.Int(count);
    w.Int(count);

    w.Byte(kBinaryArray);
    w.Int(itemsId);
    w.Byte(0);  // single-dimensional
    w.Int(1);
    w.Int(count);
    w.Byte(kSystemClass);
    w.Text(kDictName);
    for (std::int32_t i = 0; i < count; ++i) {
        w.Byte(kMemberReference);
        w.Int(firstDict + i);
    }

    for (std::int32_t i = 0; i < count; ++i) {
        // Only the first dictionary spells out its names and types; the later ones point back to
        // it by id, so it has to come first in the stream.
        if (i == 0) {
            w.Byte(kSystemClassWithMembersAndTypes);
            w.Int(firstDict);
            w.Text(kDictName);
            w.Int(4);
            for (const char* m : {"Version", "Comparer", "HashSize", "KeyValuePairs"}) w.Text(m);
            for (std::uint8_t t : {kPrimitive, kSystemClass, kPrimitive, kSystemClass}) w.Byte(t);
            w.Byte(kInt32);
            w.Text(kComparerName);
            w.Byte(kInt32);
            w.Text(kPairName + "[]");
        } else {
            w.Byte(kClassWithId);
            w.Int(firstDict + i);
            w.Int(firstDict);
        }
        const auto pairs = static_cast<std::int32_t>(list[i].size());
        w.Int(pairs);
        w.Byte(kMemberReference);
        w.Int(comparerId);
        // HashSize does not go below 3: an empty record gets 3, one of five pairs gets 5. Shape
        // reads neither this nor Version.
        w.Int(pairs < 3 ? 3 : pairs);
        w.Byte(kMemberReference);
        w.Int(firstPairs + i);
    }

    // One comparer without members serves all dictionaries. It is written even for an empty list,
    // where nothing refers to it.
    w.Byte(kSystemClassWithMembersAndTypes);
    w.Int(comparerId);
    w.Text(kComparerName);
    w.Int(0);

    // The pairs are values: written in place with ids of their own below zero.
    std::int32_t pairId = 0, pairMeta = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        w.Byte(kBinaryArray);
        w.Int(firstPairs + i);
        w.Byte(0);
        w.Int(1);
        w.Int(static_cast<std::int32_t>(list[i].size()));
        w.Byte(kSystemClass);
        w.Text(kPairName);
        for (const auto& [key, value] : list[i]) {
            --pairId;
            if (pairMeta == 0) {
                pairMeta = pairId;
                w.Byte(kSystemClassWithMembersAndTypes);
                w.Int(pairId);
                w.Text(kPairName);
                w.Int(2);
                w.Text("key");
                w.Text("value");
                w.Byte(kString);
                w.Byte(kString);
            } else {
                w.Byte(kClassWithId);
                w.Int(pairId);
                w.Int(pairMeta);
            }
            w.StringValue(key);
            w.StringValue(value);
        }
    }
    w.Byte(kMessageEnd);
    // A member of a local object is not moved on return by itself; without the move the whole text
    // would be copied.
    return std::move(w.out);
}

namespace {

// ---- reading ----

struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// For Int the number is the value itself, for Ref it is an object id that nobody has looked up
// yet; Shape::Get does that.
struct Value {
    enum Kind { Null, Int, Ref } kind = Null;
    std::int32_t number = 0;
};

struct ClassInfo {
    int known = -1;
    std::vector<std::string> members;
    std::vector<std::uint8_t> types;
    std::vector<std::uint8_t> primitives;  // per member, for primitives
};

struct Object {
    enum Kind { Class, Array, String } kind = Class;
    int known = -1;                      // the class, or the array's element type
    // Points into the Reader's metadata_, whose entries are held by unique_ptr and so stay put
    // when the map grows. The objects are usable only as long as their Reader lives.
    const ClassInfo* info = nullptr;     // Class
    std::vector<Value> values;           // Class members, or the array's non-null elements
    std::string text;                    // String
};

// A limit on the texts copied out, not on the file: one string can be referred to many times, so a
// small file could otherwise unfold into a huge list. 32u << 20 is 33554432 bytes.
constexpr std::size_t kMaxTextBytes = 32u << 20;
// Just enough for what is written in place: a pair array at depth 0, its pair at 1, the pair's
// strings at 2. It also bounds the recursion between TopRecord, ValueRecord and ClassValues.
constexpr int kMaxInlineDepth = 2;

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::int32_t Graph() {
        if (Byte() != kHeader) throw Bad("the file does not start with a header");
        const std::int32_t root = Int();
        Int();
        if (Int() != 1 || Int() != 0) throw Bad("unknown format version");
        for (;;) {
            const std::uint8_t kind = Byte();
            // Reading stops at the end record, and bytes after it are ignored. Whether the root id
            // names an object is left to Decode.
            if (kind == kMessageEnd) return root;
            TopRecord(kind, 0);
        }
    }

    std::unordered_map<std::int32_t, Object> objects;

private:
    std::size_t Left() const { return bytes_.size() - at_; }
    std::uint8_t Byte() {
        if (at_ >= bytes_.size()) throw Bad("the file ends inside the graph");
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::int32_t Int() {
        if (Left() < 4) throw Bad("the file ends inside the graph");
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[at_ + i])) << (8 * i);
        at_ += 4;
        return static_cast<std::int32_t>(u);
    }
    std::int32_t Count() {
        const std::int32_t n = Int();
        if (n < 0) throw Bad("a negative count");
        return n;
    }
    std::string Text() {
        std::uint32_t n = 0;
        for (int shift = 0;; shift += 7) {
            // Allows five length bytes, at shifts 0 to 28, which is enough for 32 bits; a sixth is
            // refused before it is read.
            if (shift > 28) throw Bad("a text length is too long");
            const std::uint8_t b = Byte();
            n |= static_cast<std::uint32_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        // Needed because substr would quietly cut a length that is too large, and the bad file
        // would pass as a shorter text.
        if (n > Left()) throw Bad("a text runs past the end of the file");
        std::string s(bytes_.substr(at_, n));
        at_ += n;
        return s;
    }
    // The type of these graphs that `name` is (its array when `array`), else an error.
    static int KnownType(const std::string& name, bool array) {
        const std::string plain = Plain(name);
        for (int k = kList; k <= kComparer; ++k)
            if (plain == PlainName(k) + (array ? "[]" : "")) return k;
        throw Bad("a type that these files do not hold");
    }
    static void KnownMemberType(const std::string& name) {
        // Only checks that the declared type is a known one; the index is dropped. Whether the
        // object found there really has the right type is decided by Shape::Get.
        if (name.ends_with("[]")) KnownType(name, true);
        else KnownType(name, false);
    }
    void NewObject(std::int32_t id, Object object) {
        // Negative ids are fine, as the pairs have them. emplace does not overwrite, so a repeated
        // id is caught here instead of replacing the earlier object.
        if (id == 0 || !objects.emplace(id, std::move(object)).second) throw Bad("an object id is used twice");
    }

    // A record that stands for a value: in a member, an array slot or at the top.
    Value ValueRecord(std::uint8_t kind, int depth) {
        switch (kind) {
            case kMemberReference: {
                const std::int32_t id = Int();
                return {Value::Ref, id};
            }
            case kObjectNull: return {};
            // An object written in place goes into the same table and is handed back as a
            // reference to its id, so Shape need not know which way it was written.
            default: return {Value::Ref, TopRecord(kind, depth)};
        }
    }

    std::int32_t TopRecord(std::uint8_t kind, int depth) {
        if (depth > kMaxInlineDepth) throw Bad("objects nest too deep");
        switch (kind) {
            case kSystemClassWithMembersAndTypes: {
                const std::int32_t id = Int();
                auto info = std::make_unique<ClassInfo>();
                info->known = KnownType(Text(), false);
                const std::int32_t members = Count();
                // Each member takes at least one byte, so a larger count cannot be true. Checking
                // first keeps a forged count from driving the loops below.
                if (static_cast<std::size_t>(members) > Left()) throw Bad("a member count exceeds the bytes left");
                for (std::int32_t i = 0; i < members; ++i) info->members.push_back(Text());
                for (std::int32_t i = 0; i < members; ++i) info->types.push_back(Byte());
                info->primitives.assign(members, 0);
                for (std::int32_t i = 0; i < members; ++i) {
                    switch (info->types[i]) {
                        case kPrimitive:
                            info->primitives[i] = Byte();
                            if (info->primitives[i] != kInt32) throw Bad("a member of a kind these files do not hold");
                            break;
                        case kString: break;
                        case kSystemClass: KnownMemberType(Text()); break;
                        default: throw Bad("a member of a kind these files do not hold");
                    }
                }
                // Taken before the unique_ptr is moved into the map. The metadata goes in before
                // the values are read, so records nested in those values can already refer to it.
                const ClassInfo* kept = info.get();
                if (!metadata_.emplace(id, std::move(info)).second) throw Bad("an object id is used twice");
                return ClassValues(id, kept, depth);
            }
            case kClassWithId: {
                const std::int32_t id = Int();
                const auto it = metadata_.find(Int());
                if (it == metadata_.end()) throw Bad("a class refers to metadata not read before");
                return ClassValues(id, it->second.get(), depth);
            }
            case kObjectString: {
                const std::int32_t id = Int();
                Object o;
                o.kind = Object::String;
                o.text = Text();
                NewObject(id, std::move(o));
                return id;
            }
            case kBinaryArray: {
                const std::int32_t id = Int();
                if (Byte() != 0 || Int() != 1) throw Bad("an array of a shape these files do not hold");
                const std::int32_t length = Count();
                if (Byte() != kSystemClass) throw Bad("an array of a kind these files do not hold");
                Object o;
                o.kind = Object::Array;
                o.known = KnownType(Text(), false);
                // The length is only a claim, so nothing is reserved for it: values grows with
                // real elements, while nulls merely advance the slot. With length 4, two
                // references and then a run of two nulls, slot goes 1, 2, 4 and values holds two
                // entries. 64 bits keep the sum from overflowing.
                std::int64_t slot = 0;
                while (slot < length) {
                    const std::uint8_t element = Byte();
                    std::int64_t nulls = 0;
                    if (element == kObjectNullMultiple256) nulls = Byte();
                    else if (element == kObjectNullMultiple) nulls = Count();
                    else if (element == kObjectNull) nulls = 1;
                    // The tests on the kind catch a run with a count of zero, which would
                    // otherwise be taken for an element. It advances no slot but has used up
                    // bytes, so the loop still comes to an end.
                    if (nulls > 0 || element == kObjectNullMultiple256 || element == kObjectNullMultiple) {
                        if (nulls > length - slot) throw Bad("more nulls than the array has slots");
                        slot += nulls;
                        continue;
                    }
                    o.values.push_back(ValueRecord(element, depth + 1));
                    ++slot;
                }
                NewObject(id, std::move(o));
                return id;
            }
            default: throw Bad("a record kind that these files do not hold");
        }
    }

    std::int32_t ClassValues(std::int32_t id, const ClassInfo* info, int depth) {
        Object o;
        o.kind = Object::Class;
        o.known = info->known;
        o.info = info;
        for (std::size_t i = 0; i < info->types.size(); ++i) {
            // A primitive stands bare, without a kind byte in front; the other members are full
            // records. Values are appended in member order, which Shape::Member relies on.
            if (info->types[i] == kPrimitive) o.values.push_back({Value::Int, Int()});
            else o.values.push_back(ValueRecord(Byte(), depth + 1));
        }
        NewObject(id, std::move(o));
        return id;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
    std::unordered_map<std::int32_t, std::unique_ptr<ClassInfo>> metadata_;
};

// The shape check: from the root down, each object of the type it must be, used once.
class Shape {
public:
    Shape(Reader& reader, std::size_t maxRecords) : r_(reader), max_(maxRecords) {}

    // Returns null only for a null value; anything else that does not fit throws. Lists,
    // dictionaries and pairs must be used once, which keeps one object from being counted over and
    // over. Strings pass reuse, since the writer shares equal texts on purpose.
    const Object* Get(const Value& v, Object::Kind kind, int known, bool reuse = false) {
        if (v.kind == Value::Null) return nullptr;
        if (v.kind != Value::Ref) throw Bad("a number where an object belongs");
        const auto it = r_.objects.find(v.number);
        if (it == r_.objects.end()) throw Bad("a reference to an object the file does not hold");
        if (it->second.kind != kind || (kind != Object::String && it->second.known != known))
            throw Bad("an object of another type where the list's parts belong");
        if (!reuse && !used_.insert(v.number).second) throw Bad("an object is used twice");
        return &it->second;
    }
    // For Class objects only, as the others have no info. Null means the class has no member of
    // that name, which differs from a member holding a null value.
    static const Value* Member(const Object& o, std::string_view name) {
        for (std::size_t i = 0; i < o.info->members.size(); ++i)
            if (o.info->members[i] == name) return &o.values[i];
        return nullptr;
    }
    std::string TextOf(const Value& v) {
        const Object* s = Get(v, Object::String, -1, true);
        // A null text reads as an empty one, so the two look the same in the record. Null keys are
        // turned away in Record before they get here.
        if (!s) return {};
        total_ += s->text.size();
        if (total_ > kMaxTextBytes) throw Bad("the list's texts are too long");
        return s->text;
    }

    std::vector<PaymentRecord> List(const Object& root) {
        const Value* items = Member(root, "_items");
        const Value* size = Member(root, "_size");
        if (!items || !size || size->kind != Value::Int || size->number < 0) throw Bad("a list without its items");
        const Object* array = Get(*items, Object::Array, kDict);
        std::vector<PaymentRecord> list;
        // A missing item array is accepted only for a list that says it is empty.
        if (!array) {
            if (size->number != 0) throw Bad("a list whose size exceeds its items");
            return list;
        }
        if (static_cast<std::size_t>(size->number) > max_)
            throw Bad("the list holds more than " + std::to_string(max_) + " records");
        // Null slots were not kept: the list's records are the first `size` slots, and a list
        // written by a runtime keeps its nulls after them.
        std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(size->number), array->values.size());
        // If the size claims more than there are non-null slots, the smaller number counts: size 3
        // with two filled slots gives two records, not an error.
        for (std::size_t i = 0; i < take; ++i) {
            const Object* dict = Get(array->values[i], Object::Class, kDict);
            if (!dict) continue;
            list.push_back(Record(*dict));
        }
        return list;
    }

private:
    PaymentRecord Record(const Object& dict) {
        PaymentRecord record;
        const Value* pairs = Member(dict, "KeyValuePairs");
        // A dictionary without pairs, or with a null in their place, is an empty record and not an
        // error.
        if (!pairs) return record;
        const Object* array = Get(*pairs, Object::Array, kPair);
        if (!array) return record;
        std::unordered_set<std::string> keys;
        for (const Value& v : array->values) {
            const Object* pair = Get(v, Object::Class, kPair);
            if (!pair) throw Bad("a null pair");
            const Value* key = Member(*pair, "key");
            const Value* value = Member(*pair, "value");
            if (!key || !value || key->kind == Value::Null) throw Bad("a pair without its key");
            std::string k = TextOf(*key);
            // A PaymentRecord is a plain sequence that would hold both entries, and Find would
            // then return the first without a word.
            if (!keys.insert(k).second) throw Bad("a key stands twice in one record");
            record.emplace_back(std::move(k), TextOf(*value));
        }
        return record;
    }

    Reader& r_;
    std::size_t max_;
    std::size_t total_ = 0;
    std::unordered_set<std::int32_t> used_;
};

}  // namespace

Decoded Decode(std::string_view bytes, std::size_t maxRecords) {
    Decoded result;
    try {
        Reader reader(bytes);
        const std::int32_t rootId = reader.Graph();
        const auto root = reader.objects.find(rootId);
        if (root == reader.objects.end()) throw Bad("the root object is missing");
        // WrongType is for a graph that reads well but has another root, such as a single
        // dictionary. A type name unknown to these files already fails in the Reader and ends as
        // Malformed.
        if (root->second.kind != Object::Class || root->second.known != kList) {
            result.status = DecodeStatus::WrongType;
            result.error = "the graph is not a list of records";
            return result;
        }
        Shape shape(reader, maxRecords);
        result.list = shape.List(root->second);
        result.status = DecodeStatus::Ok;
    } catch (const Bad& e) {
        // Only Bad is turned into a status; other exceptions, such as running out of memory, go on
        // to the caller.
        result.status = DecodeStatus::Malformed;
        result.error = e.what();
        result.list.clear();
    }
    return result;
}

const std::string* Find(const PaymentRecord& record, std::string_view key) {
    // The pointer leads into the record itself, so it lasts only while the record lives unchanged.
    // A key with an empty value gives a pointer to an empty text, and null means the key is
    // absent.
    for (const auto& [k, v] : record)
        if (k == key) return &v;
    return nullptr;
}

}  // namespace Vyn::CompletePaymentCodec
