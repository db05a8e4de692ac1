// The payment facade's local files: the pending-order JSON and the completed-payment lists.
#include <cmath>
#include <filesystem>
#include <system_error>

#include "host/base/Clock.h"
#include "host/base/Format.h"
#include "host/base/Json.h"
#include "host/base/Log.h"
#include "host/storage/AtomicFile.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/ValueText.h"
#include "services/Runtime/Utils/VynSettings.h"

namespace Vyn {

namespace {

namespace fs = std::filesystem;

// Neither file comes near this; a larger one is not read.
constexpr std::size_t kMaxFileBytes = 64u << 20;
// Only the owner reads these files: they hold pay tokens and receipts.
constexpr unsigned kFileMode = 0600;

std::size_t ListCap() {
    return Utils::VynSettings::Current()->payListCap;
}

enum class FileState { Missing, Read, Failed };
struct FileText {
    FileState state = FileState::Missing;
    std::string text;
    std::string error;
};

FileText ReadFile(const std::string& path) {
    FileText file;
    std::error_code ec;
    const bool exists = fs::exists(path, ec);
    if (ec) return {FileState::Failed, {}, ec.message()};
    if (!exists) return file;
    auto text = Host::ReadWholeFile(path, kMaxFileBytes, &file.error);
    if (!text) {
        file.state = FileState::Failed;
        return file;
    }
    file.state = FileState::Read;
    file.text = std::move(*text);
    return file;
}

// ---- pending orders ----

std::string OrderPath() {
    return Utils::GlobalUtil::Slots()->sPayOrderListPath.Get();
}

std::string Dump(const SDKPayV3::OrderDict& dict) {
    return dict.dump(-1, ' ', false, SDKPayV3::OrderDict::error_handler_t::replace);
}

// The file's orders; none when it cannot be read (and so must not be written over).
std::optional<SDKPayV3::OrderDict> ReadOrders() {
    FileText file = ReadFile(OrderPath());
    if (file.state == FileState::Failed) {
        Host::Log::Warning("GetOrderListJson = " + file.error);
        return std::nullopt;
    }
    return SDKPayV3::ParseOrderDict(file.text);
}

std::int64_t NowSeconds() {
    return static_cast<std::int64_t>(std::llround(static_cast<double>(Host::Clock::UtcUnixMilliseconds()) / 1000.0));
}

// ---- completed payments ----

enum class ListState { Missing, Ok, Unreadable, Failed };
struct PaymentList {
    ListState state = ListState::Missing;
    std::vector<PaymentRecord> list;
    std::string error;
};

PaymentList ReadPayments(const std::string& path) {
    FileText file = ReadFile(path);
    if (file.state == FileState::Missing) return {};
    if (file.state == FileState::Failed) return {ListState::Failed, {}, file.error};
    auto decoded = CompletePaymentCodec::Decode(file.text, ListCap());
    switch (decoded.status) {
        case CompletePaymentCodec::DecodeStatus::Ok: return {ListState::Ok, std::move(decoded.list), {}};
        case CompletePaymentCodec::DecodeStatus::WrongType: return {ListState::Unreadable, {}, decoded.error};
        case CompletePaymentCodec::DecodeStatus::Malformed: break;
    }
    Host::Log::Warning(Host::Format("[{0}]:DeserializeObject error {1}", path, decoded.error));
    return {ListState::Unreadable, {}, decoded.error};
}

const std::string* OrderIdOf(const PaymentRecord& record) {
    return CompletePaymentCodec::Find(record, "order_id");
}

}  // namespace

std::string SDKPayV3::GetOrderListJson() {
    FileText file = ReadFile(OrderPath());
    if (file.state == FileState::Failed) Host::Log::Warning("GetOrderListJson = " + file.error);
    return file.state == FileState::Read ? file.text : "{}";
}

bool SDKPayV3::SaveOrderListJson(const std::optional<std::string>& text) {
    if (!text) return true;
    std::string error;
    if (Host::WriteFileAtomically(OrderPath(), *text, &error, kFileMode)) return true;
    Host::Log::Warning("SaveOrderListJson = " + error);
    return false;
}

SDKPayV3::OrderDict SDKPayV3::GetOrderDict() {
    auto dict = ReadOrders();
    return dict ? std::move(*dict) : OrderDict::object();
}

SDKPayV3::OrderDict SDKPayV3::ParseOrderDict(const std::string& text) {
    constexpr std::size_t kMaxDepth = 64;
    if (text.empty() || Host::JsonNestingDepth(text, kMaxDepth) > kMaxDepth) return OrderDict::object();
    auto dict = OrderDict::parse(text, nullptr, false);
    if (dict.is_discarded() || !dict.is_object()) return OrderDict::object();
    return dict;
}

bool SDKPayV3::SaveOrderDict(const OrderDict* dict) {
    const std::string json = dict ? Dump(*dict) : std::string();
    CredentialText::Log("Save order list ." + std::to_string(dict ? static_cast<long long>(dict->size()) : -1) + " " +
                        (dict ? json : "null"));
    return SaveOrderListJson(json);
}

std::optional<SDKPayV3::OrderDict> SDKPayV3::GetOrderInfoFromList(const std::optional<std::string>& orderID) {
    if (!orderID) return std::nullopt;
    auto dict = ReadOrders();
    if (!dict) return std::nullopt;
    const auto it = dict->find(*orderID);
    if (it == dict->end() || !it->is_object()) return std::nullopt;
    return *it;
}

SDKPayV3::OrderDict SDKPayV3::PendingOrderEntry(const BuyItemInfo& info) {
    OrderDict entry = OrderDict::object();
    for (auto& [key, value] : BuyItemInfo::DictFromBuyItemInfo(info)) entry[key] = std::move(value);
    entry[ORDER_CANCEL] = "0";
    entry[ORDER_TIME] = std::to_string(NowSeconds());
    return entry;
}

bool SDKPayV3::PutPendingOrder(const std::string& orderID, const BuyItemInfo& info) {
    auto dict = ReadOrders();
    if (!dict) {
        CredentialText::Log("Fail save pending order while the order list cannot be read." + orderID);
        return false;
    }
    if (!dict->contains(orderID) && dict->size() >= ListCap()) {
        CredentialText::Log("Fail save pending order while the order list is full." + orderID);
        return false;
    }
    (*dict)[orderID] = PendingOrderEntry(info);
    return SaveOrderDict(&*dict);
}

bool SDKPayV3::AddOrder(const std::optional<std::string>& orderID, const BuyItemInfo* info) {
    if (!info) {
        CredentialText::Log("Fail add order while buy item info null.");
        return false;
    }
    if (!orderID || orderID->find_first_not_of(" \t\r\n") == std::string::npos) {
        CredentialText::Log("Fail add order while order id is null.");
        return false;
    }
    if (info->PayToken.find_first_not_of(" \t\r\n") == std::string::npos) {
        CredentialText::Log("Fail add order while pay token is null.");
        return false;
    }
    auto dict = ReadOrders();
    if (!dict) {
        CredentialText::Log("Fail add order while the order list cannot be read.");
        return false;
    }
    if (!dict->contains(*orderID) && dict->size() >= ListCap()) {
        CredentialText::Log("Fail add order while the order list is full.");
        return false;
    }
    OrderDict entry = OrderDict::object();
    for (auto& [key, value] : BuyItemInfo::DictFromBuyItemInfo(*info)) entry[key] = std::move(value);
    (*dict)[*orderID] = std::move(entry);
    return SaveOrderDict(&*dict);
}

bool SDKPayV3::DeleteOrder(const std::string& orderID) {
    auto dict = ReadOrders();
    if (!dict) return false;
    const auto it = dict->find(orderID);
    if (it == dict->end() || !it->is_object()) return true;
    (*it)[ORDER_CANCEL] = "1";
    CredentialText::Log("Delete order." + orderID);
    return SaveOrderDict(&*dict);
}

void SDKPayV3::RemoveExpiredOrder(OrderDict* dict, int days) {
    if (!dict || !dict->is_object() || dict->empty()) return;
    const std::int64_t now = NowSeconds();
    const std::int64_t limit = static_cast<std::int64_t>(days) * 86400;
    std::vector<std::string> expired;
    for (auto it = dict->begin(); it != dict->end(); ++it) {
        if (!it->is_object()) continue;
        const auto time = it->find(ORDER_TIME);
        if (time == it->end()) continue;
        std::int64_t written = 0;
        const auto text = Utils::ValueText(nlohmann::json(*time));
        if (!text || !Utils::TryParseInt64(*text, written)) {
            CredentialText::Log("Keep order without a readable time." + it.key());
            continue;
        }
        // The age in a wider type: a written time far off either way must not wrap.
        if (static_cast<__int128>(limit) < static_cast<__int128>(now) - written) expired.push_back(it.key());
    }
    if (expired.empty()) return;
    for (const std::string& key : expired) dict->erase(key);
    CredentialText::Log("Delete all expired order." + std::to_string(expired.size()));
    SaveOrderDict(dict);
}

bool SDKPayV3::SerializeObject(const std::string& localOrderFilePath, const std::vector<PaymentRecord>* data) {
    if (!data) return true;
    std::string error;
    if (Host::WriteFileAtomically(localOrderFilePath, CompletePaymentCodec::Encode(*data), &error, kFileMode))
        return true;
    Host::Log::Warning(Host::Format("[{0}]:SerializeObject error {1}", localOrderFilePath, error));
    return false;
}

std::optional<std::vector<PaymentRecord>> SDKPayV3::DeserializeObject(const std::string& localOrderFilePath) {
    PaymentList read = ReadPayments(localOrderFilePath);
    if (read.state == ListState::Failed)
        Host::Log::Warning(Host::Format("[{0}]:DeserializeObject error {1}", localOrderFilePath, read.error));
    if (read.state != ListState::Ok) return std::nullopt;
    return std::move(read.list);
}

bool SDKPayV3::SaveCompletePayment(const std::string& path, const PaymentRecord& record) {
    CredentialText::Log("=>SaveCompletePayment...path: " + path);
    const std::string* orderID = OrderIdOf(record);
    // A record without an order (a store answer that was no JSON object) can never be verified nor
    // removed by its verification: kept, it would be verified again at every start for ever.
    if (!orderID || orderID->empty()) {
        CredentialText::Log("Fail save complete payment while the record has no order_id.");
        return false;
    }
    PaymentList read = ReadPayments(path);
    if (read.state == ListState::Failed) {
        CredentialText::Log("Fail save complete payment while the list cannot be read." + read.error);
        return false;
    }
    if (read.state == ListState::Unreadable) {
        // Its payments are not verified yet: keep the bytes for a later look before starting anew.
        const std::string bad = path + ".bad";
        std::error_code ec;
        fs::rename(path, bad, ec);
        if (ec) {
            CredentialText::Log("Fail save complete payment while the unreadable list cannot be kept." + ec.message());
            return false;
        }
        CredentialText::Log("Keep unreadable complete payment list as " + bad);
    }
    bool present = false;
    for (const PaymentRecord& kept : read.list) {
        const std::string* id = OrderIdOf(kept);
        if (id && *id == *orderID) present = true;
    }
    if (!present) {
        if (read.list.size() >= ListCap()) {
            CredentialText::Log("Fail save complete payment while the list is full.");
            return false;
        }
        read.list.push_back(record);
    }
    return SerializeObject(path, &read.list);
}

bool SDKPayV3::DeleteCompletePayment(const std::string& path, const PaymentRecord& record) {
    CredentialText::Log("=>DeleteCompletePayment...path: " + path);
    const std::string* orderID = OrderIdOf(record);
    if (!orderID) {
        CredentialText::Log("<=DeleteCompletePayment e:the record has no order_id");
        return false;
    }
    PaymentList read = ReadPayments(path);
    if (read.state == ListState::Failed) {
        CredentialText::Log("<=DeleteCompletePayment e:" + read.error);
        return false;
    }
    if (read.list.empty()) {
        CredentialText::Log("DeleteCompletePayment  error! local list is empty! return");
        return true;
    }
    for (auto it = read.list.begin(); it != read.list.end(); ++it) {
        const std::string* id = OrderIdOf(*it);
        if (!id || *id != *orderID) continue;
        read.list.erase(it);
        if (!SerializeObject(path, &read.list)) {
            CredentialText::Log("<=DeleteCompletePayment e:the list cannot be written");
            return false;
        }
        break;
    }
    CredentialText::Log("<=DeleteCompletePayment");
    return true;
}

}  // namespace Vyn
