/*
 * Turns mails, mail id lists and box indexes into self-describing bytes and back, and runs those
 * bytes through AES-128-CBC. Encoding goes through one Writer that appends to a single string;
 * decoding goes through one Reader whose position only moves forward, apart from one rewind at the
 * root. The two sides mirror each other field by field, so a change to a name, order, kind or
 * count has to be made in both. Reader failures are thrown as exceptions and turned into a status
 * inside Decode. The cipher step is separate: callers encrypt after encoding and decrypt before
 * decoding.
 */
#include "services/Runtime/Mail/MailCacheCodec.h"

#include <openssl/evp.h>

#include <bit>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace Vyn::MailCacheCodec {

namespace {

// Four bytes at the start of an encoded file; Root compares them before anything else is read.
constexpr std::string_view kMagic = "VMC\x01";
// These numbers are written into the files as the byte in front of a value, so renumbering one
// makes existing files unreadable.
enum ValueKind : std::uint8_t {
    kNull = 0,
    kInt32 = 1,
    kInt64 = 2,
    kDouble = 3,
    kText = 4,
    kRecord = 5,
    kList = 6,
    kMap = 7
};

// The type names are stored in the files and compared on reading. Renaming one here turns files
// already written into Malformed ones.
constexpr const char* kMailType = "Vyn.MailData";
constexpr const char* kBaseType = "Vyn.MailData.MailBase";
constexpr const char* kHeadType = "Vyn.MailData.MailBase.MailHead";
constexpr const char* kIdListType = "Vyn.MailIdList";
constexpr const char* kBoxListType = "Vyn.BoxMailIdList";
constexpr const char* kEntryType = "Vyn.BoxMailIdEntry";

// ---- writing ----

struct Writer {
    std::string out{kMagic};

    void Byte(std::uint8_t b) { out += static_cast<char>(b); }
    // Writes seven bits per byte, lowest first, with the top bit set while more follow. 300
    // becomes AC 02: its low seven bits are 2C, plus 80 for "more", then 300 >> 7 = 2. Zero still
    // writes one byte, because the loop tests at its end.
    void Count(std::uint64_t n) {
        do {
            std::uint8_t b = n & 0x7f;
            n >>= 7;
            if (n) b |= 0x80;
            Byte(b);
        } while (n);
    }
    // The length comes first and there is no terminator, so the text may hold zero bytes.
    void Name(std::string_view s) {
        Count(s.size());
        out.append(s);
    }
    // Writes the lowest byte first whatever the machine's own byte order: 0x01020304 in four bytes
    // becomes 04 03 02 01.
    void Fixed(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    }
    // Writes only the record's header. The caller must follow it with exactly `fields` pairs of
    // name and value, since the reader compares the count but the writer does not check it.
    void Record(const char* type, std::size_t fields) {
        Byte(kRecord);
        Name(type);
        Count(fields);
    }
    void Field(const char* name) { Name(name); }
    void I32(std::int32_t v) {
        Byte(kInt32);
        Fixed(static_cast<std::uint32_t>(v), 4);
    }
    void I64(std::int64_t v) {
        Byte(kInt64);
        Fixed(static_cast<std::uint64_t>(v), 8);
    }
    // Stores the bit pattern rather than a decimal text, so a time reads back as exactly the same
    // double.
    void F64(double v) {
        Byte(kDouble);
        Fixed(std::bit_cast<std::uint64_t>(v), 8);
    }
    void Text(std::string_view s) {
        Byte(kText);
        Name(s);
    }
    // An absent text is a lone kNull byte, while an empty one is kText with length 0, so the two
    // stay distinct after reading.
    void OptText(const std::optional<std::string>& s) {
        if (s)
            Text(*s);
        else
            Byte(kNull);
    }
};

// The comma operator runs its left side first, which puts the name ahead of its value. ReadHead
// expects this same field order.
void WriteHead(Writer& w, const MailData::MailBase::MailHead& head) {
    w.Record(kHeadType, 3);
    w.Field("From"), w.Text(head.From);
    w.Field("To"), w.Text(head.To);
    w.Field("Subject"), w.Text(head.Subject);
}

void WriteBase(Writer& w, const MailData::MailBase& base) {
    w.Record(kBaseType, 9);
    w.Field("MailId"), w.I64(base.MailId);
    w.Field("Flags"), w.I32(base.Flags);
    w.Field("Type"), w.I32(base.Type);
    w.Field("BoxId"), w.I32(base.BoxId);
    w.Field("GroupId"), w.Text(base.GroupId);
    w.Field("RelationId"), w.I64(base.RelationId);
    w.Field("CreateTime"), w.F64(base.CreateTime);
    w.Field("ExpireAfter"), w.I64(base.ExpireAfter);
    // The head is a nested record: its own kRecord byte stands where the kind byte of a plain
    // value would.
    w.Field("Head"), WriteHead(w, base.Head);
}

// ---- reading ----

struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Deliberately not derived from Bad, so Decode can tell a well-known but different record from
// damaged bytes.
struct OtherType {};

struct Reader {
    std::string_view in;
    std::size_t at = 0;

    // Relies on `at` never passing the end; the subtraction is unsigned and would wrap to a huge
    // number otherwise.
    std::size_t Left() const { return in.size() - at; }
    std::uint8_t Byte(const char* what) {
        if (Left() < 1) throw Bad(std::string("cut short at ") + what);
        return static_cast<std::uint8_t>(in[at++]);
    }
    // Reverses Writer::Count: AC 02 gives 2C + (2 << 7) = 300. Ten bytes at most are taken (shifts
    // 0 to 63), so a run of bytes with the top bit set ends in Bad.
    std::uint64_t Count(const char* what) {
        std::uint64_t n = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = Byte(what);
            n |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) {
                // Every counted item takes at least one byte.
                if (n > Left()) throw Bad(std::string("a length past the end at ") + what);
                return n;
            }
        }
        throw Bad(std::string("a length too long at ") + what);
    }
    // Returns a view into the input, not a copy. Count has already checked the length against the
    // bytes left, so substr cannot shorten it and `at` stays within the input.
    std::string_view Name(const char* what) {
        const std::uint64_t n = Count(what);
        const std::string_view s = in.substr(at, n);
        at += n;
        return s;
    }
    std::uint64_t Fixed(int bytes, const char* what) {
        if (Left() < static_cast<std::size_t>(bytes)) throw Bad(std::string("cut short at ") + what);
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(in[at + i])) << (8 * i);
        at += bytes;
        return v;
    }
    // Consumes the kind byte, so the value itself is next when this returns.
    void Expect(ValueKind expected, const char* what) {
        if (Byte(what) != expected) throw Bad(std::string("the wrong kind of value at ") + what);
    }
    // Opens a record of `type` with `fields` fields.
    void Record(const char* type, std::uint64_t fields) {
        Expect(kRecord, type);
        if (Name(type) != type) throw Bad(std::string("another record type in place of ") + type);
        if (Count(type) != fields) throw Bad(std::string("another field count in ") + type);
    }
    void Field(const char* name) {
        if (Name(name) != name) throw Bad(std::string("another field in place of ") + name);
    }
    std::int32_t I32(const char* what) {
        Expect(kInt32, what);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Fixed(4, what)));
    }
    std::int64_t I64(const char* what) {
        Expect(kInt64, what);
        return static_cast<std::int64_t>(Fixed(8, what));
    }
    double F64(const char* what) {
        Expect(kDouble, what);
        return std::bit_cast<double>(Fixed(8, what));
    }
    std::string Text(const char* what) {
        Expect(kText, what);
        return std::string(Name(what));
    }
    // Peeks at the kind byte and takes it only when it is kNull. Otherwise Text must still find
    // that byte, and at the end of the input Text reports the cut.
    std::optional<std::string> OptText(const char* what) {
        if (Left() > 0 && static_cast<std::uint8_t>(in[at]) == kNull) {
            ++at;
            return std::nullopt;
        }
        return Text(what);
    }
    // Takes the name and then the value through the given member function. The name is passed on
    // to it as well, so an error message says which field failed.
    template <typename T>
    T FieldOf(const char* name, T (Reader::*read)(const char*)) {
        Field(name);
        return (this->*read)(name);
    }
};

// Fields are taken strictly in the written order; a missing, extra or reordered one throws Bad
// instead of being skipped.
MailData::MailBase::MailHead ReadHead(Reader& r) {
    r.Record(kHeadType, 3);
    MailData::MailBase::MailHead head;
    head.From = r.FieldOf("From", &Reader::Text);
    head.To = r.FieldOf("To", &Reader::Text);
    head.Subject = r.FieldOf("Subject", &Reader::Text);
    return head;
}

MailData::MailBase ReadBase(Reader& r) {
    r.Record(kBaseType, 9);
    MailData::MailBase base;
    base.MailId = r.FieldOf("MailId", &Reader::I64);
    base.Flags = r.FieldOf("Flags", &Reader::I32);
    base.Type = r.FieldOf("Type", &Reader::I32);
    base.BoxId = r.FieldOf("BoxId", &Reader::I32);
    base.GroupId = r.FieldOf("GroupId", &Reader::Text);
    base.RelationId = r.FieldOf("RelationId", &Reader::I64);
    base.CreateTime = r.FieldOf("CreateTime", &Reader::F64);
    base.ExpireAfter = r.FieldOf("ExpireAfter", &Reader::I64);
    r.Field("Head");
    base.Head = ReadHead(r);
    return base;
}

// Checks the magic and the root record's type: one of the other two known ones is OtherType.
void Root(Reader& r, const char* type, std::uint64_t fields) {
    if (r.in.substr(0, kMagic.size()) != kMagic) throw Bad("not a mail cache file");
    r.at = kMagic.size();
    if (r.Left() < 1 || static_cast<std::uint8_t>(r.in[r.at]) != kRecord) throw Bad("no record at the root");
    // The position of the kRecord byte is kept, because the name is read here just to choose the
    // error and Record reads the header again from the start.
    const std::size_t start = r.at;
    ++r.at;
    const std::string_view name = r.Name("the root");
    if (name != type) {
        // Only the three types that can be a whole file count as another type. A base or head
        // record at the root is an unknown one and gives Malformed.
        for (const char* known : {kMailType, kIdListType, kBoxListType})
            if (name == known) throw OtherType{};
        throw Bad("an unknown record type at the root");
    }
    r.at = start;
    r.Record(type, fields);
}

// Runs `body` on the opened root record and turns what it throws into a status. OtherType and Bad
// are caught; something else, such as a failed allocation, passes through to the caller.
template <typename T, typename Body>
Decoded<T> Decode(std::string_view bytes, const char* type, std::uint64_t fields, Body body) {
    Decoded<T> result;
    try {
        Reader r{bytes};
        Root(r, type, fields);
        T value = body(r);
        // The value is handed over only after this check, so a record followed by one stray byte
        // yields Malformed and no value.
        if (r.Left() != 0) throw Bad("bytes after the record");
        result.status = DecodeStatus::Ok;
        result.value = std::move(value);
    } catch (const OtherType&) {
        result.status = DecodeStatus::WrongType;
        result.error = std::string("the file holds another record type than ") + type;
    } catch (const Bad& e) {
        result.status = DecodeStatus::Malformed;
        result.error = e.what();
    }
    return result;
}

// ---- AES ----

struct CipherCtx {
    // Freed by the destructor on each early return of Run. Freeing a null context is harmless, but
    // a copy of this struct would free the same context twice.
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
};

// One path for both directions, chosen by `encrypt`. `error` may be null, in which case the reason
// is dropped.
std::optional<std::string> Run(bool encrypt, std::string_view key, std::string_view input, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    // EVP takes the key as a bare pointer and reads 16 bytes for AES-128, so the length has to be
    // checked here.
    if (key.size() != 16) return fail("the key is not 16 bytes");
    // Padding makes even an empty text one full block, so valid cipher text is never empty.
    if (!encrypt && (input.empty() || input.size() % 16 != 0)) return fail("the length is not a multiple of 16");
    CipherCtx c;
    if (!c.ctx) return fail("no cipher context");
    const unsigned char iv[16] = {};
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(c.ctx, EVP_aes_128_cbc(), nullptr, k, iv, encrypt ? 1 : 0) != 1)
        return fail("the cipher does not start");
    // Leaves room for one extra block. Encrypting 20 bytes gives 32 (16 from the update, 16 from
    // the final step), and 16 bytes also give 32, because a full block of padding is added.
    std::string out(input.size() + 16, '\0');
    int written = 0, last = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(c.ctx, o, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return fail("the cipher fails");
    // When decrypting, the last block is held back until this step checks and strips its padding.
    // The final size is therefore known only now: 32 bytes in can give 16 to 31 out.
    if (EVP_CipherFinal_ex(c.ctx, o + written, &last) != 1) return fail("Padding is invalid and cannot be removed.");
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace

std::string Encode(const MailData& mail) {
    Writer w;
    // The 7 must equal the fields written below and the 7 passed in DecodeMail.
    w.Record(kMailType, 7);
    w.Field("Brief"), w.Text(mail.Brief);
    w.Field("HasAttachment"), w.I32(mail.HasAttachment);
    w.Field("MailContentId"), w.I64(mail.MailContentId);
    w.Field("Body"), w.Text(mail.Body);
    w.Field("Attachment"), w.OptText(mail.Attachment);
    w.Field("Extdata"), w.OptText(mail.Extdata);
    w.Field("Base");
    if (mail.Base)
        WriteBase(w, *mail.Base);
    else
        w.Byte(kNull);
    // A member of a local object is not moved implicitly, so without std::move the whole text
    // would be copied.
    return std::move(w.out);
}

std::string Encode(const std::vector<std::int64_t>& ids) {
    Writer w;
    w.Record(kIdListType, 1);
    w.Field("Items");
    w.Byte(kList);
    w.Count(ids.size());
    for (const std::int64_t id : ids) w.I64(id);
    return std::move(w.out);
}

// The map yields each box id once in ascending order. Entries keep the order they have in their
// vector.
std::string Encode(const BoxMailIdList& boxes) {
    Writer w;
    w.Record(kBoxListType, 1);
    w.Field("Boxes");
    w.Byte(kMap);
    w.Count(boxes.size());
    for (const auto& [box, entries] : boxes) {
        w.I32(box);
        w.Byte(kList);
        w.Count(entries.size());
        for (const BoxMailIdEntry& e : entries) {
            w.Record(kEntryType, 4);
            w.Field("MailId"), w.I64(e.MailId);
            w.Field("CreateTime"), w.F64(e.CreateTime);
            w.Field("Flags"), w.I32(e.Flags);
            w.Field("Attachment"), w.I32(e.Attachment);
        }
    }
    return std::move(w.out);
}

Decoded<MailData> DecodeMail(std::string_view bytes) {
    return Decode<MailData>(bytes, kMailType, 7, [](Reader& r) {
        MailData mail;
        mail.Brief = r.FieldOf("Brief", &Reader::Text);
        mail.HasAttachment = r.FieldOf("HasAttachment", &Reader::I32);
        mail.MailContentId = r.FieldOf("MailContentId", &Reader::I64);
        mail.Body = r.FieldOf("Body", &Reader::Text);
        mail.Attachment = r.FieldOf("Attachment", &Reader::OptText);
        mail.Extdata = r.FieldOf("Extdata", &Reader::OptText);
        r.Field("Base");
        // A mail without a base was written as a single kNull byte; it is stepped over here and
        // mail.Base stays unset.
        if (r.Left() > 0 && static_cast<std::uint8_t>(r.in[r.at]) == kNull)
            ++r.at;
        else
            mail.Base = ReadBase(r);
        return mail;
    });
}

Decoded<std::vector<std::int64_t>> DecodeMailIdList(std::string_view bytes) {
    return Decode<std::vector<std::int64_t>>(bytes, kIdListType, 1, [](Reader& r) {
        r.Field("Items");
        r.Expect(kList, "Items");
        const std::uint64_t n = r.Count("Items");
        std::vector<std::int64_t> ids;
        // The reservation is bounded: Count refused any n above the bytes left, so a tiny file
        // cannot ask for a huge vector.
        ids.reserve(n);
        for (std::uint64_t i = 0; i < n; ++i) ids.push_back(r.I64("an id"));
        return ids;
    });
}

Decoded<BoxMailIdList> DecodeBoxMailIdList(std::string_view bytes) {
    return Decode<BoxMailIdList>(bytes, kBoxListType, 1, [](Reader& r) {
        r.Field("Boxes");
        r.Expect(kMap, "Boxes");
        const std::uint64_t boxes = r.Count("Boxes");
        BoxMailIdList index;
        for (std::uint64_t b = 0; b < boxes; ++b) {
            const std::int32_t box = r.I32("a box id");
            r.Expect(kList, "a box");
            const std::uint64_t n = r.Count("a box");
            auto [slot, fresh] = index.try_emplace(box);
            // The writer cannot produce a repeated box, so one marks a damaged file; accepting it
            // would mix two lists under one id.
            if (!fresh) throw Bad("a box listed twice");
            auto& entries = slot->second;
            entries.reserve(n);
            for (std::uint64_t i = 0; i < n; ++i) {
                r.Record(kEntryType, 4);
                BoxMailIdEntry e;
                e.MailId = r.FieldOf("MailId", &Reader::I64);
                e.CreateTime = r.FieldOf("CreateTime", &Reader::F64);
                e.Flags = r.FieldOf("Flags", &Reader::I32);
                e.Attachment = r.FieldOf("Attachment", &Reader::I32);
                entries.push_back(e);
            }
        }
        return index;
    });
}

// A failure, such as a key that is not 16 bytes, comes back as an empty string. Successful output
// is at least 16 bytes, so empty always means failure.
std::string Encrypt(std::string_view key, std::string_view plain) {
    auto out = Run(true, key, plain, nullptr);
    return out ? std::move(*out) : std::string();
}

std::optional<std::string> Decrypt(std::string_view key, std::string_view cipher, std::string* error) {
    return Run(false, key, cipher, error);
}

}  // namespace Vyn::MailCacheCodec
