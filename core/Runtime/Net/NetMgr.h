// Qor::NetMgr: the static holder of the one game-server connector: it makes and destroys it, ties
// it to the application's quit and forwards the per-step pump. Main thread. The connector names
// its operations take are passed on at creation and otherwise ignored.
#pragma once

#include <memory>
#include <string>

namespace Qor {

class NetConnector;

class NetMgr {
public:
    // Destroys the connector when the application quits.
    static void Init();
    // One pass of the received-message pump; the driver calls it once per fixed step.
    static void FixedUpdate();
    // Destroys the held connector, then makes and keeps a new one.
    static std::shared_ptr<NetConnector> CreateConnector(const std::string& name);
    // Forgets the held connector, then disconnects it; its error goes to the exception log.
    static void DestroyConnector(const std::string& name);
    static void DestroyConnectorAll();
    static std::shared_ptr<NetConnector> GetConnector(const std::string& name);
};

}  // namespace Qor
