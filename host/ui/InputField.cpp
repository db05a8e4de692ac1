#include "host/ui/InputField.h"

namespace Host {

const TypeRegistration InputField::reflection_ =
    RegisterType<InputField>("Host.InputField").Base<Selectable>().Module("Host").Field("text", &InputField::text_);

void InputField::Set(std::string v, bool notify) {
    if (v == text_) return;
    text_ = std::move(v);
    if (notify) onValueChanged_.Raise(text_);
}

}  // namespace Host
