#include "common/Runtime/Utils/CoroutineMgr.h"

#include <exception>
#include <stdexcept>

#include "common/Runtime/Debug/D.h"
#include "host/base/Log.h"
#include "host/object/World.h"
#include "host/routine/RoutineManagerImpl.h"

template class Host::RoutineManager<Qor::CoroutineMgr>;

namespace Qor {

void CoroutineMgr::ReportError(const std::string& line) {
    D::Error(line);
}

void CoroutineMgr::RunDelayed(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        throw std::runtime_error("DelayCallImp: " + std::string(e.what()) + ":" + Host::CaptureStackTrace(2));
    }
}

CoroutineMgr* CoroutineMgr::CreateHost() {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::CreateHost");
    if (CoroutineMgr* live = Instance()) return live;
    if (!MakeState()) return nullptr;
    Host::World* world = Host::World::Current();
    if (!world) return nullptr;
    Host::GameObject* go = world->CreateGameObject("CoroutineMgr");
    world->DontDestroyOnLoad(go);
    return go->AddComponent<CoroutineMgr>();
}

void CoroutineMgr::Reset() {
    HOST_MAIN_THREAD_ONLY("CoroutineMgr::Reset");
    ResetState();
}

}  // namespace Qor
