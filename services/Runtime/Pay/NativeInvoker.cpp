#include "services/Runtime/Pay/NativeInvoker.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "host/base/Format.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Native/AndroidObject.h"
#include "services/Runtime/Native/NativeArgs.h"
#include "services/Runtime/Utils/Codes.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

using Native::TextArg;
using Platform::Android::JavaObject;
using Platform::Android::Value;

namespace {

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

}  // namespace

NativeInvoker::NativeInvoker() : JavaProxy(kInterface) {
    On("getValue",
       [](const std::vector<Value>& args) -> Value { return SDKAuthParameterTool::GetValueWithKey(TextArg(args, 0)); });
    On("verifyPurchaseOrder", [](const std::vector<Value>& args) -> Value {
        const std::string orderJson = TextArg(args, 0);
        const JavaObject callback = args.size() > 1 ? Platform::Android::FromValue<JavaObject>(args[1]) : JavaObject();
        Log("Start verify native google purchase order.orderJson=" + orderJson);
        // The verification reads the pending orders and sends requests: main-thread work.
        VynThreadMgr::RunInMainThread([orderJson, callback] {
            SDKPayV3::HandleVerifyOrder(
                orderJson, SDKPayV3Proxy::Provider::GOOGLE_CHANNEL_PAY,
                [callback](bool success, std::int32_t code, const std::string& message,
                           std::optional<std::string> data) {
                    Log(Host::Format("Finish verify native google purchase order.success={0} code={1} message={2}",
                                     success, code, message));
                    sdkvyn::Runtime::Native::AndroidObject::CallSafe(&callback, "onSdkFinish", code, message,
                                                                     data.value_or(""));
                });
        });
        return true;
    });
    On("uploadCallback", [](const std::vector<Value>& args) -> Value {
        if (auto upload = Utils::UploadLogUtil::Instance())
            upload->UploadCallback(TextArg(args, 0), TextArg(args, 1), TextArg(args, 2), TextArg(args, 3),
                                   TextArg(args, 4));
        return true;
    });
}

OnNativeProductPurchaseResponseListener::OnNativeProductPurchaseResponseListener(OnVynSDKFinish<ProductDetail> callBack)
    : _callBack(std::move(callBack)) {}

void OnNativeProductPurchaseResponseListener::OnNativeSdkFinish(int code, const std::string& errorMessage,
                                                                const std::string& data) {
    Log(Host::Format("Native google pay purchase response.code={0} errorMessage={1}", code, errorMessage));
    ProductDetail detail;
    if (const auto object = Utils::CommonUtil::String2dict(data, std::nullopt)) {
        const nlohmann::json json(*object);
        detail.Json = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (json.contains("productId") && json["productId"].is_string()) detail.ProductId = json["productId"];
    }
    if (!_callBack) return;
    VynThreadMgr::RunInMainThread([callBack = _callBack, code, errorMessage, detail = std::move(detail)] {
        callBack(true, code, errorMessage, detail);
    });
}

OnNativeProductDetailsResponseListener::OnNativeProductDetailsResponseListener(
    SDKPayV3::GetProductListCallBack callBack)
    : _callBack(std::move(callBack)) {}

void OnNativeProductDetailsResponseListener::OnNativeSdkFinish(int code, const std::string& errorMessage,
                                                               const std::string& data) {
    Log(Host::Format("Start parse google pay product list native sdk finish.code={0} errorMessage={1} data={2}", code,
                     errorMessage, data));
    auto list = Utils::CommonUtil::String2List(data, std::nullopt);
    const SDKPayV3ErrorCode result =
        code == Codes::CODE_SUCCEED ? SDKPayV3ErrorCode::IAS_SUCCESS : SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR;
    Log(Host::Format("Finish parse google pay product list native sdk finish.result={0}",
                     list ? static_cast<long long>(list->size()) : -1LL));
    if (!_callBack) return;
    VynThreadMgr::RunInMainThread(
        [callBack = _callBack, result, errorMessage, list = std::move(list)] { callBack(result, errorMessage, list); });
}

}  // namespace Vyn
