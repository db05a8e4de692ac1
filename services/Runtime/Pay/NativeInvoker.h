// Vyn::NativeInvoker and the global channel's store listeners: what the client hands the global
// channel so that the Android side can read configuration values, have its store purchases
// verified and upload key events, and the listeners that read its product and purchase answers.
// The Android side calls them on its thread; the listeners read the answer there and queue their
// callback to the main thread.
#pragma once

#include "platform/android/JavaProxy.h"
#include "services/Runtime/Core/Delegates.h"
#include "services/Runtime/Native/AndroidNativeProxies.h"
#include "services/Runtime/Pay/SDKPayV3.h"

namespace Vyn {

// getValue(key): the login configuration's value. verifyPurchaseOrder(orderJson, callback): true
// at once; the verification with the pay service runs on the main thread and its answer reaches
// the callback's onSdkFinish(code, message, data). uploadCallback(action, code, msg, platform,
// extension): uploads the key event; true.
class NativeInvoker : public Platform::Android::JavaProxy {
public:
    static constexpr const char* kInterface = "com.vyn.framework.channel.global.GlobalTarnInvoker";
    NativeInvoker();
};

// A purchase's answer: the product its JSON object describes ("productId"); an empty one for no
// object. The code is passed on unchanged.
class OnNativeProductPurchaseResponseListener : public OnAndroidNativeSDKFinish {
public:
    explicit OnNativeProductPurchaseResponseListener(OnVynSDKFinish<ProductDetail> callBack);
    void OnNativeSdkFinish(int code, const std::string& errorMessage, const std::string& data) override;

private:
    OnVynSDKFinish<ProductDetail> _callBack;
};

// A product-details answer: the JSON list of products (none for a blank text or one that is no
// list), with IAS_SUCCESS for 2000 and -1 for any other code.
class OnNativeProductDetailsResponseListener : public OnAndroidNativeSDKFinish {
public:
    explicit OnNativeProductDetailsResponseListener(SDKPayV3::GetProductListCallBack callBack);
    void OnNativeSdkFinish(int code, const std::string& errorMessage, const std::string& data) override;

private:
    SDKPayV3::GetProductListCallBack _callBack;
};

}  // namespace Vyn
