// Qor::SDKAction: one unit of work handed to the main thread through Qor::SDKManager: a callback
// and the value it is called with. Made on any thread, run on the main thread.
#pragma once

#include <functional>
#include <utility>

#include "host/base/Any.h"

namespace Qor {

struct SDKAction {
    using Action = std::function<void(const Host::Any& userData)>;

    SDKAction() = default;
    SDKAction(Action action, Host::Any userData) : m_Action(std::move(action)), m_UserData(std::move(userData)) {}

    void Run() const {
        if (m_Action) m_Action(m_UserData);
    }

    Action m_Action;
    Host::Any m_UserData;
};

}  // namespace Qor
