// Platform::Android::VynChannel: the channel SDKs a build may carry, as stand-ins: the front
// com.vyn.framework.VynSdk (with its RoleInfo, UserInfo and OrderInfo beans), the global channel
// com.vyn.framework.channel.global.GlobalSDK and the domestic channel
// com.vyn.framework.channel.internal.InternalSDK with its SPUtil. None of them is among the
// default classes: a build has at most one channel SDK, so each is absent until a test (or the
// app) installs it. They answer from scripted settings, record what they are asked, keep the
// listeners they are handed and answer those on the Android thread. The front's pay actions sell
// through the scripted store (ScriptedStore.h); no money moves. No login, dialog or screen is
// real. Any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/android/JavaValue.h"

namespace Platform::Android {

inline constexpr const char* kVynSdkClass = "com.vyn.framework.VynSdk";
inline constexpr const char* kRoleInfoClass = "com.vyn.framework.bean.RoleInfo";
inline constexpr const char* kOrderInfoClass = "com.vyn.framework.bean.OrderInfo";
// What the front's pay listeners are handed: a purchase (getIapData, getIapSign, getOrderId,
// getProductId, getEnv, getSignature, getPaymentChannel) and a product (getGoodsId, getPrice).
inline constexpr const char* kPurchaseInfoClass = "com.vyn.framework.bean.PurchaseInfo";
inline constexpr const char* kProductInfoClass = "com.vyn.framework.bean.ProductInfo";
// The store name the front sells under in the scripted store.
inline constexpr const char* kChannelStore = "android";
inline constexpr const char* kUserInfoClass = "com.vyn.framework.bean.UserInfo";
inline constexpr const char* kGlobalSdkClass = "com.vyn.framework.channel.global.GlobalSDK";
inline constexpr const char* kInternalSdkClass = "com.vyn.framework.channel.internal.InternalSDK";
inline constexpr const char* kSpUtilClass = "com.vyn.framework.channel.internal.util.SPUtil";

// The user info object a login of the front reports: its login type (a platform name or number;
// none: Java null), token and uid.
inline constexpr const char* kLoginUserInfoClass = "com.vyn.framework.bean.LoginUserInfo";
struct VynLoginUser {
    std::optional<std::string> loginType;
    std::string token;
    std::string uid;
};

// One answer of the global channel's store to an onSdkFinish listener: (code, msg, data).
struct GlobalAnswer {
    std::int32_t code = 2000;
    std::string msg{};
    std::string data{};
};

struct VynChannelSettings {
    // The front: the channel name, its custom parameters, whether it shows its own exit dialog,
    // the extra-info texts, and how init and exit end (none: onSuccess; a text: onFailed(text)).
    std::string ccn = "global";
    std::map<std::string, std::string> customParams;
    bool hasExitDialog = false;
    std::string loginExtraInfo;
    std::string payExtraInfo;
    std::optional<std::string> initFailure;
    std::optional<std::string> exitFailure;
    // The global channel: its configuration JSON, custom parameters, pay provider, and the
    // (code, msg, data) its init and login picker answer with.
    std::string xmlConfig = "{}";
    std::map<std::string, std::string> globalCustomParams;
    std::string payProvider = "googleChannelPay";
    std::int32_t initCode = 0;
    std::int32_t selectCode = 0;
    std::string selectData;
    // The domestic channel: the cached type of the last login, and what its dialogs report.
    std::string lastAccountInfo;
    std::int32_t dialogCode = 0;
    std::string dialogMsg;
    std::string dialogData;
    // The front's login listeners: how its login init and logout end (none: onSuccess; a text:
    // onFailed(text)), and the user a login reports at once (none: the login waits for Notify).
    std::optional<std::string> loginInitFailure;
    std::optional<std::string> logoutFailure;
    std::optional<VynLoginUser> loginUser;
    // The front's pay actions, over the scripted store: how PayInit ends (none: onSuccess; a
    // text: onFailed(text)), whether PayProductList succeeds, and the environment and payment
    // channel its purchase info objects report.
    std::optional<std::string> payInitFailure;
    bool productListSucceeds = true;
    std::string payEnv = "live";
    std::string paymentChannel = "card";
    // The global channel's store: what vynQueryProductDetailsAsync, vynLaunchBillingFlow and
    // consumePurchaseProduct answer their listener's onSdkFinish with at once (none: the listener
    // is only kept, for Notify).
    std::optional<GlobalAnswer> productDetailsAnswer{};
    std::optional<GlobalAnswer> launchAnswer{};
    std::optional<GlobalAnswer> consumeAnswer{};
};

// One answer of the global channel's login picker: (code, data) to its onSdkFinish, as the
// picker's SDK reports a choice (2000 with {"platform": name}, for e-mail also an "action"), a
// close (2003) or a failure.
struct GlobalPick {
    std::int32_t code = 2000;
    std::string data;
};

// The order bean the channel's pay actions take: what its setters were given, and the setters'
// names in the order they were called.
struct VynOrderInfo {
    std::string goodsId, sdkOrderId, goodsName, goodsDesc;
    double amount = 0;
    std::string amountStr;
    std::int32_t count = 0;
    std::string callbackUrl, extraInfo;
    std::vector<std::string> setters;
};

// A role the front was handed with submitRoleInfo.
struct VynRoleRecord {
    std::string roleId, roleName, roleLevel, roleCreateTime, serverId, serverName;
    std::int32_t type = 0;
};

class VynChannel {
public:
    // Register the classes with the bridge, with default settings and empty records.
    static void InstallVynSdk();
    static void InstallGlobalSdk();
    // InternalSDK and SPUtil.
    static void InstallInternalSdk();

    static void Configure(const std::function<void(VynChannelSettings&)>& edit);
    static VynChannelSettings Settings();

    // What the channels were asked, one line per call: the method and its text, flag and number
    // arguments ("notifyGetPhoneCodeResult true sent"); objects and proxies are left out.
    static std::vector<std::string> Calls();
    static std::vector<VynRoleRecord> Roles();
    // The order beans PayBuyItem was handed, as they were then.
    static std::vector<VynOrderInfo> Orders();
    // The uid last set on the front's user info.
    static std::string Uid();
    // Calls `method` of the listener last handed to the channel method `taker` ("realName",
    // "setOnLogoutRequestedListener", "Login") on the Android thread; false when there is none.
    static bool Notify(const std::string& taker, const std::string& method, std::vector<Value> args = {});
    // The global picker: each later showing answers with the next scripted pick (then, while
    // none is left, with selectCode and selectData unless `holdPicker` is set, which leaves it
    // open); a pick of a player who keeps choosing reaches the picker shown last.
    static void ScriptPicks(std::vector<GlobalPick> picks);
    static void HoldPicker(bool hold);
    static bool Pick(const GlobalPick& pick);
    static bool Pick(const std::string& platform) { return Pick({2000, "{\"platform\":\"" + platform + "\"}"}); }
    // The player closes the picker (2003).
    static bool ClosePicker() { return Pick({2003, ""}); }
    // How often the picker was shown and dismissed.
    static int PickerShows();
    static int PickerDismissals();
    // A user info object as the front's login reports it (for Notify's arguments).
    static Value LoginUser(const VynLoginUser& user);
};

}  // namespace Platform::Android
