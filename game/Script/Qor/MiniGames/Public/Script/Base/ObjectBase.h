// MiniGame::Common::ObjectBase: the root of the framework's plain (non-component) objects, which
// carry a life status that their owners move along. Nothing checks the order of the steps. Main thread.
#pragma once

#include <string>

#include "host/base/EnumNames.h"

namespace MiniGame::Common {

enum class BaseStatus { Default = 0, Awoke = 1, Destroying = 2, Destroyed = 3 };
HOST_ENUM_NAMES(BaseStatus, Default, Awoke, Destroying, Destroyed);

class ObjectBase {
public:
    virtual ~ObjectBase() = default;

    virtual void Awake();
    virtual void OnDestroying();
    virtual void OnDestroy();

    bool IsDestroying() const;
    bool IsDestroyed() const;
    // The status value's name ("Awoke").
    std::string GetBaseStatusString() const;
    BaseStatus Status() const { return m_BaseStatus; }

protected:
    BaseStatus m_BaseStatus = BaseStatus::Default;
};

}  // namespace MiniGame::Common
