// Dumper: one line of text for an object graph (lists, maps, strings, values and the public
// properties of registered class instances), for logging protocol messages. Main thread only: all
// dumps share one builder, so a dump must not start from inside a getter being dumped.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/base/Any.h"
#include "host/reflect/TypeInfo.h"
#include "host/reflect/TypeRegistry.h"

class Dumper {
public:
    // A dictionary whose keys are not texts, in its own order.
    using Pairs = std::vector<std::pair<Host::Any, Host::Any>>;
    // Deeper graphs (a graph that refers back to itself) end the dump with "Dump Failed: ".
    static constexpr int MaxDepth = 64;

    // `hint` then the dump of `obj`. Lists are std::vector<Host::Any> (or of texts and numbers),
    // maps std::map / std::unordered_map from text to Host::Any or Pairs, class instances
    // Host::Instance. A failure appends "Dump Failed: " and its message after what was written.
    static std::string DumpAsString(const Host::Any& obj, std::string_view hint = {});
    // A registered class instance, passed by reference.
    template <typename T>
    requires(!std::is_same_v<T, Host::Any>) static std::string DumpAsString(const T& obj, std::string_view hint = {}) {
        if (const Host::TypeInfo* type = Host::TypeRegistry::Of<T>())
            return DumpAsString(Host::Any(Host::Instance{type, const_cast<T*>(&obj)}), hint);
        return DumpAsString(Host::Any(obj), hint);
    }

private:
    static void Dump(const Host::Any& obj, int depth);
    static std::string _text;
};
