#include "platform/android/JavaObject.h"

namespace Platform::Android {

JavaObject JavaObject::Make(std::string className, Host::Any state) {
    auto object = std::make_shared<ObjectData>();
    object->className = std::move(className);
    object->state = std::move(state);
    return JavaObject(std::move(object));
}

const std::string& JavaObject::ClassName() const {
    static const std::string none;
    return object_ ? object_->className : none;
}

void JavaObject::Set(const std::string& field, Value value) const {
    if (!object_) detail::ThrowNullHandle(field);
    std::lock_guard lock(object_->fieldsMutex);
    object_->fields[field] = std::move(value);
}

}  // namespace Platform::Android
