// Vyn::Names: the services client's named services. So far the least the transport needs: the
// index of each named service, its service name, and its base address, which the running host's
// services file gives until the name service's own answer is read. Any thread (GetServerUrl: the
// main thread).
#pragma once

#include <string>

#include "host/base/EnumNames.h"

namespace Vyn {

class Names {
public:
    // The services environment the app runs against.
    enum class Env { gold = 0, beta = 1, dev = 2 };

    enum class ServerName {
        Name = -2,
        Undefined = -1,
        Auth = 0,
        Antiaddiction = 1,
        Chat = 2,
        Translate = 3,
        GateWay = 4,
        Message = 5,
        Pay = 6,
        Mailserver = 7,
        Collector = 8,
        FileServerCN = 9,
        FileServerEN = 10,
        Aics = 11,
        Cproxy = 12,
        PayH5 = 13,
    };

    // The one instance.
    static Names& SharedInstance();

    // The service name of an index ("collector" for Collector); the index's own name where the
    // list of services has none ("Name", "Undefined"). Never fails.
    std::string ConvertServiceName(ServerName serverName) const;
    // The base address of a service, "" (with an error line) when none is known.
    std::string GetServerUrl(ServerName serverName) const;
};
HOST_ENUM_NAMES(Names::ServerName, Name, Undefined, Auth, Antiaddiction, Chat, Translate, GateWay, Message, Pay,
                Mailserver, Collector, FileServerCN, FileServerEN, Aics, Cproxy, PayH5);
HOST_ENUM_NAMES(Names::Env, gold, beta, dev);

}  // namespace Vyn
