/*
 * Keeps one record per owner in a map keyed by the object's address, with a reference that shows
 * whether that object still lives. A load records its url through UpdateLoadingSession and asks
 * ValidateLoadingSession before using its result. If an image asks for "a" and then "b", the check
 * for "a" fails and only "b" passes.
 */
#include "resources/Runtime/ImageLoadSessionManager.h"

#include <string>
#include <unordered_map>

#include "common/Runtime/Utils/ListPool.h"
#include "host/loop/EngineLocal.h"
#include "host/object/Object.h"

namespace Qor::ResourceManagement {

namespace {
struct Session {
    // Tells a destroyed image from a new one at the same address.
    Host::Ref<const Host::Object> image;
    std::string url;
};
struct Sessions {
    explicit Sessions(Host::EngineContext& /*engine*/) {}
    std::unordered_map<const Host::Object*, Session> m_LoadingSessions;
};
Host::EngineLocal<Sessions> g_sessions;
}  // namespace

void ImageLoadSessionManager::UpdateLoadingSession(const Host::Object* owner, std::string_view url) {
    Sessions* s = g_sessions.Get();
    if (!s || !owner) return;
    Session& session = s->m_LoadingSessions[owner];
    // An address can be reused after its object is destroyed; the old reference then no longer
    // yields this owner and is bound anew.
    if (session.image.Get() != owner) session.image.Reset(owner);
    session.url.assign(url);
}

bool ImageLoadSessionManager::ValidateLoadingSession(const Host::Object* owner, std::string_view url) {
    const Sessions* s = g_sessions.Peek();
    if (!s || !owner) return false;
    const auto it = s->m_LoadingSessions.find(owner);
    return it != s->m_LoadingSessions.end() && it->second.image.Get() == owner && it->second.url == url;
}

void ImageLoadSessionManager::CleanInvalidSessions() {
    Sessions* s = g_sessions.Peek();
    if (!s || s->m_LoadingSessions.empty()) return;
    // Erasing inside the range loop would invalidate its iterator, so the keys are gathered first.
    // They serve only as addresses, since their objects are already gone.
    auto* gone = Utility::ListPool<const Host::Object*>::Get();
    for (const auto& [owner, session] : s->m_LoadingSessions)
        if (!session.image) gone->push_back(owner);
    for (const Host::Object* owner : *gone) s->m_LoadingSessions.erase(owner);
    Utility::ListPool<const Host::Object*>::Release(gone);
}

std::size_t ImageLoadSessionManager::SessionCount() {
    const Sessions* s = g_sessions.Peek();
    return s ? s->m_LoadingSessions.size() : 0;
}

}  // namespace Qor::ResourceManagement
