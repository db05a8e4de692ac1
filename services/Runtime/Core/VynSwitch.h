// Vyn::VynSwitch: the server's feature switches of the services client. So far the least the name
// service needs: it keeps the last switch object the switch probe handed over, for the running
// host. Main thread.
#pragma once

#include <nlohmann/json.hpp>

namespace Vyn {

class VynSwitch {
public:
    // Replaces the switches with `switches` (an object; anything else counts as none).
    static void UpdateSwitchFromServer(const nlohmann::json& switches);
    // The last switch object; empty before the first.
    static nlohmann::json switchDict();
};

}  // namespace Vyn
