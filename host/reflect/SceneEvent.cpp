/*
 * Turns JSON listener nodes into calls on live objects. ReadStored copies each node and has Bind
 * resolve its target, type, operation and argument; Invoke then works from the bound fields
 * without looking names up again, and WriteStored starts from the kept node. A non-null
 * `operation` is the mark of a bound listener that both Invoke and WriteStored go by, so Bind sets
 * it only after its last check.
 */
#include "host/reflect/SceneEvent.h"

#include "host/base/Log.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeInfo.h"
#include "host/reflect/TypeRegistry.h"
#include "host/reflect/ValueCodec.h"

namespace Host {

using nlohmann::json;

namespace {

// How a fault names the value a listener gives or an operation takes.
std::string KindName(std::type_index type) {
    if (type == typeid(void)) return "no argument";
    if (type == typeid(int)) return "an int";
    if (type == typeid(float)) return "a float";
    if (type == typeid(std::string)) return "a text";
    if (type == typeid(bool)) return "a bool";
    return "a value of its own type";
}

// Reads into a local first, so `out` stays untouched when the read fails. The Any ends up holding
// exactly a V, which is the type Bind later compares with the operation's parameter.
template <typename V>
bool ReadArgument(const json& j, Any& out, SerialContext& ctx, std::string& why) {
    V value{};
    if (!Detail::ReadValue<V>(j, value, ctx, why)) return false;
    out = std::move(value);
    return true;
}

// A listener's target or object argument: a path text or a reference node.
bool NamesObject(const json& j) {
    return j.is_string() || (j.is_object() && j.contains("ref"));
}

// The object or component of `go` that is a `type`, with its registered type; null when none is.
Object* Pick(GameObject& go, const TypeInfo& type, const TypeInfo*& found) {
    // The object itself is tried before its components, so a type that both satisfy, such as
    // Host.Object, picks the GameObject.
    const TypeInfo* own = TypeRegistry::Of(typeid(go));
    if (own && own->IsAssignableTo(type)) {
        found = own;
        return &go;
    }
    for (const auto& c : go.components()) {
        if (c->IsDestroyed()) continue;
        // Looks up the component's dynamic type. One whose own class has no TypeInfo is passed
        // over, even if a base class of it is registered.
        const TypeInfo* t = TypeRegistry::Of(typeid(*c));
        if (t && t->IsAssignableTo(type)) {
            found = t;
            return c.get();
        }
    }
    return nullptr;
}

}  // namespace

// Fills `l` in stages: kind and arguments may already be set when a later check fails, so the
// caller must reset the listener on a fault. `n` and `objectArgument` point into l.node, which
// must not change while this runs.
std::string StoredListeners::Bind(Listener& l, SerialContext& ctx) const {
    const json& n = l.node;
    if (!n.is_object()) return "it is not an object";
    const auto target = n.find("target");
    if (target == n.end() || !NamesObject(*target)) return "its target is not a path or a reference";
    const auto typeName = n.find("type");
    if (typeName == n.end() || !typeName->is_string()) return "its type is not a text";
    const auto opName = n.find("operation");
    if (opName == n.end() || !opName->is_string()) return "its operation is not a text";

    // The argument's shape first: a fault of the file is reported the same whatever it names.
    const json* objectArgument = nullptr;
    if (const auto invoked = n.find("invoked"); invoked != n.end()) {
        if (!invoked->is_boolean()) return "'invoked' is not true or false";
        // "invoked": false reads the same as leaving the key out, so an argument may still follow.
        if (invoked->get<bool>()) l.kind = ArgumentKind::Invoked;
    }
    if (const auto a = n.find("argument"); a != n.end()) {
        if (l.kind == ArgumentKind::Invoked) return "it takes both an argument and the invoked value";
        // For {"int": 3} the single key "int" becomes the kind and 3 the value; an empty object or
        // two keys are refused.
        if (!a->is_object() || a->size() != 1) return "its argument is not one {\"<kind>\": <value>}";
        const std::string& kind = a->begin().key();
        const json& v = a->begin().value();
        std::string fault;
        if (kind == "int") {
            l.kind = ReadArgument<int>(v, l.argument, ctx, fault) ? ArgumentKind::Int : ArgumentKind::None;
        } else if (kind == "float") {
            l.kind = ReadArgument<float>(v, l.argument, ctx, fault) ? ArgumentKind::Float : ArgumentKind::None;
        } else if (kind == "text") {
            l.kind = ReadArgument<std::string>(v, l.argument, ctx, fault) ? ArgumentKind::Text : ArgumentKind::None;
        } else if (kind == "bool") {
            l.kind = ReadArgument<bool>(v, l.argument, ctx, fault) ? ArgumentKind::Bool : ArgumentKind::None;
        } else if (kind == "object") {
            if (!NamesObject(v)) return "its object argument is not a path or a reference";
            l.kind = ArgumentKind::Object;
            objectArgument = &v;
        } else {
            return "its argument kind '" + kind + "' is unknown (int, float, text, bool or object)";
        }
        // This check, not the None set above, stops a failed read; None alone would go on as a
        // listener without an argument.
        if (!fault.empty()) return "its " + kind + " argument is wrong (" + fault + ")";
    }
    // Without this the given type would be void and match an operation without a parameter,
    // binding a listener that Invoke then skips for want of a value.
    if (l.kind == ArgumentKind::Invoked && invokedType_ == typeid(void)) return "the event passes no value";

    GameObject* go = ctx.resolver ? ctx.resolver->ResolveTarget(*target) : nullptr;
    if (!IsAlive(go)) return "its target " + target->dump() + " is not found";
    const TypeInfo* type = TypeRegistry::Find(typeName->get_ref<const std::string&>());
    if (!type) return "the type '" + typeName->get<std::string>() + "' is not registered";
    const TypeInfo* targetType = nullptr;
    Object* called = Pick(*go, *type, targetType);
    if (!called) return "\"" + go->name() + "\" has no " + type->FullName();
    // The operation is looked up on the type the file names, not on the picked object's own type,
    // which may be a derived one.
    const MethodInfo* op = type->FindMethod(opName->get_ref<const std::string&>());
    if (!op) return type->FullName() + " has no registered operation '" + opName->get<std::string>() + "'";

    // The match is exact, with no conversion between kinds: {"int": 1} for an operation that takes
    // a float is refused.
    std::type_index given = typeid(void);
    switch (l.kind) {
        case ArgumentKind::None: break;
        case ArgumentKind::Int: given = typeid(int); break;
        case ArgumentKind::Float: given = typeid(float); break;
        case ArgumentKind::Text: given = typeid(std::string); break;
        case ArgumentKind::Bool: given = typeid(bool); break;
        case ArgumentKind::Invoked: given = invokedType_; break;
        case ArgumentKind::Object: {
            if (!op->objectArgument)
                return op->name + " takes " + KindName(op->parameterType) + ", the listener gives an object";
            GameObject* arg = ctx.resolver ? ctx.resolver->ResolveTarget(*objectArgument) : nullptr;
            if (!IsAlive(arg)) return "its object argument " + objectArgument->dump() + " is not found";
            // A trial conversion that only checks the type; its result is dropped, and Invoke
            // converts again at each call because the object may be gone by then.
            if (!op->objectArgument(arg).has_value())
                return "\"" + arg->name() + "\" is not of the type " + op->name + " takes";
            l.objectArgument = Ref<GameObject>(arg);
            // The conversion has already settled the match, so the comparison below is made to
            // pass.
            given = op->parameterType;
            break;
        }
    }
    if (given != op->parameterType)
        return op->name + " takes " + KindName(op->parameterType) + ", the listener gives " +
               (l.kind == ArgumentKind::Invoked ? "the invoked value, " + KindName(given) : KindName(given));
    // dynamic_cast to void* gives the address of the most derived object, which is what
    // `targetType` describes; the Object base may lie at another address under multiple
    // inheritance.
    void* self = targetType->CastTo(dynamic_cast<void*>(called), *op->declaringType);
    if (!self) return "\"" + go->name() + "\" cannot be called as " + op->declaringType->FullName();
    l.target = Ref<Object>(called);
    l.operation = op;
    l.self = self;
    return {};
}

bool StoredListeners::ReadStored(const json& j, SerialContext& ctx, std::string& why) {
    // Checked before the clear, so a value that is not a list leaves the present listeners as they
    // were.
    if (!j.is_null() && !j.is_array()) return why = "expected a list of listeners", false;
    listeners_.clear();
    if (j.is_null()) return true;
    listeners_.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        Listener& l = listeners_.emplace_back();
        // Stored before binding because Bind reads the listener's own copy.
        l.node = j[i];
        const std::string fault = Bind(l, ctx);
        if (fault.empty()) continue;
        l = Listener{};  // nothing half bound stays
        l.node = j[i];
        std::string what = "Listener " + std::to_string(i);
        if (!ctx.readingType.empty())
            what += " of '" + std::string(ctx.readingType) + "." + std::string(ctx.readingField) + "'";
        // json::value throws on anything but an object, hence the test. Missing keys print as
        // null: {"target": "A"} gives ("A" null null).
        if (l.node.is_object()) {
            const json& n = l.node;
            what += " (" + n.value("target", json()).dump() + " " + n.value("type", json()).dump() + " " +
                    n.value("operation", json()).dump() + ")";
        }
        Log::Error(what + " in " + ctx.source + " is skipped: " + fault);
    }
    // Skipped listeners do not make the read fail.
    return true;
}

void StoredListeners::WriteStored(json& out, SerialContext& ctx) const {
    out = json::array();
    for (const Listener& l : listeners_) {
        // Starting from the node as read keeps keys that this code does not know.
        json node = l.node;
        Object* called = l.target.Get();
        GameObject* go = dynamic_cast<GameObject*>(called);
        if (!go)
            if (auto* c = dynamic_cast<Component*>(called)) go = c->gameObject();
        // Targets are named again where they can be, so that copies point at the copied objects.
        if (l.operation && ctx.resolver && IsAlive(go)) {
            // When the resolver cannot name the target, the text from the file stays.
            if (json named = ctx.resolver->WriteTarget(*go); !named.is_null()) node["target"] = std::move(named);
            if (GameObject* arg = l.objectArgument.Get(); IsAlive(arg))
                if (json named = ctx.resolver->WriteTarget(*arg); !named.is_null())
                    node["argument"]["object"] = std::move(named);
        }
        out.push_back(std::move(node));
    }
}

void StoredListeners::Invoke(const Any* invoked) const {
    // By index: an operation may read more objects, never this list, but nothing here relies on it.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        const Listener& l = listeners_[i];
        if (!l.operation) continue;
        Object* called = l.target.Get();
        if (!IsAlive(called)) continue;  // destroyed after it was read
        // Inside the loop, so that a caught exception ends only this listener's call.
        try {
            switch (l.kind) {
                case ArgumentKind::Object: {
                    // A destroyed argument is passed as none.
                    GameObject* arg = l.objectArgument.Get();
                    // The argument is converted at each call, so that a destroyed one reaches the
                    // operation as a null of the parameter type.
                    l.operation->invoke(l.self, l.operation->objectArgument(IsAlive(arg) ? arg : nullptr));
                    break;
                }
                case ArgumentKind::Invoked:
                    // Without a value there is nothing to pass, so the listener is not called.
                    if (invoked) l.operation->invoke(l.self, *invoked);
                    break;
                // For None the argument is an empty Any.
                default: l.operation->invoke(l.self, l.argument); break;
            }
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

}  // namespace Host
