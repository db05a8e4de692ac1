// Qor::ISDKContext: the app's context handed to the service adapters (the app passes its
// information provider). Main thread.
#pragma once

namespace Qor {

class ISDKContext {
public:
    virtual ~ISDKContext() = default;
    virtual bool Debug() const = 0;
};

}  // namespace Qor
