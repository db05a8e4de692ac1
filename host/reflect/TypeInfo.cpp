/*
 * Answers queries about a registered type by following its base and interface edges. An edge holds
 * a type id that is looked up in the TypeRegistry at each use, so a type can name a base that
 * registers later; an id the registry does not know ends the base chain or drops that interface.
 * Reading, writing and invoking first convert the instance's pointer to the declaring type through
 * CastTo, then run the stored function on the result.
 */
#include "host/reflect/TypeInfo.h"

#include <algorithm>

#include "host/base/ScratchLists.h"

namespace Host {

// Cuts at the last dot: "Game.Unit" gives "Game" and "Unit", and "Unit" gives an empty namespace.
// `ns` must not be the same string as `fullName`, since it is written before `fullName` is read
// again.
void SplitFullName(const std::string& fullName, std::string& ns, std::string& name) {
    const auto dot = fullName.rfind('.');
    if (dot == std::string::npos) {
        ns.clear();
        name = fullName;
    } else {
        ns = fullName.substr(0, dot);
        name = fullName.substr(dot + 1);
    }
}

Any MemberInfo::GetValue(Instance obj) const {
    if (!get || !obj || !declaringType) return {};
    // The getter casts its void pointer straight to the declaring type, and a base may lie at
    // another address within the object, so the pointer must be converted first.
    const void* p = obj.type->CastTo(obj.ptr, *declaringType);
    return p ? get(p) : Any{};
}

bool MemberInfo::SetValue(Instance obj, const Any& value) const {
    if (!set || !obj || !declaringType) return false;
    void* p = obj.type->CastTo(obj.ptr, *declaringType);
    return p && set(p, value);
}

TypeInfo::TypeInfo(std::type_index id, std::string fullName) : id_(id), fullName_(std::move(fullName)) {
    SplitFullName(fullName_, namespace_, name_);
}

const TypeInfo* TypeInfo::BaseType() const {
    return base_ ? TypeRegistry::Of(base_->target) : nullptr;
}

std::vector<const TypeInfo*> TypeInfo::Interfaces() const {
    std::vector<const TypeInfo*> out;
    for (auto& e : interfaces_)
        if (const TypeInfo* t = TypeRegistry::Of(e.target)) out.push_back(t);
    return out;
}

bool TypeInfo::IsSubclassOf(const TypeInfo& base) const {
    // Starts at the base, so a type is not its own subclass; interfaces are not followed.
    for (const TypeInfo* t = BaseType(); t; t = t->BaseType())
        if (t == &base) return true;
    return false;
}

namespace {
struct WalkStep {
    const TypeInfo* type;
    void* ptr;
};
// The walk's queue, kept per thread: a cast on a warm thread allocates nothing. A walk calls out to
// nothing, so one list per thread serves.
thread_local ScratchLists<WalkStep> walkLists;
}  // namespace

void* TypeInfo::Walk(void* ptr, const TypeInfo& target, bool cast) const {
    // Breadth first over base and interface edges; the first path found gives the pointer. Without
    // `cast` only the path is searched (no pointer is converted) and any non-null result means found.
    // Every step stays in the list; those before `next` are the types already expanded.
    ScratchLists<WalkStep>::Lease queue(walkLists);
    queue->push_back({this, ptr});
    for (std::size_t next = 0; next < queue->size(); ++next) {
        // A copy, because following an edge appends to the queue and may move its items.
        const WalkStep s = (*queue)[next];
        if (s.type == &target) return s.ptr;
        const auto expanded = queue->begin() + static_cast<std::ptrdiff_t>(next);
        // A type reached by two paths, such as an interface shared by a class and its base, is
        // expanded once; this also ends the walk if edges form a loop.
        if (std::any_of(queue->begin(), expanded, [&](const WalkStep& e) { return e.type == s.type; })) continue;
        auto follow = [&](const Edge& e) {
            if (const TypeInfo* t = TypeRegistry::Of(e.target)) queue->push_back({t, cast ? e.cast(s.ptr) : s.ptr});
        };
        if (s.type->base_) follow(*s.type->base_);
        for (auto& e : s.type->interfaces_) follow(e);
    }
    return nullptr;
}

bool TypeInfo::IsAssignableTo(const TypeInfo& target) const {
    // The probe only supplies a non-null address to carry along; it is never converted or read.
    int probe = 0;
    return Walk(&probe, target, false) != nullptr;
}

void* TypeInfo::CastTo(void* ptr, const TypeInfo& target) const {
    return ptr ? Walk(ptr, target, true) : nullptr;
}

void* TypeInfo::CreateAs(const TypeInfo& target) const {
    if (!create_) return nullptr;
    // Tested before the factory runs, so that no object is made that the caller could not receive
    // and delete.
    if (!IsAssignableTo(target)) return nullptr;
    return CastTo(create_(), target);
}

bool MethodInfo::Invoke(Instance obj, const Any& argument) const {
    if (!invoke || !obj || !declaringType) return false;
    void* p = obj.type->CastTo(obj.ptr, *declaringType);
    return p && invoke(p, argument);
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->BaseType())
        for (auto& m : t->methods_)
            if (m.name == name) return &m;
    return nullptr;
}

void TypeInfo::AddMethod(MethodInfo m) {
    m.declaringType = this;
    for (auto& existing : methods_)
        if (existing.name == m.name) {
            // Registering a name again replaces the entry in its old position, so declared order
            // stays.
            existing = std::move(m);
            return;
        }
    methods_.push_back(std::move(m));
}

void TypeInfo::AddMember(MemberInfo m) {
    m.declaringType = this;
    // Kind counts too: a field and a property may share a name, and FindMember then returns the
    // one declared first.
    for (auto& existing : members_)
        if (existing.name == m.name && existing.kind == m.kind) {
            existing = std::move(m);
            return;
        }
    members_.push_back(std::move(m));
}

const MemberInfo* TypeInfo::Find(std::string_view name, std::optional<MemberKind> kind) const {
    bool own = true;
    for (const TypeInfo* t = this; t; t = t->BaseType(), own = false) {
        for (auto& m : t->members_) {
            if (m.name != name || (kind && m.kind != *kind)) continue;
            // A hidden private member does not end the search: a public member of the same name
            // further down the chain is still found.
            if (!own && m.visibility == Visibility::Private) continue;
            return &m;
        }
    }
    return nullptr;
}

const MemberInfo* TypeInfo::FindMember(std::string_view name) const {
    return Find(name, std::nullopt);
}
const MemberInfo* TypeInfo::FindField(std::string_view name) const {
    return Find(name, MemberKind::Field);
}
const MemberInfo* TypeInfo::FindProperty(std::string_view name) const {
    return Find(name, MemberKind::Property);
}

std::vector<const MemberInfo*> TypeInfo::PublicProperties() const {
    std::vector<const MemberInfo*> out;
    // Names are not merged: a property registered by both a type and its base is listed twice, the
    // derived one first.
    for (const TypeInfo* t = this; t; t = t->BaseType())
        for (auto& m : t->members_)
            if (m.kind == MemberKind::Property && m.IsPublic()) out.push_back(&m);
    return out;
}

std::vector<const MemberInfo*> TypeInfo::StoredFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->BaseType()) chain.push_back(t);
    std::vector<const MemberInfo*> out;
    // The chain was gathered from derived to root, so it is read backwards to put the root's
    // fields first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& m : (*it)->members_)
            if (m.IsStored()) out.push_back(&m);
    return out;
}

// On success `ptr` is changed to point at the returned type's part of the object, as its hook
// expects. Only the nearest hook is chosen: if a type and its base both have one, the base's does
// not run unless the derived one calls it.
const TypeInfo* TypeInfo::NearestWithHook(bool beforeSave, void*& ptr) const {
    for (const TypeInfo* t = this; t; t = t->BaseType()) {
        if (beforeSave ? static_cast<bool>(t->beforeSave_) : static_cast<bool>(t->afterLoad_)) {
            ptr = CastTo(ptr, *t);
            return ptr ? t : nullptr;
        }
    }
    return nullptr;
}

void TypeInfo::RunBeforeSave(void* ptr) const {
    if (const TypeInfo* t = NearestWithHook(true, ptr)) t->beforeSave_(ptr);
}

void TypeInfo::RunAfterLoad(void* ptr) const {
    if (const TypeInfo* t = NearestWithHook(false, ptr)) t->afterLoad_(ptr);
}

}  // namespace Host
