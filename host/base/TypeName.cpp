/*
 * Turns compiler type names into readable text and cuts that text down to its last component; both
 * functions work on their arguments alone.
 */
#include "host/base/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Host {

std::string Demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle allocates the text with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                               std::free);
    return (status == 0 && out) ? std::string(out.get()) : std::string(mangled);
}

std::string ShortTypeName(std::string_view fullName) {
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < fullName.size(); ++i) {
        const char c = fullName[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        // Only a "::" at depth zero moves the start: "Host::Ref<Host::Object>" stops at 6, and the
        // inner qualifier stays.
        if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') start = i + 2;
    }
    return std::string(fullName.substr(start));
}

}  // namespace Host
