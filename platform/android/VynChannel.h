// Platform::Android::VynChannel: the channel SDKs a build may carry, as stand-ins: the front
// com.vyn.framework.VynSdk (with its RoleInfo and UserInfo beans), the global channel
// com.vyn.framework.channel.global.GlobalSDK and the domestic channel
// com.vyn.framework.channel.internal.InternalSDK with its SPUtil. None of them is among the
// default classes: a build has at most one channel SDK, so each is absent until a test (or the
// app) installs it. They answer from scripted settings, record what they are asked, keep the
// listeners they are handed and answer those on the Android thread. No login, payment, dialog or
// screen is real. Any thread.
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
inline constexpr const char* kUserInfoClass = "com.vyn.framework.bean.UserInfo";
inline constexpr const char* kGlobalSdkClass = "com.vyn.framework.channel.global.GlobalSDK";
inline constexpr const char* kInternalSdkClass = "com.vyn.framework.channel.internal.InternalSDK";
inline constexpr const char* kSpUtilClass = "com.vyn.framework.channel.internal.util.SPUtil";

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
    // The uid last set on the front's user info.
    static std::string Uid();
    // Calls `method` of the listener last handed to the channel method `taker` ("realName",
    // "setOnLogoutRequestedListener", "Login") on the Android thread; false when there is none.
    static bool Notify(const std::string& taker, const std::string& method, std::vector<Value> args = {});
};

}  // namespace Platform::Android
