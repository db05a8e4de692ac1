// Vyn::MailCacheCodec: the byte form of the mail cache files, a small self-describing binary layer
// for exactly the cache's three record types: a mail (with its base and head), the mail id list
// and the box index. Every record carries its type name and its fields' names and kinds; the
// reader takes only these types, checks every length and count against the bytes left and builds
// nothing a file names. The AES-128-CBC layer over it (zero vector, PKCS#7) is here too. Any thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/EnumNames.h"
#include "services/Runtime/Mail/MailData.h"

namespace Vyn {

// One mail of a box in the index: the values it is sorted and counted by.
struct BoxMailIdEntry {
    std::int64_t MailId = 0;
    double CreateTime = 0;
    std::int32_t Flags = 0;
    std::int32_t Attachment = 0;
    bool operator==(const BoxMailIdEntry&) const = default;
};

// The box index: box id to its entries (ascending box ids).
using BoxMailIdList = std::map<std::int32_t, std::vector<BoxMailIdEntry>>;

namespace MailCacheCodec {

// The record types a file may hold.
enum class RecordType { Mail, MailIdList, BoxMailIdList };
HOST_ENUM_NAMES(RecordType, Mail, MailIdList, BoxMailIdList);

std::string Encode(const MailData& mail);
std::string Encode(const std::vector<std::int64_t>& ids);
std::string Encode(const BoxMailIdList& boxes);

enum class DecodeStatus { Ok, WrongType, Malformed };
HOST_ENUM_NAMES(DecodeStatus, Ok, WrongType, Malformed);

template <typename T>
struct Decoded {
    DecodeStatus status = DecodeStatus::Malformed;
    std::optional<T> value;
    // Why it did not read (names the place, never quotes a value).
    std::string error;
};

// WrongType: a file of one of the other record types. The whole input must be the one record.
Decoded<MailData> DecodeMail(std::string_view bytes);
Decoded<std::vector<std::int64_t>> DecodeMailIdList(std::string_view bytes);
Decoded<BoxMailIdList> DecodeBoxMailIdList(std::string_view bytes);

// AES-128-CBC with PKCS#7 padding and a zero vector; `key` is 16 bytes.
std::string Encrypt(std::string_view key, std::string_view plain);
// None, with the reason in `error`, when the length is no multiple of 16 or the padding is wrong
// (a wrong key can still pass it).
std::optional<std::string> Decrypt(std::string_view key, std::string_view cipher, std::string* error = nullptr);

}  // namespace MailCacheCodec
}  // namespace Vyn
