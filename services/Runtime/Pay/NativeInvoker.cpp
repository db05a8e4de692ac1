#include "services/Runtime/Pay/NativeInvoker.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "services/Runtime/Core/VynThreadMgr.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Native/NativeArgs.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

using Native::TextArg;
using Platform::Android::Value;

namespace {

ProductDetail DetailOf(const nlohmann::json& item) {
    ProductDetail detail;
    detail.Json = item.dump();
    if (item.is_object() && item.contains("productId") && item["productId"].is_string())
        detail.ProductId = item["productId"].get<std::string>();
    return detail;
}

nlohmann::json Parse(const std::string& data) {
    return nlohmann::json::parse(data, nullptr, false);
}

}  // namespace

NativeInvoker::NativeInvoker() : JavaProxy(kInterface) {
    On("getValue", [](const std::vector<Value>& args) -> Value {
        return SDKAuthParameterTool::GetValueWithKey(TextArg(args, 0));
    });
    On("verifyPurchaseOrder", [](const std::vector<Value>&) -> Value {
        if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log("NativeInvoker verifyPurchaseOrder googleChannelPay.");
        return true;
    });
    On("uploadCallback", [](const std::vector<Value>&) -> Value { return false; });
}

OnNativeProductPurchaseResponseListener::OnNativeProductPurchaseResponseListener(OnVynSDKFinish<ProductDetail> callBack)
    : callBack_(std::move(callBack)) {}

void OnNativeProductPurchaseResponseListener::OnNativeSdkFinish(int code, const std::string& errorMessage,
                                                                const std::string& data) {
    if (!callBack_) return;
    const nlohmann::json parsed = Parse(data);
    ProductDetail detail = parsed.is_discarded() ? ProductDetail{} : DetailOf(parsed);
    VynThreadMgr::RunInMainThread([callBack = callBack_, code, errorMessage, detail = std::move(detail)] {
        callBack(true, code, errorMessage, detail);
    });
}

OnNativeProductDetailsResponseListener::OnNativeProductDetailsResponseListener(SDKPayV3::GetProductListCallBack callBack)
    : callBack_(std::move(callBack)) {}

void OnNativeProductDetailsResponseListener::OnNativeSdkFinish(int code, const std::string& errorMessage,
                                                               const std::string& data) {
    if (!callBack_) return;
    std::vector<ProductDetail> list;
    const nlohmann::json parsed = Parse(data);
    if (parsed.is_array())
        for (const auto& item : parsed) list.push_back(DetailOf(item));
    VynThreadMgr::RunInMainThread([callBack = callBack_, code, errorMessage, list = std::move(list)] {
        callBack(static_cast<SDKPayV3ErrorCode>(code), errorMessage, list);
    });
}

}  // namespace Vyn
