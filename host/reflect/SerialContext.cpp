/*
 * Listener targets go through the virtual ResolveObject and WriteReference, so a resolver
 * overriding only those handles reference nodes, while a plain path string gives null.
 */
#include "host/reflect/SerialContext.h"

#include "host/reflect/ValueCodec.h"

namespace Host {

GameObject* ReferenceResolver::ResolveTarget(const nlohmann::json& node) {
    if (!node.is_object() || !node.contains("ref")) return nullptr;
    return Detail::PickReference<GameObject>(ResolveObject(node));
}

nlohmann::json ReferenceResolver::WriteTarget(const GameObject& go) {
    return WriteReference(go);
}

}  // namespace Host
