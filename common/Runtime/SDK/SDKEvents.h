// The events a service adapter may take part in: each adapter that implements one of these
// interfaces receives it from Qor::SDKManager. Main thread.
#pragma once

#include <memory>

#include "common/Runtime/SDK/ISDKContext.h"

namespace Qor {

// The marker every adapter event derives from.
class ISDKEvent {
public:
    virtual ~ISDKEvent() = default;
};

class ISDKContextChanged : public virtual ISDKEvent {
public:
    virtual void OnContextChanged(const std::shared_ptr<ISDKContext>& context) = 0;
};

class IApplicationFocus : public virtual ISDKEvent {
public:
    virtual void OnApplicationFocus(bool isFocus) = 0;
};

class IApplicationPause : public virtual ISDKEvent {
public:
    virtual void OnApplicationPause(bool isPause) = 0;
};

}  // namespace Qor
