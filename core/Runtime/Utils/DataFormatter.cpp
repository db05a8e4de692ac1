/*
 * Turns a registered object into bytes and back, with a json tree as the middle form. Writing
 * takes the object's stored fields through Encode into one string, which then replaces the target
 * file in a single step. Reading runs a Decoder over the bytes in file order, resolves the stored
 * type name, has the caller's creator make the object and fills it field by field. The body is
 * decoded to its last byte before an object is made, so bytes that do not parse never lead to a
 * half-built one. A well-formed file of an unwanted type gives no object and no exception.
 */
#include "core/Runtime/Utils/DataFormatter.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

#include "common/Runtime/IO/StreamErrors.h"
#include "host/base/EnumNames.h"
#include "host/reflect/SerialContext.h"
#include "host/reflect/ValueCodec.h"
#include "host/storage/AtomicFile.h"
#include "resources/Runtime/ResourceMgr.h"

namespace Qor {

namespace {

using nlohmann::json;

// "QORB", a version byte, the root's full type name, then its stored fields as one value tree.
constexpr std::array<char, 4> kMagic{'Q', 'O', 'R', 'B'};
// Header accepts this value alone, so changing it makes every file written before unreadable.
constexpr std::uint8_t kVersion = 1;
// Value recurses once per nesting level, so this bounds the call stack. The root is depth 0, and a
// value at depth 32 still passes.
constexpr int kMaxDepth = 32;
constexpr std::uint32_t kMaxTypeName = 512;
// Counted over the whole file, containers included and object keys not: an array of three numbers
// uses four of the 1,048,576.
constexpr std::size_t kMaxValues = 1u << 20;

// The positions are the bytes stored in the file, from Null as 0 to Object as 8. Reordering the
// names or inserting one changes the meaning of existing files; a new tag belongs at the end.
enum Tag : std::uint8_t { Null, False, True, Int, UInt, Double, String, Array, Object };
HOST_ENUM_NAMES(Tag, Null, False, True, Int, UInt, Double, String, Array, Object);

// Writes the low byte first by shifting, so the file does not depend on the machine's byte order:
// 0x0102 becomes 02 01 and six zero bytes.
void PutU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
// The prefix counts bytes, not characters, and no terminator follows: "ab" is stored as 02 00 00
// 00 61 62.
void PutText(std::string& out, const std::string& text) {
    if (text.size() > UINT32_MAX) throw SerializationException("A text is too long to be written");
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

// Appends one value depth first, each as a tag and its payload. Signed and unsigned numbers have
// separate tags, so both full 64-bit ranges survive: -1 is Int followed by eight FF bytes.
void Encode(const json& j, std::string& out) {
    switch (j.type()) {
        case json::value_t::null: out.push_back(Null); break;
        case json::value_t::boolean: out.push_back(j.get<bool>() ? True : False); break;
        case json::value_t::number_integer:
            out.push_back(Int);
            PutU64(out, static_cast<std::uint64_t>(j.get<std::int64_t>()));
            break;
        case json::value_t::number_unsigned:
            out.push_back(UInt);
            PutU64(out, j.get<std::uint64_t>());
            break;
        // The bit pattern is copied as it stands, so a double returns exactly, with no rounding
        // through text.
        case json::value_t::number_float: {
            out.push_back(Double);
            const double d = j.get<double>();
            std::uint64_t bits;
            std::memcpy(&bits, &d, sizeof bits);
            PutU64(out, bits);
            break;
        }
        case json::value_t::string:
            out.push_back(String);
            PutText(out, j.get_ref<const std::string&>());
            break;
        case json::value_t::array:
            out.push_back(Array);
            PutU32(out, static_cast<std::uint32_t>(j.size()));
            for (const json& item : j) Encode(item, out);
            break;
        case json::value_t::object:
            out.push_back(Object);
            PutU32(out, static_cast<std::uint32_t>(j.size()));
            // This json type keeps its keys sorted, so equal field trees give identical bytes.
            for (const auto& [key, value] : j.items()) {
                PutText(out, key);
                Encode(value, out);
            }
            break;
        default: throw SerializationException("A value has no binary form");
    }
}

// Reads what Encode wrote, trusting nothing: every length and count is checked against the bytes
// left, the nesting depth and the number of values are capped.
class Decoder {
public:
    // Keeps only a view; the bytes must outlive the decoder.
    explicit Decoder(std::string_view in) : in_(in) {}

    // Has to run first, as it moves the position past the magic and version. The size test
    // precedes memcmp, so input under five bytes is refused without being read.
    void Header() {
        if (in_.size() < kMagic.size() + 1 || std::memcmp(in_.data(), kMagic.data(), kMagic.size()) != 0)
            Fail("not a binary object file");
        pos_ = kMagic.size();
        if (U8() != kVersion) Fail("unknown format version");
    }
    std::string Text(std::size_t maxLength) {
        const std::uint32_t n = U32();
        if (n > maxLength || n > Left()) Fail("a text runs past its limit");
        std::string s(in_.substr(pos_, n));
        pos_ += n;
        return s;
    }
    json Value(int depth) {
        if (depth > kMaxDepth) Fail("values nested too deep");
        if (++values_ > kMaxValues) Fail("too many values");
        switch (U8()) {
            case Null: return nullptr;
            case False: return false;
            case True: return true;
            case Int: return static_cast<std::int64_t>(U64());
            case UInt: return U64();
            case Double: {
                const std::uint64_t bits = U64();
                double d;
                std::memcpy(&d, &bits, sizeof d);
                return d;
            }
            // Left() is taken before the length prefix is read and so is four too large here; the
            // second test in Text sets the real limit. With 10 bytes left, 4 go to the prefix and
            // a length of 7 fails.
            case String: return Text(Left());
            case Array: {
                const std::uint32_t n = Count();
                json a = json::array();
                for (std::uint32_t i = 0; i < n; ++i) a.push_back(Value(depth + 1));
                return a;
            }
            case Object: {
                const std::uint32_t n = Count();
                json o = json::object();
                for (std::uint32_t i = 0; i < n; ++i) {
                    std::string key = Text(Left());
                    // A key that occurs twice keeps its later value.
                    o[key] = Value(depth + 1);
                }
                return o;
            }
            default: Fail("unknown value tag");
        }
    }
    void End() const {
        if (pos_ != in_.size()) Fail("bytes after the object");
    }

private:
    [[noreturn]] static void Fail(const std::string& why) {
        throw SerializationException("Damaged binary object file: " + why);
    }
    std::size_t Left() const { return in_.size() - pos_; }
    // Every item takes at least one byte, so a count larger than what is left is damage.
    std::uint32_t Count() {
        const std::uint32_t n = U32();
        if (n > Left()) Fail("a count runs past the end");
        return n;
    }
    // Reads n bytes, at most 8, low byte first. The cast to unsigned char keeps bytes from 0x80 up
    // from sign-extending over the higher ones.
    std::uint64_t Bytes(int n) {
        if (Left() < static_cast<std::size_t>(n)) Fail("unexpected end");
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in_[pos_ + i])) << (8 * i);
        pos_ += n;
        return v;
    }
    std::uint8_t U8() { return static_cast<std::uint8_t>(Bytes(1)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Bytes(4)); }
    std::uint64_t U64() { return Bytes(8); }

    std::string_view in_;
    // Never passes in_.size(), since it advances only after a check against what is left;
    // otherwise the subtraction in Left would wrap to a huge number.
    std::size_t pos_ = 0;
    std::size_t values_ = 0;
};

// Gate for both directions. A null type, as from a name the registry does not know, is refused
// like one not marked serializable.
const Host::TypeInfo& SerializableType(const Host::TypeInfo* type, const std::string& name) {
    if (!type || !type->IsSerializable())
        throw SerializationException("Type '" + name + "' is not registered as serializable");
    return *type;
}

// Reads every field the file names into `obj` (an instance of `type`); a field the type does not
// store or a value of the wrong kind is damage.
void ReadFields(const Host::TypeInfo& type, void* obj, const json& fields) {
    if (!fields.is_object()) throw SerializationException("Damaged binary object file: fields expected");
    Host::SerialContext ctx;
    ctx.source = "binary object file";
    const auto stored = type.StoredFields();
    for (const auto& [name, value] : fields.items()) {
        const Host::MemberInfo* member = nullptr;
        for (const Host::MemberInfo* m : stored)
            if (m->name == name) member = m;
        if (!member) throw SerializationException("Type '" + type.FullName() + "' has no stored field '" + name + "'");
        std::string why;
        // A field may be declared in a base class at another address within the object, so the
        // pointer is converted to the declaring type first.
        if (!member->readJson(type.CastTo(obj, *member->declaringType), value, ctx, why))
            throw SerializationException("Field '" + name + "' of '" + type.FullName() + "': " + why);
    }
    // Runs once all fields are in place. Stored fields the file does not mention keep the value
    // they had on creation.
    type.RunAfterLoad(obj);
}

}  // namespace

std::string DataFormatter::ToBytes(Host::Instance o) {
    const Host::TypeInfo& type = SerializableType(o.type, o.type ? o.type->FullName() : "(unregistered)");
    if (!o.ptr) throw SerializationException("No object to write");
    Host::SerialContext ctx;  // references to scene objects and assets are written as none
    ctx.source = "binary object file";
    const json fields = Host::WriteStoredFields(type, o.ptr, ctx);
    std::string out(kMagic.begin(), kMagic.end());
    out.push_back(static_cast<char>(kVersion));
    PutText(out, type.FullName());
    Encode(fields, out);
    return out;
}

void DataFormatter::Serialize(Host::Instance o, const std::string& savePath) {
    if (!o.ptr || savePath.empty()) return;
    // The whole file is built first and then put in place, so that a failure leaves the old file whole.
    const std::string bytes = ToBytes(o);
    // A failed write surfaces as a plain runtime_error, not as SerializationException.
    std::string error;
    if (!Host::WriteFileAtomically(savePath, bytes, &error)) throw std::runtime_error(error);
}

void DataFormatter::ReadBytes(std::string_view bytes, const Host::TypeInfo& target, bool derived,
                              const Create& create) {
    Decoder in(bytes);
    in.Header();
    const std::string name = in.Text(kMaxTypeName);
    // The name is checked before the target is compared, so an unregistered type throws even where
    // another type would just give null.
    const Host::TypeInfo& type = SerializableType(Host::TypeRegistry::FindByFullName(name), name);
    const json fields = in.Value(0);
    in.End();
    if (&type != &target && !(derived && type.IsAssignableTo(target))) return;  // another type: none
    // The creator puts the object into the caller's unique_ptr, so an exception from ReadFields
    // still frees it. The returned pointer is to the object as its stored type, which ReadFields
    // relies on.
    void* obj = type.CanCreate() ? create(type) : nullptr;
    if (!obj) throw SerializationException("Type '" + name + "' cannot be created");
    ReadFields(type, obj, fields);
}

void DataFormatter::ReadAsset(std::string_view filePath, const Host::TypeInfo& target, bool derived,
                              const Create& create) {
    std::unique_ptr<Stream> stream = ResourceMgr::LoadTextUnmanagedStream(filePath);
    if (!stream) throw ArgumentNullException("serializationStream");
    std::string bytes;
    // A read of 0 bytes ends the loop. A chunk may be partly filled, so only the n bytes just read
    // are appended.
    std::array<std::byte, 4096> chunk;
    while (const std::size_t n = stream->Read(chunk)) bytes.append(reinterpret_cast<const char*>(chunk.data()), n);
    stream.reset();  // releases the asset before the object is built
    ReadBytes(bytes, target, derived, create);
}

}  // namespace Qor
