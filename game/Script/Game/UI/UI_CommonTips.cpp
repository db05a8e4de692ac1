#include "game/Script/Game/UI/UI_CommonTips.h"

#include "game/Script/Game/Util/GameUtil.h"

const Host::TypeRegistration UI_CommonTips::reflection_ = Host::RegisterType<UI_CommonTips>("UI_CommonTips")
                                                              .Base<Host::Behaviour>()
                                                              .Field("LanguageKey", &UI_CommonTips::LanguageKey);

void UI_CommonTips::SetTips(const std::optional<std::string>& text) {
    text_ = text ? *text : GameUtil::GetLanguageByKey(LanguageKey).value_or("");
}

void UI_CommonTips::SetWorldTarget(Host::Transform* target, float x, float y, float z) {
    target_ = target;
    offset_ = Host::Vector3(x, y, z) == Host::Vector3::zero() ? Host::Vector3::up() * 2.0f : Host::Vector3(x, y, z);
}
