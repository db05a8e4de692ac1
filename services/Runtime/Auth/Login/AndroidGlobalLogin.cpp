#include "services/Runtime/Auth/Login/AndroidGlobalLogin.h"

#include <memory>
#include <utility>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/storage/Preferences.h"
#include "services/Runtime/Auth/AccountInfo.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/Login/GooglePlayGamesLogin.h"
#include "services/Runtime/Auth/Login/ListenerArgs.h"
#include "services/Runtime/Auth/LoginAnswer.h"
#include "services/Runtime/Auth/LoginKeyLog.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Channel/GlobalSDK.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/ProtectedValues.h"
#include "services/Runtime/Utils/SDKAppInfo.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using CredentialText::Log;
using Login::Platform;
using Login::ResultCode;
using Code = SDKAuth::AuthV3CallbackCode;
using Utils::CommonUtil;
using Utils::GlobalUtil;
namespace Protected = Utils::ProtectedValues;
using Option = AndroidGlobalLogin::SelectOption;

constexpr std::int32_t kCodeSucceed = 2000;
constexpr std::int32_t kCodeCanceled = 2003;
constexpr const char* kUserCanceled = "user canceled";

AndroidGlobalLogin* Self() {
    return Login::RegisteredAs<AndroidGlobalLogin>(Platform::AndroidGlobal);
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

bool Blank(const std::optional<std::string>& text) {
    return !text || Host::TextUtil::IsNullOrWhiteSpace(*text);
}

std::optional<std::string> Custom(const char* key) {
    return GlobalSDK::Instance().GetCustomParams(std::string(key));
}

// The custom parameter's length as the logs show it; -1 when absent.
long long LengthOf(const std::optional<std::string>& value) {
    return value ? static_cast<long long>(value->size()) : -1;
}

// The game id of the start-up arguments the hub keeps, else of the ones in use.
std::string GameId() {
    V3SDKManager* hub = V3SDKManager::Instance();
    if (hub && !hub->appInfo.GameId.empty()) return hub->appInfo.GameId;
    const auto info = SDKAppInfo::Current();
    return info ? info->GameId : std::string();
}

bool SameGame(const std::string& gameId, const char* id) {
    return Host::TextUtil::ToLowerInvariant(gameId) == Host::TextUtil::ToLowerInvariant(id);
}

std::string AccountToken() {
    V3SDKManager* hub = V3SDKManager::Instance();
    return hub ? hub->AccountToken() : std::string();
}

void Answer(const SDKLogin::LoginCallBack& callBack, ResultCode code, const std::string& message,
            const Host::Any& data) {
    if (callBack) callBack(code, message, data);
}

// The answer queued to the main thread once more: it runs at a later pump, never inside the call.
void Queued(SDKLogin::LoginCallBack callBack, ResultCode code, std::string message, Host::Any data) {
    VynThreadMgr::RunInMainThread([callBack = std::move(callBack), code, message = std::move(message),
                                   data = std::move(data)] { Answer(callBack, code, message, data); });
}

// The picker's chosen platform text: the member "platform" of a successful choice's JSON data.
std::optional<std::string> ChosenPlatform(bool success, std::int32_t code, const std::string& data) {
    if (!success || code != kCodeSucceed) return std::nullopt;
    const auto dict = CommonUtil::String2dict(data);
    if (!dict) return std::nullopt;
    const auto it = dict->find("platform");
    if (it == dict->end() || it->second.is_null()) return std::nullopt;
    return it->second.is_string() ? it->second.get<std::string>() : it->second.dump();
}

std::string MemberText(const std::string& data, const char* member) {
    const auto dict = CommonUtil::String2dict(data);
    if (!dict) return {};
    const auto it = dict->find(member);
    if (it == dict->end() || it->second.is_null()) return {};
    return it->second.is_string() ? it->second.get<std::string>() : it->second.dump();
}

std::string PickLine(bool success, std::int32_t code, const std::string& message, const std::string& data) {
    const ResultCode result = success && code == kCodeSucceed ? ResultCode::OK : ResultCode::Error;
    return Host::Format("success={0} errorCode={1} resultCode={2} errMsg={3} data={4}", TrueFalse(success), code,
                        result, message, CredentialText::Redact(data));
}

// The init parameter kept for AndroidGlobal, copied; a new one when there is none.
std::shared_ptr<SDKAuthInitparameter> GlobalParameter() {
    const auto kept = SDKAuthImplement::GetPlatformInitParameter(Platform::AndroidGlobal);
    return kept ? std::make_shared<SDKAuthInitparameter>(*kept) : std::make_shared<SDKAuthInitparameter>();
}

void ChannelKeyLog(const char* action, const std::string& message, Platform platform) {
    LoginKeyLog::Single(action, "Error", message, platform);
}

}  // namespace

bool Option::IsBind() const {
    const auto it = members.find("bind");
    if (it == members.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_string()) return Host::TextUtil::ToLowerInvariant(it->get<std::string>()) == "true";
    return false;
}

std::string Option::GetLanguage() const {
    const auto it = members.find("language");
    return it != members.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<std::vector<std::string>> Option::GetBindPlatforms() const {
    const auto it = members.find("bindPlatform");
    if (it == members.end() || !it->is_array()) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& item : *it) {
        if (!item.is_string()) return std::nullopt;
        names.push_back(item.get<std::string>());
    }
    return names;
}

void AndroidGlobalLogin::BootstrapInit() {
    Login::Proxy::RegisterOnce<AndroidGlobalLogin>(Platform::AndroidGlobal);
}

Host::Any AndroidGlobalLogin::Invoke(std::string_view operation, const std::vector<Host::Any>&) {
    if (operation == "GetLastLoginPlatform") return GetLastLoginPlatform();
    if (operation == "GetLastBindPlatform") return GetLastBindPlatform();
    if (operation == "SwitchBindCacheToLogin") SwitchBindCacheToLogin();
    return {};
}

Platform AndroidGlobalLogin::GetLastLoginPlatform() {
    return CommonUtil::GetPlatformFromType(Host::Preferences::GetString(PREFS_LAST_KEY_PLATFORM));
}

void AndroidGlobalLogin::Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& config1,
                              const std::optional<std::string>&, bool) {
    if (V3SDKManager* hub = V3SDKManager::Instance()) {
        hub->UnregisterEvent(this);
        hub->RegisterEvent(
            V3SDKManager::V3EventType::OnAndroidBackPress,
            [](const V3SDKManager::EventArgs&) {
                if (AndroidGlobalLogin* self = Self()) self->OnBackPress();
            },
            this);
    }
    Log("To initial android channel auth.");
    GlobalSDK::Instance().Initial(
        [callBack](bool success, std::int32_t code, const std::string& message, const std::string& data) {
            const ResultCode result = success && code == kCodeSucceed ? ResultCode::OK : ResultCode::Error;
            Log("Finish initial android channel auth." + PickLine(success, code, message, data));
            Queued(callBack, result, message, data);
        },
        config1, true);
}

void AndroidGlobalLogin::OnBackPress() {
    if (mIsBind) GlobalSDK::Instance().DismissSelectLoginPlatforms();
}

void AndroidGlobalLogin::Login(SDKLogin::LoginCallBack callBack, bool force, const std::string& pers) {
    _isLogining = false;
    const Platform last = GetLastLoginPlatform();
    mIsBind = pers == GlobalUtil::isBind;
    Log(Host::Format("AndroidGlobalLogin.Login LastLoginPlatform:{0} isBind:{1}", last, TrueFalse(mIsBind)));
    if (mIsBind) {
        LoginWithSelectPlatform(std::move(callBack), pers);
        return;
    }
    switch (last) {
        case Platform::GooglePlusV3: {
            if (SDKAuth::IsSwitchAccount()) break;
            const auto clientId = Custom(GOOGLE_CLIENT_ID);
            SDKAuthImplement::SetExtension(clientId.value_or(""));
            Log(Host::Format("To init GooglePlusV3 after android channel selected it.length={0}", LengthOf(clientId)));
            DirectLogin(last, std::move(callBack), force, pers);
            return;
        }
        case Platform::GooglePlayGames: {
            if (SDKAuth::IsSwitchAccount()) break;
            const auto clientId = Custom(GOOGLE_PLAY_GAMES_CLIENT_ID);
            Log(Host::Format("To init GooglePlayGames after android channel selected it.length={0}",
                             LengthOf(clientId)));
            auto param = std::make_shared<SDKAuthInitparameter>();
            param->Platform = Platform::GooglePlayGames;
            param->Args = GooglePlayGamesLoginArgs().SetClientId(clientId).Entries();
            SDKAuthImplement::StoreInitParameter(Platform::GooglePlayGames, std::move(param));
            DirectLogin(last, std::move(callBack), force, pers);
            return;
        }
        case Platform::Mirelo: {
            if (SDKAuth::IsSwitchAccount()) break;
            auto param = std::make_shared<SDKAuthInitparameter>();
            param->Platform = Platform::Mirelo;
            param->AppKey = Custom(MIRELO_APP_KEY);
            SDKAuthImplement::StoreInitParameter(Platform::Mirelo, std::move(param));
            DirectLogin(last, std::move(callBack), force, pers);
            return;
        }
        default: break;
    }
    LoginWithSelectPlatform(std::move(callBack), pers);
}

void AndroidGlobalLogin::DirectLogin(Platform platform, SDKLogin::LoginCallBack callBack, bool force,
                                     const std::string& pers) {
    SDKAuthImplement::LoadChannelAdapter(platform);
    Login::Proxy* adapter = Login::Proxy::P(platform);
    if (!adapter) {
        // The Part leaves this open: answered as an error rather than left waiting.
        const std::string message = Host::Format("Direct login platform proxy invalid.{0}", platform);
        Log(message);
        Answer(callBack, ResultCode::Error, message, std::string());
        return;
    }
    adapter->Init(
        [platform, callBack, force, pers](ResultCode code, const std::string& message, const Host::Any& data) {
            Log(Host::Format("AndroidGlobalLogin third sdk lastLoginPlatform:{0} Init finished, code:{1}, msg:{2}",
                             platform, code, message));
            if (code == ResultCode::Error) {
                ChannelKeyLog(Utils::UploadLogUtil::CN_CHANNEL_LOGIN_INIT, message, platform);
                Answer(callBack, ResultCode::Error, message, data);
                return;
            }
            Login::Proxy* initialised = Login::Proxy::P(platform);
            if (!initialised) return;
            initialised->Login(
                [platform, callBack, pers](ResultCode loginCode, const std::string& loginMessage,
                                           const Host::Any& loginData) {
                    Log(Host::Format("AndroidGlobalLogin third sdk platform:{0} Login finished, code:{1}, msg:{2}",
                                     platform, loginCode, loginMessage));
                    if (loginCode == ResultCode::Error) {
                        ChannelKeyLog(Utils::UploadLogUtil::CN_CHANNEL_LOGIN, loginMessage, platform);
                        if (AndroidGlobalLogin* self = Self()) self->LoginWithSelectPlatform(callBack, pers);
                        return;
                    }
                    Answer(callBack, loginCode, loginMessage, loginData);
                },
                force, pers);
        },
        std::nullopt, std::nullopt, false);
}

void AndroidGlobalLogin::LoginWithSelectPlatform(SDKLogin::LoginCallBack callBack, const std::string& pers) {
    const bool switching = SDKAuth::IsSwitchAccount();
    if (pers == GlobalUtil::isBind && !switching) {
        Log("To find account in android channel login.");
        SDKAuth::AccountFind([callBack](Code code, const std::string& message, const Host::Any& data) {
            if (code != Code::AUTH_SUCCESS) {
                Log(
                    Host::Format("Fail login android channel while account bind find fail.code={0} resultCode={1} "
                                 "msg={2} data={3}",
                                 static_cast<int>(code), code, message, LoginAnswer::Text(data)));
                Answer(callBack, ResultCode::Error, message, std::string());
                return;
            }
            Log(Host::Format("Finish find account in android channel login from native.resultCode={0} code={1}", code,
                             static_cast<int>(code)));
            nlohmann::ordered_json bound = nlohmann::ordered_json::array();
            const auto* accounts = Host::As<std::vector<ChannelAccount>>(data);
            if (accounts)
                for (const ChannelAccount& account : *accounts) bound.push_back(Host::ToString(account.UserType));
            Option option;
            option.members["bind"] = true;
            option.members["bindPlatform"] = bound;
            option.members["gameId"] = GameId();
            Log(Host::Format("To select bind platform after find account.resultCode={0} code={1} count={2}", code,
                             static_cast<int>(code), accounts ? static_cast<long long>(accounts->size()) : -1LL));
            if (AndroidGlobalLogin* self = Self()) self->SelectPlatformAndLogin(std::move(option), callBack);
        });
        return;
    }
    Option option;
    if (switching) option.members["switchAccount"] = true;
    option.members["gameId"] = GameId();
    SelectPlatformAndLogin(std::move(option), std::move(callBack));
}

bool AndroidGlobalLogin::SelectPlatformAndLogin(std::optional<SelectOption> option, SDKLogin::LoginCallBack callBack) {
    Log("Select android channel auth. ");
    const std::string language = GlobalSDK::Instance().GetLatestUiLanguage("");
    if (!Host::TextUtil::IsNullOrWhiteSpace(language)) {
        if (!option) option = SelectOption();
        if (Host::TextUtil::IsNullOrWhiteSpace(option->GetLanguage())) option->members["language"] = language;
    }
    Log("Fetch android channel platform language.language=" + (language.empty() ? std::string("null") : language) +
        " selectOption=" + (option ? option->GetLanguage() : std::string("null")));
    const SelectOption shown = option.value_or(SelectOption());
    const auto preferText = Custom(PREFER_PLATFORM);
    const Platform prefer = Blank(preferText) ? Platform::Unknown : CommonUtil::GetPlatformFromType(*preferText);
    const std::string notFirst = Host::Preferences::GetString(IS_NOT_FIRST_LOGIN);
    const bool bind = shown.IsBind();
    const std::string lastText = Host::Preferences::GetString(PREFS_LAST_KEY_PLATFORM);
    const Platform last = CommonUtil::GetPlatformFromType(lastText);
    Log(
        Host::Format("Show select android channel auth platform.isBind={0} preferPlatform={1} isNotFirstLogin={2} "
                     "preferPlatform={3} platform={4} lastLoginPlatformText={5}",
                     TrueFalse(bind), preferText.value_or(""), notFirst, prefer, last, lastText));
    // The answer of a login with a preferred or cached platform: a failure opens the picker.
    const auto preferred = [shown, callBack](ResultCode code, const std::string& message, const Host::Any& data) {
        if (code == ResultCode::OK) {
            Queued(callBack, code, message, data);
            return;
        }
        if (AndroidGlobalLogin* self = Self()) self->ShowPicker(shown, callBack, false);
    };
    if (last == Platform::Unknown) {
        const std::string gameId = GameId();
        Log("currentGId: " + gameId);
        const std::string cached = SameGame(gameId, GlobalUtil::GAME_ID_Q7M4)
                                       ? ParseQ7M4CacheLoginType()
                                       : Host::Preferences::GetString(TOLM_CACHE_LAST_LOGIN_TYPE);
        Log("Get tolm cached login platform. " + cached);
        const Platform cachedPlatform = ParseTolmPlatform(cached);
        Log(Host::Format("Tolm cached login platform.{0} {1}", cachedPlatform, cached));
        if (cachedPlatform != Platform::Unknown) {
            Log(Host::Format("Prefer tolm last save platform.{0} {1}", cachedPlatform, cached));
            HandlePlatformSelected(Host::ToString(cachedPlatform), shown, preferred, "", "", true);
            return true;
        }
    }
    if (prefer == Platform::Unknown || bind || !Host::TextUtil::IsNullOrWhiteSpace(notFirst)) {
        ShowPicker(shown, std::move(callBack), false);
        return true;
    }
    HandlePlatformSelected(*preferText, shown, preferred, "", "", true);
    return true;
}

void AndroidGlobalLogin::ShowPicker(const SelectOption& option, SDKLogin::LoginCallBack callBack, bool retry) {
    GlobalSDK::Instance().SelectLoginPlatform(
        option.Json(), [option, callBack, retry](bool success, std::int32_t code, const std::string& message,
                                                 const std::string& data) {
            if (AndroidGlobalLogin* self = Self())
                self->OnPicked(success, code, message, data, option, callBack, retry);
        });
}

void AndroidGlobalLogin::OnPicked(bool success, std::int32_t code, const std::string& message, const std::string& data,
                                  const SelectOption& option, const SDKLogin::LoginCallBack& callBack, bool retry) {
    if (code == kCodeCanceled) {
        Log(Host::Format("Canceled select android channel platform.code={0} msg={1}", code, message));
        Queued(callBack, ResultCode::Error, kUserCanceled, data);
        return;
    }
    Log("Finish select android channel auth platform. " + PickLine(success, code, message, data));
    const auto chosen = ChosenPlatform(success, code, data);
    if (retry || CommonUtil::GetPlatformFromType(chosen.value_or("")) != Platform::Email) {
        HandlePlatformSelected(chosen.value_or(""), option, callBack, "", "", false);
        return;
    }
    const std::string action = MemberText(data, "action");
    if (action == "GetEmailCode") {
        const std::string address = MemberText(data, "emailAddress");
        if (!AccountToken().empty()) {
            Log("Do GetEmailCode");
            RequestEmailCode(address, option);
            return;
        }
        Log("Do GetEmailCode but No JWT");
        if (option.IsBind()) {
            Log("return, Do GetEmailCode but No JWT when isBind");
            GlobalSDK::Instance().NotifyGetCodeResult(false, 10001, "GetMailboxCode fail error: JWT Empty");
            return;
        }
        if (SDKAuth::IsSwitchAccount()) {
            Log("return, Do GetEmailCode but No JWT when isSwitchAccount");
            GlobalSDK::Instance().NotifyGetCodeResult(false, 10002, "GetMailboxCode fail error: JWT Empty");
            return;
        }
        auto guest = GlobalParameter();
        guest->Platform = Platform::Anonymous;
        SDKAuth::InitAndLoginV3(
            guest,
            [address, option](Code answer, const std::string& answerMessage, const Host::Any&) {
                if (answer != Code::AUTH_SUCCESS) {
                    GlobalSDK::Instance().NotifyGetCodeResult(
                        false, 10003, "GetMailboxCode fail error: InitAndLoginV3 fail: " + answerMessage);
                    return;
                }
                if (AndroidGlobalLogin* self = Self()) self->RequestEmailCode(address, option);
            },
            true);
        return;
    }
    if (action == "VerifyEmailCode") {
        HandlePlatformSelected(chosen.value_or(""), option, callBack, MemberText(data, "emailAddress"),
                               MemberText(data, "emailCode"), false);
    }
}

void AndroidGlobalLogin::RequestEmailCode(const std::string& address, const SelectOption&) {
    SDKAuth::GetMailboxCode(address, [](Code code, const std::string& message, const Host::Any& data) {
        Log(Host::Format("GetMailboxCode Callback code: {0}, s: {1}, data1: {2}", static_cast<int>(code), message,
                         CredentialText::Redact(LoginAnswer::Text(data))));
        GlobalSDK::Instance().NotifyGetCodeResult(code == Code::AUTH_SUCCESS, static_cast<std::int32_t>(code),
                                                  "GetMailboxCode result msg: " + message);
    });
}

bool AndroidGlobalLogin::HandlePlatformSelected(const std::string& platformText, const SelectOption& option,
                                                SDKLogin::LoginCallBack callBack, const std::string& emailAddress,
                                                const std::string& emailCode, bool isPreferLogin) {
    if (Host::TextUtil::IsNullOrWhiteSpace(platformText)) {
        Log("Fail handle platform select while platform type invalid.");
        Queued(std::move(callBack), ResultCode::Error, "Platform type invalid.", std::string());
        return false;
    }
    const Platform platform = CommonUtil::GetPlatformFromType(platformText);
    auto param = GlobalParameter();
    param->Platform = platform;
    if (Blank(param->Permissions)) param->Permissions = Custom(LOGIN_PERMISSIONS);
    Log("HandlePlatformSelected." + CredentialText::MaskName(param->Account.value_or("")));
    switch (platform) {
        case Platform::Facebook:
            Log("To init Facebook after android channel selected it.");
            if (!param->Permissions) param->Permissions = "public_profile;email";
            break;
        case Platform::GooglePlusV3: {
            const auto clientId = Custom(GOOGLE_CLIENT_ID);
            param->AppKey = clientId;
            Log(Host::Format("To init GooglePlusV3 after android channel selected it.length={0}", LengthOf(clientId)));
            break;
        }
        case Platform::HuaweiHms: {
            const auto appId = Custom(HMS_APP_ID);
            param->AppId = appId;
            Log(Host::Format("To init hms after android channel selected it.length={0}", LengthOf(appId)));
            break;
        }
        case Platform::Anonymous:
            Log("To init Anonymous after android channel selected it.");
            if (!param->Password) param->Password = SDKAuthImplement::GuestDefaultPassword();
            break;
        case Platform::Email:
            param->MailAddress = emailAddress;
            param->Code = emailCode;
            break;
        case Platform::Line: param->AppKey = Custom(LINE_CHANNEL_ID); break;
        case Platform::Twitter:
            param->AppId = Custom(TWITTER_CLIENT_ID);
            param->AppKey = Custom(TWITTER_CLIENT_SECRET);
            param->RedirectURL = Custom(TWITTER_REDIRECT_URL).value_or("");
            break;
        case Platform::GooglePlayGames: {
            const auto clientId = Custom(GOOGLE_PLAY_GAMES_CLIENT_ID);
            param->Args = GooglePlayGamesLoginArgs().SetClientId(clientId).Entries();
            Log(Host::Format("To init GooglePlayGames after android channel selected it.length={0}",
                             LengthOf(clientId)));
            break;
        }
        case Platform::VK:
            Log("To init VK after android channel selected it.");
            param->AppId = Custom(VK_APP_ID);
            break;
        case Platform::Mirelo: {
            const auto appKey = Custom(MIRELO_APP_KEY);
            param->AppKey = appKey;
            Log(Host::Format("To init mirelo after android channel selected it.length={0}", LengthOf(appKey)));
            break;
        }
        default:
            Log(
                Host::Format("Fail handle login android channel platform while selected platform NOT "
                             "support.platformType={0} platform={1}",
                             platformText, platform));
            Queued(std::move(callBack), ResultCode::Error, Host::Format("Not support platform.{0}", platform),
                   std::string());
            return false;
    }
    InitAndLoginSelectedPlatform(std::move(param), std::move(callBack), option, isPreferLogin);
    return true;
}

void AndroidGlobalLogin::InitAndLoginSelectedPlatform(std::shared_ptr<SDKAuthInitparameter> param,
                                                      SDKLogin::LoginCallBack callBack, const SelectOption& option,
                                                      bool isPreferLogin) {
    if (_isLogining) {
        Log("Fail init and login selected platform while last login not finish.");
        return;
    }
    if (!param || param->Platform == Platform::Unknown) {
        Log(Host::Format("Fail init and login selected platform while platform invalid.platform={0}",
                         param ? param->Platform : Platform::Unknown));
        Answer(callBack, ResultCode::Error, "Selected platform invalid.", std::string());
        return;
    }
    _isLogining = true;
    const Platform platform = param->Platform;
    const auto loginAnswer = [platform, option, callBack, isPreferLogin](ResultCode code, const std::string& message,
                                                                         const Host::Any& data) {
        AndroidGlobalLogin* self = Self();
        if (!self) return;
        self->_isLogining = false;
        const bool bind = option.IsBind();
        Log(Host::Format("Finish login selected platform.isBind={0} platform={1} code={2} message={3}", TrueFalse(bind),
                         platform, code, message));
        if (code == ResultCode::OK) {
            Log(
                Host::Format("To dismiss android channel login select platforms after login succeed.isBind={0} "
                             "platform={1} code={2} message={3}",
                             TrueFalse(bind), platform, code, message));
            GlobalSDK::Instance().DismissSelectLoginPlatforms();
            Login::Proxy* adapter = Login::Proxy::P(platform);
            const std::string userId = adapter ? adapter->mUserId : std::string();
            const std::string token = adapter ? adapter->mToken : std::string();
            if (bind) {
                Log(Host::Format("Save android channel platform bind token.{0}", platform));
                self->_latestBindUserId = userId;
                self->_latestBindPlatform = platform;
                self->_latestBindToken = token;
            } else {
                Log(Host::Format("Save android channel platform login token.{0}", platform));
                Host::Preferences::SetString(PREFS_LAST_KEY_PLATFORM, Host::ToString(platform));
                Host::Preferences::SetString(PREFS_LAST_KEY_USER, userId);
                Protected::Set(PREFS_LAST_KEY_TOKEN, token);
                Host::Preferences::SetString(IS_NOT_FIRST_LOGIN, "true");
                Host::Preferences::Save();
            }
            Queued(callBack, code, message, data);
            return;
        }
        if (message != kUserCanceled) GlobalSDK::Instance().Toast(std::string(TOAST_LOGIN_FAILED), message);
        const auto offer = Custom(SUPPORT_PLATFORM);
        const bool onlyOne = !Blank(offer) && Host::TextUtil::Split(*offer, ',').size() == 1;
        if (onlyOne)
            Log(
                Host::Format("Fail login selected platform while only one platform supported and failed.code = {0} "
                             "msg={1}",
                             code, message));
        if (isPreferLogin || onlyOne) self->ShowPicker(option, callBack, true);
        if (bind) {
            Log(Host::Format("Notify android global native bind callback.{0}", TrueFalse(static_cast<bool>(callBack))));
            Queued(callBack, code, message, data);
        }
    };
    VynThreadMgr::RunInMainThread([param, callBack, option, loginAnswer] {
        SDKAuth::InitV3(param, [param, callBack, option, loginAnswer](Code code, const std::string& message,
                                                                      const Host::Any& data) {
            const Platform picked = param->Platform;
            if (code != Code::AUTH_SUCCESS) {
                if (AndroidGlobalLogin* self = Self()) self->_isLogining = false;
                Log(Host::Format("Fail init selected platform. platform={0} code={1} message={2}", picked, code,
                                 message));
                Answer(callBack, ResultCode::Error, message, data);
                return;
            }
            Log(Host::Format("To login selected platform after init succeed.platform={0} code={1} message={2}", picked,
                             code, message));
            const bool bindLogin =
                (picked == Platform::Facebook || picked == Platform::GooglePlusV3) && option.IsBind();
            SDKLogin::Login(picked, loginAnswer, false, bindLogin ? GlobalUtil::isBind : "");
        });
    });
}

void AndroidGlobalLogin::Logout(SDKLogin::LoginCallBack callBack) {
    Log("Logout android channel auth.");
    _isLogining = false;
    Host::Preferences::DeleteKey(PREFS_LAST_KEY_PLATFORM);
    Host::Preferences::DeleteKey(PREFS_LAST_KEY_USER);
    Protected::Delete(PREFS_LAST_KEY_TOKEN);
    const std::string gameId = GameId();
    if (SameGame(gameId, GlobalUtil::GAME_ID_TOLM) || SameGame(gameId, GlobalUtil::GAME_ID_TOLMCN) ||
        SameGame(gameId, GlobalUtil::GAME_ID_Q7M43))
        Host::Preferences::DeleteKey(TOLM_CACHE_LAST_LOGIN_TYPE);
    if (SameGame(gameId, GlobalUtil::GAME_ID_Q7M4)) Host::Preferences::DeleteKey(Q7M4_CACHE_LAST_CHARACTER);
    Host::Preferences::Save();
    Answer(callBack, ResultCode::OK, "success", std::string());
}

void AndroidGlobalLogin::RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool force) {
    const std::string text = Host::Preferences::GetString(PREFS_LAST_KEY_PLATFORM);
    const std::string userId = Host::Preferences::GetString(PREFS_LAST_KEY_USER);
    const std::string token = Protected::Get(PREFS_LAST_KEY_TOKEN);
    const Platform platform = text.empty() ? Platform::Unknown : CommonUtil::GetPlatformFromType(text);
    if (platform != Platform::Unknown && !Host::TextUtil::IsNullOrWhiteSpace(userId) &&
        !Host::TextUtil::IsNullOrWhiteSpace(token)) {
        SDKAuthImplement::LoadChannelAdapter(platform);
        Login::Proxy* adapter = Login::Proxy::P(platform);
        if (!adapter) {
            Log(Host::Format("Fail refresh android channel access token while platform proxy invalid.{0} ", platform));
            Answer(callBack, ResultCode::Error, Host::Format("Platform proxy invalid.{0} ", platform), Host::Any{});
            return;
        }
        if (platform == Platform::GooglePlusV3 || platform == Platform::GooglePlayGames ||
            platform == Platform::Mirelo) {
            adapter->RefreshAccessToken(std::move(callBack), force);
            return;
        }
        adapter->mUserId = userId;
        adapter->mToken = token;
        const std::string message = "Succeed refresh android channel access token.platform is " + text;
        Log(message);
        Answer(callBack, ResultCode::OK, message, Host::Any{});
        return;
    }
    // A key that is missing reads as an empty text, which counts as present.
    const std::string message =
        Host::Format("Fail refresh android channel access token,last login auth is empty.{0} ", platform) +
        Host::Format("{0} {1} {2}", "True", "True", "True");
    Log(message);
    Answer(callBack, ResultCode::Error, message, Host::Any{});
}

void AndroidGlobalLogin::SwitchBindCacheToLogin() {
    Log(Host::Format("To switch android global bind login.{0}", _latestBindPlatform));
    if (_latestBindPlatform == Platform::Unknown || Blank(_latestBindUserId) || Blank(_latestBindToken)) return;
    Log(Host::Format("Switch bind cache to login.{0}", _latestBindPlatform));
    Host::Preferences::SetString(PREFS_LAST_KEY_PLATFORM, Host::ToString(_latestBindPlatform));
    Host::Preferences::SetString(PREFS_LAST_KEY_USER, *_latestBindUserId);
    Protected::Set(PREFS_LAST_KEY_TOKEN, *_latestBindToken);
    Host::Preferences::Save();
}

Platform AndroidGlobalLogin::ParseTolmPlatform(const std::optional<std::string>& text) {
    if (!text) return Platform::Unknown;
    static const std::pair<const char*, Platform> kTable[] = {
        {"apple", Platform::Apple},
        {"line", Platform::Line},
        {"mirelo", Platform::Mirelo},
        {"vk", Platform::VK},
        {"googleplay", Platform::GooglePlusV3},
        {"HuaweiHms", Platform::HuaweiHms},
        {"facebook", Platform::Facebook},
        {"anonymous", Platform::Anonymous},
        {"email", Platform::Email},
        {"googleplusv3", Platform::GooglePlusV3},
        {"twitter", Platform::Twitter},
        {"googleplaygames", Platform::GooglePlayGames},
    };
    for (const auto& [name, platform] : kTable)
        if (*text == name) return platform;
    return Platform::Unknown;
}

std::string AndroidGlobalLogin::ParseQ7M4CacheLoginType() {
    // The text holds the earlier client's passwords: it is never logged.
    const std::string cached = Host::Preferences::GetString(Q7M4_CACHE_LAST_CHARACTER);
    if (cached.empty()) return {};
    const auto parsed = nlohmann::json::parse(cached, nullptr, false);
    const nlohmann::json* list = parsed.is_object() ? &parsed : nullptr;
    if (list) {
        const auto it = parsed.find("Account_List");
        list = it != parsed.end() && it->is_array() ? &*it : nullptr;
    }
    if (!list) {
        Log("q7m4 cached accounts do not read; no cached login type.");
        return {};
    }
    if (list->empty()) return {};
    const nlohmann::json& first = list->front();
    const auto type = first.is_object() ? first.find("logintype") : first.end();
    const std::string loginType =
        first.is_object() && type != first.end() && type->is_string() ? type->get<std::string>() : std::string();
    Log("q7m4 characterData login type: " + loginType);
    return loginType;
}

}  // namespace Vyn
