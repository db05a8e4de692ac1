// Vyn::PlainHttp: whether the services client may reach an address that a server named (a service
// address of the name service, a log upload address of the switches) over plain http. Only https
// is taken, unless the deployment allows plain http for the running host, or the services file
// given at start is one of plain http (its name service is an http address, as the loopback
// services write it in their --http mode). Main thread.
#pragma once

#include <string_view>

namespace Vyn {

class PlainHttp {
public:
    // Whether plain http is allowed for the running host.
    static bool Allowed();
    // Allows plain http for the running host (or takes that back): a setting of the host, which
    // goes with its run.
    static void Allow(bool allowed);

    // Whether `schema` names an unencrypted web transport ("http" or "ws", in any letter case).
    static bool IsPlainSchema(std::string_view schema);
    // Whether `url` may be reached: any address but a plain http or ws one, which only while
    // plain http is allowed.
    static bool Permits(std::string_view url);
};

}  // namespace Vyn
