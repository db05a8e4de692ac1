#include "integration/Script/CustomerServices/CustomerServices.h"

#include <memory>

#include "host/loop/EngineLocal.h"
#include "integration/Script/CustomerServices/AICustomerService.h"

namespace Qor {

namespace {
struct State {
    explicit State(Host::EngineContext&) {}
    std::unique_ptr<ICustomerService> m_Instance;
};
Host::EngineLocal<State> g_state;
}  // namespace

ICustomerService* CustomerServices::Instance() {
    State* state = g_state.Get();
    if (!state) return nullptr;
    if (!state->m_Instance) state->m_Instance = std::make_unique<AICustomerService>();
    return state->m_Instance.get();
}

}  // namespace Qor
