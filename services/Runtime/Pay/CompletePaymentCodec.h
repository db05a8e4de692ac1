// Vyn::CompletePaymentCodec: the binary object-graph form of the completed-payment files, for exactly
// the graphs these files hold: one list of string-to-string dictionaries. The reader takes only the
// records and type names of such graphs, checks every count against the bytes left and bounds what
// it builds; anything else is an error. Any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/base/EnumNames.h"

namespace Vyn {

// One completed payment: its keys and values in the order they were written ("order_id" names it).
using PaymentRecord = std::vector<std::pair<std::string, std::string>>;

namespace CompletePaymentCodec {

// The serialised list.
std::string Encode(const std::vector<PaymentRecord>& list);

enum class DecodeStatus { Ok, WrongType, Malformed };
HOST_ENUM_NAMES(DecodeStatus, Ok, WrongType, Malformed);

struct Decoded {
    DecodeStatus status = DecodeStatus::Malformed;
    std::vector<PaymentRecord> list;
    // Why it did not read (never quotes a value).
    std::string error;
};

// Reads one graph from the start of `bytes`; bytes after its end are ignored. WrongType: a well-formed
// graph of these types whose root is not the list. A list of more than `maxRecords` records, or one
// whose texts would come to more than the decoder's bound, is Malformed.
Decoded Decode(std::string_view bytes, std::size_t maxRecords);

// The value of `key` in the record, none when absent.
const std::string* Find(const PaymentRecord& record, std::string_view key);

}  // namespace CompletePaymentCodec
}  // namespace Vyn
