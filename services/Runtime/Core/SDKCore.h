// Vyn::SDKCore: the services client's request helper. So far its method enumeration, whose value
// names are the method words the transports send. Plain values.
#pragma once

#include "host/base/EnumNames.h"

namespace Vyn {

class SDKCore {
public:
    enum class Method {
        Get = 0,
        Head = 1,
        Post = 2,
        Put = 3,
        Delete = 4,
        Patch = 5,
        Merge = 6,
        Options = 7,
        TCP = 8,
        UDP = 9
    };
};
HOST_ENUM_NAMES(SDKCore::Method, Get, Head, Post, Put, Delete, Patch, Merge, Options, TCP, UDP);

}  // namespace Vyn
