#include "services/Runtime/Pay/PayConfig.h"

#include "services/Runtime/Utils/Names.h"

namespace Vyn {

std::string PayConfig::PayH5ReturnUrl() {
    return Names::SharedInstance().GetServerUrl(Names::ServerName::PayH5);
}

std::string PayConfig::ToString() const {
    return "PayEnvironment: " + PayEnvironment + ", AliPayAppId: " + AliPayAppId +
           ", PaypalClientId: " + PaypalClientId + ", WechatAppId: " + WechatAppId;
}

}  // namespace Vyn
