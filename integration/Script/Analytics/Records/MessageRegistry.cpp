#include "integration/Script/Analytics/Records/MessageRegistry.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

namespace Qor::Proto {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, MessageRegistry::Creator, std::less<>> creators;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void MessageRegistry::Register(std::string_view fullName, Creator creator) {
    const std::size_t dot = fullName.rfind('.');
    const std::string_view simple = dot == std::string_view::npos ? fullName : fullName.substr(dot + 1);
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.creators.insert_or_assign(std::string(simple), std::move(creator));
}

std::unique_ptr<IMessage> MessageRegistry::Create(std::string_view simpleName) {
    Creator creator;
    {
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        const auto found = r.creators.find(simpleName);
        if (found == r.creators.end())
            throw std::out_of_range("no message type is registered as " + std::string(simpleName));
        creator = found->second;
    }
    return creator();
}

bool MessageRegistry::Contains(std::string_view simpleName) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.creators.find(simpleName) != r.creators.end();
}

}  // namespace Qor::Proto
