#include "integration/Script/Analytics/Records/RecordFields.h"

namespace Qor::RecordCodec {

namespace {
constexpr std::uint32_t kKeyTag = Proto::MakeTag(1, Proto::kWireLengthDelimited);
constexpr std::uint32_t kValueTag = Proto::MakeTag(2, Proto::kWireLengthDelimited);
}  // namespace

void PercentEncodeTail(std::string& sb, std::size_t from) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string tail;
    for (std::size_t i = from; i < sb.size(); ++i) {
        const auto c = static_cast<unsigned char>(sb[i]);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            tail += static_cast<char>(c);
        } else {
            tail += '%';
            tail += kHex[c >> 4];
            tail += kHex[c & 15];
        }
    }
    sb.replace(from, std::string::npos, tail);
}

void EncodeEntry(Proto::Writer& out, std::uint32_t tag, const std::string& key, const std::string& value) {
    out.WriteTag(tag);
    const std::size_t mark = out.BeginLength();
    if (!key.empty()) {
        out.WriteTag(kKeyTag);
        out.WriteString(key);
    }
    if (!value.empty()) {
        out.WriteTag(kValueTag);
        out.WriteString(value);
    }
    out.EndLength(mark);
}

void EncodeList(Proto::Writer& out, std::uint32_t tag, const RecordList& list) {
    out.WriteTag(tag);
    const std::size_t mark = out.BeginLength();
    for (const std::int32_t v : list) out.WriteInt32(v);
    out.EndLength(mark);
}

void DecodeEntry(Proto::Reader& in, RecordMap& map, std::string_view mapName) {
    const std::size_t outer = in.PushLength();
    std::string key, value;
    while (const std::uint32_t tag = in.ReadTag()) {
        if (tag == kKeyTag)
            key = in.ReadBytes();
        else if (tag == kValueTag)
            value = in.ReadBytes();
        else
            in.SkipField(tag);
    }
    in.PopLength(outer);
    if (map.Contains(key)) throw Proto::DecodeError("a key occurs twice in " + std::string(mapName));
    map.Add(std::move(key), std::move(value));
}

void DecodeList(Proto::Reader& in, RecordList& list) {
    const std::size_t outer = in.PushLength();
    while (!in.AtLimit()) list.push_back(in.ReadInt32());
    in.PopLength(outer);
}

}  // namespace Qor::RecordCodec
