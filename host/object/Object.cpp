/*
 * Gives each object an id from an atomic counter starting at 1 and names its dynamic type.
 */
#include "host/object/Object.h"

#include <atomic>
#include <typeinfo>

#include "host/base/TypeName.h"

namespace Host {

namespace {
std::atomic<int> g_nextInstanceId{1};
}

Object::Object() : instanceId_(g_nextInstanceId.fetch_add(1)) {}

Object::~Object() = default;

std::string Object::TypeName() const { return TypeNameOf(typeid(*this)); }

}  // namespace Host
