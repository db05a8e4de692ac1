// The pay service's product catalogue.
#include "services/Runtime/Channel/VynProductList.h"

#include <stdexcept>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "services/Runtime/Utils/ValueText.h"

namespace Vyn {

namespace {

// Looks the key up in the catalogue's own storage, so the returned pointer is good only while the
// catalogue lives and its list is left unchanged. A list that is none, a list that is no object
// and a key that is none all give nullptr, as an unknown key does.
const VynProductList::Entry* Find(const std::optional<VynProductList::Entry>& dict,
                                  const std::optional<std::string>& id) {
    if (!id || !dict || !dict->is_object()) return nullptr;
    const auto it = dict->find(*id);
    return it == dict->end() ? nullptr : &*it;
}

}  // namespace

void VynProductList::TakeEntries(const nlohmann::json& array, Entry& into) {
    for (const auto& entry : array) {
        // This test has to come before the read below: operator[] on a const json has undefined
        // behaviour for a missing key.
        if (!entry.is_object() || !entry.contains("cp_product"))
            throw std::invalid_argument("a catalogue entry is no object with \"cp_product\"");
        const auto& key = entry["cp_product"];
        if (!key.is_string() || key.get<std::string>().empty()) continue;
        // A repeated key overwrites the value but keeps the place of its first occurrence, as
        // ordered_json holds keys in insertion order.
        into[key.get<std::string>()] = Entry(entry);
    }
}

VynProductList::ParseResult VynProductList::Parse(const std::optional<std::string>& reply) {
    using Code = SDKPayV3ErrorCode;
    if (!reply || Host::TextUtil::IsNullOrWhiteSpace(*reply))
        return {Code::IAS_ERROR_UNKNOWN_ERROR, "Parse VYN product list failed! Vyn product list is null.", nullptr};
    // Created outside the try so that the catch can still hand back what was read: when the second
    // "buy_list" entry is bad, the list holds the subscriptions and the first in-app product.
    auto list = std::make_shared<VynProductList>();
    try {
        const auto json = Utils::ParseReply(*reply);
        if (json.is_object()) {
            if (const auto it = json.find("subscription_buy_list"); it != json.end() && it->is_array()) {
                // Set before any entry is read, so an empty array leaves an empty object while a
                // missing one leaves none; the two tests after the reading tell these cases apart.
                list->SubscriptionProductList = Entry::object();
                TakeEntries(*it, *list->SubscriptionProductList);
            }
            if (const auto it = json.find("buy_list"); it != json.end() && it->is_array()) {
                list->InAppProductList = Entry::object();
                TakeEntries(*it, *list->InAppProductList);
            }
        }
        if (!list->InAppProductList && !list->SubscriptionProductList)
            return {Code::IAS_ERROR_JSON_ERROR, "Get VYN product list is json error!", list};
        // Both lists must be present and empty to end here; {"buy_list":[]} alone passes both
        // tests and succeeds with an empty catalogue.
        if (list->InAppProductList && list->SubscriptionProductList && list->InAppProductList->empty() &&
            list->SubscriptionProductList->empty())
            return {Code::IAS_ERROR_JSON_ERROR, "Get VYN product list is empty!", list};
        return {Code::IAS_SUCCESS, "success", list};
    } catch (...) {
        return {Code::IAS_ERROR_JSON_ERROR,
                Host::Format("Exception parse VYN product list is json error! e:{0}, data:{1}",
                             Host::CaughtException::Current().message, *reply),
                list};
    }
}

const VynProductList::Entry* VynProductList::FindInAppProduct(const std::optional<std::string>& productId) const {
    return Find(InAppProductList, productId);
}

const VynProductList::Entry* VynProductList::FindSubscriptionProduct(
    const std::optional<std::string>& productId) const {
    return Find(SubscriptionProductList, productId);
}

const VynProductList::Entry* VynProductList::FindProduct(const std::optional<std::string>& productId) const {
    // For a key in both lists the in-app entry hides the subscription.
    if (const Entry* entry = FindInAppProduct(productId)) return entry;
    return FindSubscriptionProduct(productId);
}

const VynProductList::Entry* VynProductList::FindProductDict(const std::optional<std::string>& productId) const {
    const Entry* entry = FindProduct(productId);
    return entry && entry->is_object() ? entry : nullptr;
}

}  // namespace Vyn
