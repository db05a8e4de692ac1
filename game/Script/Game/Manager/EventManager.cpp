/*
 * Keeps, for each event name, a shared immutable list of listeners and calls them when the event
 * is raised. StartListening and StopListening build a changed copy and swap it in, while
 * TriggerEvent holds on to the list it found.
 */
#include "game/Script/Game/Manager/EventManager.h"

#include "game/Script/Game/Manager/ManagerPatchNumbers.h"
#include "host/base/Threads.h"
#include "host/reflect/TypeRegistration.h"

namespace {
const Host::TypeRegistration kEventManager = Host::RegisterType<EventManager>("EventManager").Base<Host::Behaviour>();
}  // namespace

void EventManager::StartListening(const std::string& eventName, GameEventHandler listener) {
    BRASK_PATCH_HOOK_VOID(Brask::HotFix::PatchNo::EventManager_StartListening, eventName);
    HOST_MAIN_THREAD_ONLY("EventManager::StartListening");
    // A new name gets a null slot here, which is filled before the method returns; the other
    // methods rely on that and do not test for null.
    std::shared_ptr<const Listeners>& slot = eventDictionary[eventName];
    auto next = slot ? std::make_shared<Listeners>(*slot) : std::make_shared<Listeners>();
    next->push_back(std::move(listener));
    slot = std::move(next);
}

void EventManager::StopListening(const std::string& eventName, const GameEventHandler& listener) {
    BRASK_PATCH_HOOK_VOID(Brask::HotFix::PatchNo::EventManager_StopListening, eventName);
    HOST_MAIN_THREAD_ONLY("EventManager::StopListening");
    const auto it = eventDictionary.find(eventName);
    if (it == eventDictionary.end()) return;
    const Listeners& current = *it->second;
    // Runs from the back so that the latest of equal listeners goes first: with A, B, A
    // registered, removing A tests index 2 and leaves A, B.
    for (std::size_t i = current.size(); i-- > 0;) {
        if (!(current[i] == listener)) continue;
        // The entry goes with its last listener, so the map holds no empty lists. `current` is not
        // to be used after the erase.
        if (current.size() == 1) {
            eventDictionary.erase(it);
            return;
        }
        auto next = std::make_shared<Listeners>(current);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        it->second = std::move(next);
        return;
    }
}

void EventManager::TriggerEvent(const std::string& eventName, EventData* data) {
    BRASK_PATCH_HOOK_VOID(Brask::HotFix::PatchNo::EventManager_TriggerEvent, eventName);
    HOST_MAIN_THREAD_ONLY("EventManager::TriggerEvent");
    const auto it = eventDictionary.find(eventName);
    if (it == eventDictionary.end()) return;
    // Held for the whole raise: changes meanwhile make new lists.
    const std::shared_ptr<const Listeners> listeners = it->second;
    // Every listener gets the same `data` pointer, so a parameter changed by one is seen by those
    // after it.
    for (const GameEventHandler& listener : *listeners) listener(data);
}
