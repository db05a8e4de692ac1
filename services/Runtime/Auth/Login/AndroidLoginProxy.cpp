#include "services/Runtime/Auth/Login/AndroidLoginProxy.h"

#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/storage/Preferences.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Auth/AccountInfo.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/InternalSDK.h"
#include "services/Runtime/Auth/Login/AMLoginProxy.h"
#include "services/Runtime/Auth/Login/ListenerArgs.h"
#include "services/Runtime/Auth/Login/WechatOAuth.h"
#include "services/Runtime/Auth/LoginAnswer.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Channel/VynSdk.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/ProtectedValues.h"
#include "services/Runtime/Utils/ValueText.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using CredentialText::Log;
using CredentialText::LogError;
using Code = SDKAuth::AuthV3CallbackCode;
using Login::ResultCode;
using Platform::Android::JavaClass;
using Platform::Android::JavaObject;
using Platform::Android::JavaProxy;
using Platform::Android::Value;
using LoginPlatform = Login::Platform;

constexpr const char* kInitListener = "com.vyn.framework.listener.ILoginInitListener";
constexpr const char* kLoginListener = "com.vyn.framework.listener.ILoginListener";
constexpr const char* kLogoutListener = "com.vyn.framework.listener.ILogoutListener";
constexpr const char* kRefreshListener = "com.vyn.framework.listener.ILoginRefreshTokenListener";
constexpr const char* kSwitchAccountListener = "com.vyn.framework.channel.internal.listener.ISwitchAccountListener";
constexpr const char* kAccountBindListener = "com.vyn.framework.channel.internal.listener.IAccountBindListener";
constexpr const char* kVerifyCodeListener = "com.vyn.framework.channel.internal.listener.IVerifyCodeListener";
constexpr const char* kNoInitParameter = "Android init parameter is not stored.";

AndroidLoginProxy* Registered() {
    return Login::RegisteredAs<AndroidLoginProxy>(LoginPlatform::Android);
}

// The answer queued to the main thread, never given inside the call.
void Later(const SDKLogin::LoginCallBack& callBack, ResultCode code, std::string message, Host::Any data = {}) {
    if (!callBack) return;
    VynThreadMgr::RunInMainThread(
        [callBack, code, message = std::move(message), data = std::move(data)] { callBack(code, message, data); });
}

void Answer(const SDKLogin::LoginCallBack& callBack, ResultCode code, const std::string& message, Host::Any data = {}) {
    if (callBack) callBack(code, message, data);
}

// The text argument at `index`; "" for a null or another kind.
std::string TextAt(const std::vector<Value>& args, std::size_t index) {
    if (index >= args.size()) return {};
    const auto* text = std::get_if<std::string>(&args[index]);
    return text ? *text : std::string();
}

// A phone number as lines show it: its last four digits.
std::string MaskedNumber(const std::string& number) {
    if (number.size() <= 4) return "***";
    return "***" + number.substr(number.size() - 4);
}

// A channel named by its enumeration name or its number; none when the text names no channel.
std::optional<LoginPlatform> ParsePlatform(const std::string& text) {
    const std::string trimmed = Host::TextUtil::Trim(text);
    std::int64_t number = 0;
    const bool isNumber = Utils::TryParseInt64(trimmed, number);
    for (const LoginPlatform platform : Login::kPlatforms)
        if (isNumber ? number == static_cast<int>(platform) : Host::ToString(platform) == trimmed) return platform;
    return std::nullopt;
}

// The Android init parameter as a copy the flows may change; none (with a line) before the public
// init-and-login for Android stored one.
std::shared_ptr<SDKAuthInitparameter> AndroidParameter(const char* flow) {
    const auto stored = SDKAuthImplement::GetPlatformInitParameter(LoginPlatform::Android);
    if (!stored) {
        Log(Host::Format("{0}: {1}", flow, kNoInitParameter));
        return nullptr;
    }
    return std::make_shared<SDKAuthInitparameter>(*stored);
}

// Keeps a changed Android init parameter as the account layer's Android one.
std::shared_ptr<const SDKAuthInitparameter> Keep(std::shared_ptr<SDKAuthInitparameter> parameter) {
    std::shared_ptr<const SDKAuthInitparameter> kept = std::move(parameter);
    SDKAuthImplement::StoreInitParameter(LoginPlatform::Android, kept);
    return kept;
}

// The listener whose two methods answer onSuccess (no arguments) and onFailed (message).
std::shared_ptr<JavaProxy> ResultListener(const char* interfaceName, SDKLogin::LoginCallBack callBack,
                                          std::string succeeded) {
    auto listener = std::make_shared<JavaProxy>(interfaceName);
    listener->On("onSuccess", [callBack, succeeded](const std::vector<Value>&) -> Value {
        Later(callBack, ResultCode::OK, succeeded);
        return {};
    });
    listener->On("onFailed", [callBack](const std::vector<Value>& args) -> Value {
        Later(callBack, ResultCode::Error, TextAt(args, 0));
        return {};
    });
    return listener;
}

std::shared_ptr<JavaProxy> LoginListener(SDKLogin::LoginCallBack callBack) {
    auto listener = std::make_shared<JavaProxy>(kLoginListener);
    listener->On("onSuccess", [callBack](const std::vector<Value>& args) -> Value {
        const auto* ref = args.empty() ? nullptr : std::get_if<Platform::Android::ObjectRef>(&args[0]);
        JavaObject userInfo(ref ? *ref : nullptr);
        VynThreadMgr::RunInMainThread([callBack, userInfo = std::move(userInfo)] {
            if (AndroidLoginProxy* self = Registered()) self->OnLoginSuccess(callBack, userInfo);
        });
        return {};
    });
    listener->On("onFailed", [callBack](const std::vector<Value>& args) -> Value {
        const std::string message = TextAt(args, 0);
        VynThreadMgr::RunInMainThread([callBack, message] {
            Log("VynLoginListener...onFailed.: " + message);
            Answer(callBack, ResultCode::Error, "login fail message: " + message, std::string());
        });
        return {};
    });
    listener->On("onCancel", [callBack](const std::vector<Value>&) -> Value {
        VynThreadMgr::RunInMainThread([callBack] {
            Log("VynLoginListener...onCancel.");
            Answer(callBack, ResultCode::Cancel, "login cancel", std::string());
        });
        return {};
    });
    return listener;
}

// A text the user info object answers; none when it answers null or throws (logged).
std::optional<std::string> UserText(const JavaObject& userInfo, const char* method) {
    if (userInfo.IsNull()) return std::nullopt;
    try {
        return userInfo.Call<std::optional<std::string>>(method);
    } catch (const std::exception& e) {
        LogError(Host::Format("VynLoginListener...{0} failed.e={1}", method, e.what()));
        return std::nullopt;
    }
}

// The domestic screens' WeChat keeps the refresh token; the credentials go to the WeChat adapter.
void KeepWechat(const WechatOAuth::Tokens& tokens) {
    Utils::ProtectedValues::Set(AndroidLoginProxy::PREFS_LAST_WECHAT_REFRESH_TOKEN, tokens.refreshToken);
    if (Login::Proxy* wechat = Login::Proxy::P(LoginPlatform::OpenWeixin)) {
        wechat->mUserId = tokens.openId;
        wechat->mToken = tokens.accessToken;
    }
}

}  // namespace

void AndroidLoginProxy::BootstrapInit() {
    Login::Proxy::RegisterOnce<AndroidLoginProxy>(LoginPlatform::Android);
}

AndroidLoginProxy* AndroidLoginProxy::Instance() {
    return Registered();
}

AndroidLoginProxy::AndroidLoginProxy() : Proxy(LoginPlatform::Android) {}

Host::Any AndroidLoginProxy::Invoke(std::string_view operation, const std::vector<Host::Any>& /*args*/) {
    if (operation == "NotifyOneClickAuthorizeSucceed") NotifyOneClickAuthorizeSucceed();
    if (operation == "NotifyNineGameAuthorizeSucceed") NotifyNineGameAuthorizeSucceed();
    return {};
}

bool AndroidLoginProxy::IsNeedCertification() {
    const AndroidLoginProxy* self = Registered();
    return self && Host::TextUtil::ToLowerInvariant(self->_isNeedCertification) == "true";
}

bool AndroidLoginProxy::IsNeedCheckPhone() {
    const AndroidLoginProxy* self = Registered();
    return self && Host::TextUtil::ToLowerInvariant(self->_isCheckPhoneBind) == "true";
}

void AndroidLoginProxy::Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& /*config1*/,
                             const std::optional<std::string>& /*config2*/, bool /*debugMode*/) {
    Log("AndroidLoginProxy...Init");
    try {
        const std::string support = SDKAuthParameterTool::GetValue(AuthParameterKey::SupportPlatform);
        if (!support.empty()) _isShowAnonymous = support.find("anonymous") != std::string::npos;
        const std::string realName = SDKAuthParameterTool::GetValue(AuthParameterKey::CheckRealName);
        if (!realName.empty()) _isNeedCertification = realName;
        const std::string phoneBind = SDKAuthParameterTool::GetValue(AuthParameterKey::CheckPhoneBind);
        if (!phoneBind.empty()) _isCheckPhoneBind = phoneBind;
        VynSdk::Call(VynSdk::Action::LoginInit, ResultListener(kInitListener, callBack, "Login init succeed."));
    } catch (const std::exception& e) {
        const std::string text = std::string("Exception init android login.e=") + e.what();
        LogError(text);
        Answer(callBack, ResultCode::Error, text);
    }
}

void AndroidLoginProxy::Login(SDKLogin::LoginCallBack callBack, bool /*force*/, const std::string& pers) {
    Log("AndroidLoginProxy...Login, pers: " + pers);
    try {
        VynSdk::Call(VynSdk::Action::Login, LoginListener(callBack));
    } catch (const std::exception& e) {
        const std::string text = std::string("Exception login android.e=") + e.what();
        LogError(text);
        Answer(callBack, ResultCode::Error, text);
    }
}

void AndroidLoginProxy::OnLoginSuccess(const SDKLogin::LoginCallBack& callBack, const JavaObject& userInfo) {
    LoginPlatform platform = LoginPlatform::Default;
    if (const auto type = UserText(userInfo, "getLoginType")) {
        if (const auto parsed = ParsePlatform(*type))
            platform = *parsed;
        else
            CredentialText::Warning("VynLoginListener...onSuccess...login type is no platform: " + *type);
    }
    if (platform == LoginPlatform::Default) platform = VynSdk::GetPlatformFromCcn(LoginPlatform::Unknown);
    Log(Host::Format("VynLoginListener...onSuccess...platform: {0}", platform));
    const std::string token = UserText(userInfo, "getToken").value_or("");
    switch (platform) {
        case LoginPlatform::Phone: Answer(callBack, ResultCode::OK, "login success", token); return;
        case LoginPlatform::Anonymous: {
            auto parameter = AndroidParameter("VynLoginListener...onSuccess");
            if (!parameter) {
                Answer(callBack, ResultCode::Error, kNoInitParameter);
                return;
            }
            parameter->Platform = LoginPlatform::Anonymous;
            DoLogin(Keep(std::move(parameter)), callBack);
            return;
        }
        case LoginPlatform::OpenWeixin:
            Host::Preferences::SetString(PREFS_WECHAT_APP_ID, UserText(userInfo, "getUid").value_or(""));
            Host::Preferences::Save();
            GetWechatAccessToken(token, callBack);
            return;
        default: break;
    }
    Login::Proxy* adapter = Login::Proxy::P(platform);
    if (!adapter) {
        Log(Host::Format("Proxies has no {0}", platform));
        adapter = this;
    }
    adapter->mToken = token;
    adapter->mUserId = UserText(userInfo, "getUid").value_or("");
    Answer(callBack, ResultCode::OK, "login success", token);
}

void AndroidLoginProxy::DoLogin(std::shared_ptr<const SDKAuthInitparameter> parameter,
                                SDKLogin::LoginCallBack callBack) {
    SDKAuth::InitV3(parameter, [callBack](Code code, const std::string& message, Host::Any data) {
        if (code != Code::AUTH_SUCCESS) {
            Answer(callBack, ResultCode::Error, message, std::move(data));
            return;
        }
        SDKLogin::Login(
            LoginPlatform::Anonymous,
            [callBack](ResultCode result, const std::string& msg, const Host::Any& value) {
                if (result == ResultCode::Error) InternalSDK::ShowToast("登录失败，请稍后重试");
                Answer(callBack, result, msg, value);
            },
            false, "");
    });
}

void AndroidLoginProxy::Logout(SDKLogin::LoginCallBack callBack) {
    Log("AndroidLoginProxy...Logout");
    try {
        VynSdk::Call(VynSdk::Action::Logout, ResultListener(kLogoutListener, callBack, "LoginOut succeed."));
    } catch (const std::exception& e) {
        const std::string text = std::string("Exception logout android.e=") + e.what();
        LogError(text);
        Answer(callBack, ResultCode::Error, text);
    }
}

void AndroidLoginProxy::RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool /*force*/) {
    if (VynSdk::GetChannelClassName() == kInternalChannel) {
        RefreshDomestic(callBack);
        return;
    }
    try {
        auto listener = std::make_shared<JavaProxy>(kRefreshListener);
        listener->On("onTokenRefreshed", [callBack](const std::vector<Value>& args) -> Value {
            Later(callBack, ResultCode::OK, "Token refreshed.", TextAt(args, 0));
            return {};
        });
        listener->On("onFailed", [callBack](const std::vector<Value>& args) -> Value {
            Later(callBack, ResultCode::Error, TextAt(args, 0));
            return {};
        });
        VynSdk::Call(VynSdk::Action::LoginRefreshToken, listener);
    } catch (const std::exception& e) {
        const std::string text = std::string("Exception refresh android login access token.e=") + e.what();
        LogError(text);
        Answer(callBack, ResultCode::Error, text);
    }
}

JavaObject AndroidLoginProxy::InternalScreens() {
    if (_internalSDK.IsNull()) _internalSDK = JavaClass(InternalSDK::kClassName).CallStatic<JavaObject>("getInstance");
    return _internalSDK;
}

void AndroidLoginProxy::RefreshDomestic(const SDKLogin::LoginCallBack& callBack) {
    Log("AndroidLogin...RefreshAccessToken");
    const auto stored = SDKAuthImplement::GetPlatformInitParameter(LoginPlatform::Android);
    Log("AndroidLogin...RefreshAccessToken  " + (stored ? stored->ToString() : std::string("null")));
    try {
        InternalScreens().Call("setShowTouristLogin", _isShowAnonymous);
        Log(Host::Format("SetInternalTouristLoginVisible...visible: {0}", _isShowAnonymous ? "True" : "False"));
    } catch (const std::exception&) {
    }
    try {
        auto verify = std::make_shared<JavaProxy>(kVerifyCodeListener);
        verify->On("getVerifyCode", [](const std::vector<Value>& args) -> Value {
            const std::string number = TextAt(args, 0);
            VynThreadMgr::RunInMainThread([number] {
                if (AndroidLoginProxy* self = Registered()) self->OnGetVerifyCode(number);
            });
            return {};
        });
        verify->On("phoneCodeVerify", [](const std::vector<Value>& args) -> Value {
            const std::string number = TextAt(args, 0);
            const std::string code = TextAt(args, 1);
            VynThreadMgr::RunInMainThread([number, code] {
                if (AndroidLoginProxy* self = Registered()) self->OnPhoneCodeVerify(number, code);
            });
            return {};
        });
        InternalScreens().Call("setVerifyCodeListener", verify);
    } catch (const std::exception&) {
    }
    try {
        auto switchAccount = std::make_shared<JavaProxy>(kSwitchAccountListener);
        switchAccount->On("onSwitchAccount", [callBack](const std::vector<Value>&) -> Value {
            VynThreadMgr::RunInMainThread([callBack] {
                if (AndroidLoginProxy* self = Registered()) self->OnSwitchAccount(callBack);
            });
            return {};
        });
        InternalScreens().Call("setSwitchAccountListener", switchAccount);
    } catch (const std::exception&) {
    }
    try {
        auto bind = std::make_shared<JavaProxy>(kAccountBindListener);
        bind->On("requestAccountBindRelation", [](const std::vector<Value>&) -> Value {
            VynThreadMgr::RunInMainThread([] {
                if (AndroidLoginProxy* self = Registered()) self->OnRequestAccountBindRelation();
            });
            return {};
        });
        InternalScreens().Call("setAccountBindListener", bind);
    } catch (const std::exception&) {
    }
    try {
        const std::string type = InternalSDK::GetInternalCacheLoginType();
        if (Host::TextUtil::IsNullOrWhiteSpace(type)) {
            Log("internal has no login cache");
            Later(callBack, ResultCode::Error, "internal has no login cache");
            return;
        }
        Log("RefreshAccessToken...loginType: " + type);
        const auto parsed = ParsePlatform(type);
        if (!parsed) throw std::invalid_argument("the login type names no platform: " + type);
        const LoginPlatform platform = *parsed;
        const bool served = platform == LoginPlatform::OpenWeixin || platform == LoginPlatform::Anonymous ||
                            platform == LoginPlatform::Phone || platform == LoginPlatform::OneClickLogin;
        if (served)
            VynSdk::Call(VynSdk::Action::SetLoginExtraInfo,
                         nlohmann::json{{"login_type", Host::ToString(platform)}}.dump());
        VynSdk::CallWithOutActivity(VynSdk::Action::setLoginListener, LoginListener(callBack));
        switch (platform) {
            case LoginPlatform::OpenWeixin: RefreshWechatAccessToken(callBack); return;
            case LoginPlatform::Anonymous:
            case LoginPlatform::Phone:
                if (!stored) {
                    Log("AndroidLogin...RefreshAccessToken: " + std::string(kNoInitParameter));
                    Later(callBack, ResultCode::Error, kNoInitParameter);
                    return;
                }
                SDKAuthImplement::StoreInitParameter(platform, stored);
                // The guest's or the phone's adapter answers; a new run has not loaded it yet.
                if (platform == LoginPlatform::Anonymous)
                    AMLoginProxy::Load();
                else
                    SDKAuthImplement::LoadChannelAdapter(platform);
                SDKLogin::RefreshAccessToken(platform, callBack, false, Host::Any{});
                return;
            case LoginPlatform::OneClickLogin: {
                const std::string address = Utils::ProtectedValues::Get(PREFS_LAST_ONE_CLICK_ADDRESS);
                const std::string password = Utils::ProtectedValues::Get(PREFS_LAST_ONE_CLICK_PASSWORD);
                Login::Proxy* oneClick = Login::Proxy::P(LoginPlatform::OneClickLogin);
                if (oneClick) {
                    oneClick->mUserId = address;
                    oneClick->mToken = password;
                }
                Log("mUserId=" + MaskedNumber(address));
                if (oneClick && !Host::TextUtil::IsNullOrWhiteSpace(address) &&
                    !Host::TextUtil::IsNullOrWhiteSpace(password)) {
                    Log("One click login RefreshAccessToken...success");
                    Later(callBack, ResultCode::OK, "Token refreshed.", oneClick->mToken);
                } else {
                    Log("One click login RefreshAccessToken...failed, msg:Not Exit Local one click login data");
                    Later(callBack, ResultCode::Error, "Not Exit Local one click login data");
                }
                return;
            }
            default:
                Later(callBack, ResultCode::Error, Host::Format("RefreshAccessToken don't support {0}", platform));
                return;
        }
    } catch (const std::exception& e) {
        Log(Host::Format("AndroidLogin...RefreshAccessToken...exception: {0}", e.what()));
        Later(callBack, ResultCode::Error, "has no getLastAccountInfo");
    }
}

void AndroidLoginProxy::GetUserInfoWithThirdChannel(SDKLogin::LoginCallBack /*callBack*/,
                                                    const Host::Any& /*extension*/) {}

void AndroidLoginProxy::GetWechatAccessToken(const std::string& code, SDKLogin::LoginCallBack callBack) {
    Log("VynLoginListener...onSuccess...GetWechatAccessToken");
    const auto parameter = SDKAuthImplement::GetPlatformInitParameter(LoginPlatform::Android);
    WechatOAuth::Exchange(code, parameter ? parameter->Udid.value_or("") : std::string(), KeepWechat,
                          std::move(callBack));
}

void AndroidLoginProxy::RefreshWechatAccessToken(SDKLogin::LoginCallBack callBack) {
    WechatOAuth::Refresh(Host::Preferences::GetString(PREFS_WECHAT_APP_ID),
                         Utils::ProtectedValues::Get(PREFS_LAST_WECHAT_REFRESH_TOKEN), KeepWechat, true,
                         std::move(callBack));
}

void AndroidLoginProxy::OnSwitchAccount(const SDKLogin::LoginCallBack& callBack) {
    try {
        auto parameter = AndroidParameter("SwitchAccountListener...onSwitchAccount");
        if (!parameter) {
            Answer(callBack, ResultCode::Error, kNoInitParameter);
            return;
        }
        parameter->Platform = LoginPlatform::Android;
        SDKAuth::InitAndLoginV3(
            Keep(std::move(parameter)),
            [callBack](Code code, const std::string&, Host::Any data) {
                if (code == Code::AUTH_SUCCESS) Answer(callBack, ResultCode::OK, "login success", std::move(data));
            },
            true);
    } catch (const std::exception&) {
    }
}

void AndroidLoginProxy::OnRequestAccountBindRelation() {
    Log("requestAccountBindRelation");
    SDKAuth::FindAccount([](Code code, const std::string&, Host::Any data) {
        std::vector<std::string> names;
        if (const auto* info = Host::As<AccountInfo>(data); code == Code::AUTH_SUCCESS && info && info->Accounts)
            for (const ChannelAccount& account : *info->Accounts) names.push_back(Host::ToString(account.UserType));
        InternalSDK::NotifyAccountBindRelation(names);
    });
}

void AndroidLoginProxy::OnGetVerifyCode(const std::string& phoneNumber) {
    Log("getVerifyCode pn: " + MaskedNumber(phoneNumber));
    auto parameter = AndroidParameter("getVerifyCode");
    if (!parameter) {
        InternalSDK::NotifyGetPhoneCodeResult(false, "获取验证码失败，请稍后重试~");
        return;
    }
    parameter->Platform = LoginPlatform::Anonymous;
    SDKAuth::InitAndLoginV3(
        Keep(std::move(parameter)),
        [phoneNumber](Code code, const std::string&, Host::Any) {
            if (code != Code::AUTH_SUCCESS) {
                InternalSDK::NotifyGetPhoneCodeResult(false, "获取验证码失败，请稍后重试~");
                return;
            }
            SDKAuth::RequestPhoneCode(phoneNumber, [](Code sent, const std::string&, Host::Any data) {
                if (sent == Code::AUTH_SUCCESS) {
                    Log("获取验证码成功");
                    InternalSDK::NotifyGetPhoneCodeResult(true, "获取验证码成功");
                    return;
                }
                Log(Host::Format("获取验证码失败，{0}", LoginAnswer::ReplyForLog(LoginAnswer::Text(data))));
                InternalSDK::NotifyGetPhoneCodeResult(false, sent == Code::AUTH_GET_VERIFICATION_CODE_EXCEED_LIMIT
                                                                 ? "获取验证码已达上限，请稍后重试"
                                                                 : "获取验证码失败，请稍后重试");
            });
        },
        true);
}

void AndroidLoginProxy::OnPhoneCodeVerify(const std::string& phoneNumber, const std::string& code) {
    Log("phoneCodeVerify p: " + MaskedNumber(phoneNumber));
    auto parameter = AndroidParameter("phoneCodeVerify");
    if (!parameter) {
        InternalSDK::NotifyPhoneCodeLoginFailed();
        InternalSDK::ShowToast("登录失败，请稍后重试");
        return;
    }
    parameter->Phone = phoneNumber;
    parameter->Platform = LoginPlatform::Phone;
    parameter->Code = code;
    const auto phone = Keep(parameter);
    V3SDKManager* hub = V3SDKManager::Instance();
    if (hub && !hub->AccountToken().empty()) {
        PrivatePhoneCodeLogin(phone);
        return;
    }
    auto guest = std::make_shared<SDKAuthInitparameter>(phone->Udid);
    guest->Platform = LoginPlatform::Anonymous;
    guest->Account = phone->Account;
    guest->Password = phone->Password;
    SDKAuth::InitAndLoginV3(
        guest,
        [phone](Code result, const std::string&, Host::Any) {
            if (result == Code::AUTH_SUCCESS) {
                if (AndroidLoginProxy* self = Registered()) self->PrivatePhoneCodeLogin(phone);
                return;
            }
            InternalSDK::NotifyPhoneCodeLoginFailed();
            InternalSDK::ShowToast("登录失败，请稍后重试");
        },
        true);
}

void AndroidLoginProxy::PrivatePhoneCodeLogin(std::shared_ptr<const SDKAuthInitparameter> parameter) {
    SDKAuth::InitV3(parameter, [parameter](Code code, const std::string&, Host::Any) {
        if (code != Code::AUTH_SUCCESS) {
            InternalSDK::NotifyPhoneCodeLoginFailed();
            InternalSDK::ShowToast("登录失败，请稍后重试~");
            return;
        }
        SDKLogin::Login(
            parameter->Platform,
            [platform = parameter->Platform](ResultCode result, const std::string&, const Host::Any& data) {
                if (result != ResultCode::Error) {
                    const auto* text = Host::As<std::string>(data);
                    InternalSDK::NotifyPhoneCodeLoginSuccess(text ? *text : std::string());
                    return;
                }
                InternalSDK::NotifyPhoneCodeLoginFailed();
                const bool wrongCode = platform == LoginPlatform::Phone &&
                                       SDKAuthImplement::IsErrorCodeMatched(LoginAnswer::Text(data),
                                                                            {Code::AUTH_PHONE_LOGIN_CODE_NOT_MATCH});
                InternalSDK::ShowToast(wrongCode ? "登录失败，请输入正确的验证码" : "登录失败，请稍后重试");
            },
            false, "");
    });
}

void AndroidLoginProxy::NotifyOneClickAuthorizeSucceed() {
    Log("AndroidLogin NotifyOneClickAuthorizeSucceed");
    const auto account = SDKAuth::AuthResultInfo();
    if (!account) return;
    SaveOneClickLoginInfo(account->GetAccountPhoneNumber().value_or(""), account->phone_password);
}

void AndroidLoginProxy::SaveOneClickLoginInfo(const std::string& address, const std::string& password) {
    if (Host::TextUtil::IsNullOrWhiteSpace(address) || Host::TextUtil::IsNullOrWhiteSpace(password)) return;
    const std::string credential = nlohmann::json{{"password", password}}.dump();
    Utils::ProtectedValues::Set(PREFS_LAST_ONE_CLICK_ADDRESS, address);
    Utils::ProtectedValues::Set(PREFS_LAST_ONE_CLICK_PASSWORD, credential);
    if (Login::Proxy* oneClick = Login::Proxy::P(LoginPlatform::OneClickLogin)) {
        oneClick->mUserId = address;
        oneClick->mToken = credential;
    }
}

void AndroidLoginProxy::NotifyNineGameAuthorizeSucceed() {
    Log("AndroidLogin NotifyNineGameAuthorizeSucceed");
    const std::string prefix = Host::TextUtil::ToLowerInvariant(Host::ToString(LoginPlatform::NineGame)) + ":";
    const auto account = SDKAuth::AuthResultInfo();
    const std::string name = account ? account->account_name : std::string();
    const std::string uid = name.starts_with(prefix) ? Host::TextUtil::Replace(name, prefix, "") : std::string();
    Log("nine game uid: " + uid);
    VynSdk::SetUserInfoUid(uid);
}

}  // namespace Vyn
