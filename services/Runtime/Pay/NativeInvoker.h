// Vyn::NativeInvoker and the store listeners: what the client hands the global channel so that
// the Android side can read configuration values and report purchases back, and the listeners
// that read a store's billing answers. The Android side calls them on its thread; the listeners
// read the answer there and queue their callback to the main thread.
#pragma once

#include "platform/android/JavaProxy.h"
#include "services/Runtime/Core/Delegates.h"
#include "services/Runtime/Native/AndroidNativeProxies.h"
#include "services/Runtime/Pay/SDKPayV3.h"

namespace Vyn {

// getValue(key): the login configuration's value; verifyPurchaseOrder(orderJson, callback): true;
// uploadCallback(action, code, msg, platform, extension): false, as no key-log upload exists yet.
class NativeInvoker : public Platform::Android::JavaProxy {
public:
    static constexpr const char* kInterface = "com.vyn.framework.channel.global.INativeInvoker";
    NativeInvoker();
};

// A purchase's answer: the product it names ("productId" of the answer's JSON, which it keeps).
class OnNativeProductPurchaseResponseListener : public OnAndroidNativeSDKFinish {
public:
    explicit OnNativeProductPurchaseResponseListener(OnVynSDKFinish<ProductDetail> callBack);
    void OnNativeSdkFinish(int code, const std::string& errorMessage, const std::string& data) override;

private:
    OnVynSDKFinish<ProductDetail> callBack_;
};

// A product-details answer: a JSON array of products (anything else gives none).
class OnNativeProductDetailsResponseListener : public OnAndroidNativeSDKFinish {
public:
    explicit OnNativeProductDetailsResponseListener(SDKPayV3::GetProductListCallBack callBack);
    void OnNativeSdkFinish(int code, const std::string& errorMessage, const std::string& data) override;

private:
    SDKPayV3::GetProductListCallBack callBack_;
};

}  // namespace Vyn
