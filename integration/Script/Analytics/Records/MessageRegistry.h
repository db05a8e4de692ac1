// Qor::Proto::MessageRegistry: the message types by simple name, each with the creator of an
// empty message, so that a stored encoding can be read back into a record of the named type.
// Filled at start-up, then read; any thread.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "integration/Script/Analytics/Records/IMessage.h"

namespace Qor::Proto {

class MessageRegistry {
public:
    using Creator = std::function<std::unique_ptr<IMessage>()>;

    // Keys the type by the part of `fullName` after its last '.'; registering a name again
    // replaces its creator.
    static void Register(std::string_view fullName, Creator creator);
    // A new empty message of the type; an unknown name throws std::out_of_range.
    static std::unique_ptr<IMessage> Create(std::string_view simpleName);
    static bool Contains(std::string_view simpleName);
};

}  // namespace Qor::Proto
