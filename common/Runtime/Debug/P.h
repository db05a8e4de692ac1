// Qor::P: begin and end marks of named sections, for a profiler to hook; they cost nothing and
// record nothing. Any thread.
#pragma once

#include <string_view>

namespace Qor {

class P {
public:
    static void B(std::string_view /*name*/) {}
    static void _B(std::string_view /*name*/) {}
    static void E() {}
    static void _E() {}
};

}  // namespace Qor
