// Vyn::GraphicsDeviceTable: the graphics chips whose strength is known, by the exact name the
// engine reports. Both choices of a default render level read it: the device foundation's (a chip
// of its own list takes one or two levels off what the processor gives) and the framework's render
// quality (a listed chip gives its level). Immutable; any thread.
#pragma once

#include <string_view>

namespace Vyn {

struct GraphicsDeviceEntry {
    std::string_view name;
    // The level the chip gives: 0 low, 1 medium, 2 high.
    int level;
    // The levels the device foundation takes off for it: 1 or 2, 0 for a chip its list leaves out.
    int penalty;
};

class GraphicsDeviceTable {
public:
    // The entry of the chip named so, or null for a chip not listed.
    static const GraphicsDeviceEntry* Find(std::string_view name);
};

}  // namespace Vyn
