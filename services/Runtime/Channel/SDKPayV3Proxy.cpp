/*
 * Keeps the running host's pay channels by provider string and supplies the default product query
 * for a product list. Register fills the map, while P and direct users of Proxies() read it. The
 * default query reduces the list to product ids, calls the id form that a channel overrides, and
 * turns the JSON text of its answer back into entries. If a channel overrides neither form, the
 * callback never comes.
 */
#include "services/Runtime/Channel/SDKPayV3Proxy.h"

#include "host/base/Format.h"
#include "host/loop/EngineLocal.h"
#include "services/Runtime/Channel/VynProductList.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/ValueText.h"

namespace Vyn {

namespace {
struct Registry {
    explicit Registry(Host::EngineContext&) {}
    std::unordered_map<std::string, std::shared_ptr<SDKPayV3Proxy>> proxies;
};
Host::EngineLocal<Registry> g_registry;
}  // namespace

std::unordered_map<std::string, std::shared_ptr<SDKPayV3Proxy>>& SDKPayV3Proxy::Proxies() {
    if (Registry* registry = g_registry.Get()) return registry->proxies;
    // Process-wide: the stand-in for calls made while no host runs; emptied on every read.
    static thread_local std::unordered_map<std::string, std::shared_ptr<SDKPayV3Proxy>> none;
    // A channel registered while no host runs is dropped here at the next access, so it cannot
    // leak into later lookups.
    none.clear();
    return none;
}

bool SDKPayV3Proxy::Register(std::shared_ptr<SDKPayV3Proxy> p) {
    if (!p) return false;
    // Copied before the move below, because the refusal line still needs the name when `p` may
    // have given up its channel.
    const std::string mode = p->Mode();
    if (!Proxies().emplace(mode, std::move(p)).second) {
        if (Utils::LogUtil* log = Utils::LogUtil::I())
            log->LogError("A pay channel for provider " + mode + " is registered already; the second is refused");
        return false;
    }
    return true;
}

std::shared_ptr<SDKPayV3Proxy> SDKPayV3Proxy::P(const std::optional<std::string>& mode) {
    if (!mode) return nullptr;
    auto& proxies = Proxies();
    const auto it = proxies.find(*mode);
    return it == proxies.end() ? nullptr : it->second;
}

}  // namespace Vyn

namespace Vyn {

void SDKPayV3Proxy::ProductList(std::shared_ptr<VynProductList> vynProductList, OnSkuDetailsQueryResponse callBack,
                                const Host::Any& extension) {
    std::vector<std::string> ids;
    // Only the keys are used. A missing list yields no ids, yet the query still goes out, so the
    // answer comes from the channel.
    if (vynProductList && vynProductList->InAppProductList)
        for (auto it = vynProductList->InAppProductList->begin(); it != vynProductList->InAppProductList->end(); ++it)
            ids.push_back(it.key());
    // The count tells a missing list (-1) from an empty one (0); idCount is 0 for both.
    if (Utils::LogUtil* log = Utils::LogUtil::I())
        log->Log(Host::Format("Default get 3rd product list.count = {0} idCount = {1}",
                              vynProductList && vynProductList->InAppProductList
                                  ? static_cast<long long>(vynProductList->InAppProductList->size())
                                  : -1LL,
                              ids.size()));
    // The vector argument selects the id form, and the virtual call lands in the channel's
    // override.
    ProductList(
        ids,
        [callBack = std::move(callBack)](SDKPayV3ErrorCode code, const std::string& message, Host::Any data) {
            if (Utils::LogUtil* log = Utils::LogUtil::I())
                log->Log("Finish default get 3rd product list.code=" + Host::ToString(code) + " message=" + message);
            ProductEntries list;
            if (data.has_value()) {
                const auto json = Utils::ParseReply(Network::Http::HeaderValueText(data, ""));
                if (json.is_array()) {
                    // Created before the loop so that an empty array gives an empty list, not
                    // none. For example, [{"a":1},5] gives one entry, [] gives zero entries, and
                    // {} leaves the list without a value.
                    list.emplace();
                    for (const auto& item : json)
                        if (item.is_object()) list->push_back(nlohmann::ordered_json(item));
                }
            }
            // The channel's code passes through unchanged even when the data could not be read as
            // an array, so a success code can come with no list and the receiver must check both.
            if (callBack) callBack(code, message, std::move(list));
        },
        extension);
}

}  // namespace Vyn
