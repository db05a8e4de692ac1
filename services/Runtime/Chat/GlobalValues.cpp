/*
 * Keeps the app's chat handler per running host, while the internal handler is one instance for
 * the process. Callers reach the first through the second.
 */
#include "services/Runtime/Chat/GlobalValues.h"

#include <utility>

#include "host/loop/EngineLocal.h"
#include "services/Runtime/Chat/InternalChatHandler.h"

namespace Vyn::Chat {

namespace {
struct Slots {
    explicit Slots(Host::EngineContext& /*engine*/) {}
    std::shared_ptr<IChatClientHandler> external;
};
Host::EngineLocal<Slots> g_slots;
}  // namespace

IChatClientHandler& GlobalValues::chatClientHandler() {
    return InternalChatHandler::I();
}

std::shared_ptr<IChatClientHandler> GlobalValues::externalChatHandler() {
    // Reading can find no slots, which gives the same null as an unset handler.
    const Slots* slots = g_slots.Peek();
    return slots ? slots->external : nullptr;
}

void GlobalValues::SetExternalChatHandler(std::shared_ptr<IChatClientHandler> handler) {
    if (Slots* slots = g_slots.Get()) slots->external = std::move(handler);
}

}  // namespace Vyn::Chat
