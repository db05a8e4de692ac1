#include "services/Runtime/Auth/Login/OtherChannelLogin.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "host/assets/ContentFile.h"
#include "host/assets/Resources.h"
#include "host/assets/Template.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/base/Xml.h"
#include "host/object/World.h"
#include "host/scene/Instantiate.h"
#include "host/storage/Preferences.h"
#include "services/Runtime/Auth/AccountInfo.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/Login/ListenerArgs.h"
#include "services/Runtime/Auth/OAuth/UI/LoginGroupView.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/ProtectedValues.h"
#include "services/Runtime/Utils/VynSettings.h"

namespace Vyn {

namespace {

using CredentialText::Log;
using CredentialText::LogError;
using Login::Platform;
using Login::ResultCode;
using Code = SDKAuth::AuthV3CallbackCode;
namespace Protected = Utils::ProtectedValues;

// The largest configuration file read: the services settings' cap.
std::size_t ConfigByteLimit() {
    return Utils::VynSettings::Current()->otherChannelConfigCap;
}

OtherChannelLogin* Self() {
    return Login::RegisteredAs<OtherChannelLogin>(Platform::OtherChannel);
}

void Answer(const SDKLogin::LoginCallBack& callBack, ResultCode code, const std::string& message,
            const Host::Any& data) {
    if (callBack) callBack(code, message, data);
}

// The text split at every comma, empty entries kept.
std::vector<std::string> Entries(const std::string& text) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        entries.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return entries;
}

}  // namespace

void OtherChannelLogin::BootstrapInit() {
    Login::Proxy::RegisterOnce<OtherChannelLogin>(Platform::OtherChannel);
}

Host::Any OtherChannelLogin::Invoke(std::string_view operation, const std::vector<Host::Any>&) {
    if (operation == "GetLastLoginPlatform") return GetLastLoginPlatform();
    if (operation == "GetLastBindPlatform") return GetLastBindPlatform();
    return {};
}

Platform OtherChannelLogin::GetPlatformWith(const std::string& name) {
    if (name == "google") return Platform::GooglePlusV3;
    if (name == "facebook") return Platform::Facebook;
    if (name == "anonymous") return Platform::Anonymous;
    return Platform::Unknown;
}

std::string OtherChannelLogin::GetStringWith(Platform platform) {
    switch (platform) {
        case Platform::Facebook: return "facebook";
        case Platform::Apple: return "apple";
        case Platform::GooglePlusV3: return "google";
        case Platform::OpenWeixin: return "wechat";
        case Platform::Anonymous: return "anonymous";
        case Platform::Phone: return "phone";
        case Platform::Email: return "email";
        case Platform::Line: return "line";
        case Platform::Twitter: return "twitter";
        case Platform::OneClickLogin: return "oneclick";
        case Platform::VK: return "vk";
        default: return "unknown";
    }
}

Platform OtherChannelLogin::GetLastLoginPlatform() {
    return GetPlatformWith(Host::Preferences::GetString(PREFS_LAST_KEY_PLATFORM));
}

Platform OtherChannelLogin::GetLastBindPlatform() {
    OtherChannelLogin* self = Self();
    return GetPlatformWith(self ? self->_bindPlatform : std::string());
}

void OtherChannelLogin::SwitchBindCacheToLogin() {
    OtherChannelLogin* self = Self();
    if (!self || self->_bindPlatform.empty() || self->_bindUser.empty() || self->_bindToken.empty()) return;
    Host::Preferences::SetString(PREFS_LAST_KEY_PLATFORM, self->_bindPlatform);
    Protected::Set(PREFS_LAST_KEY_USER, self->_bindUser);
    Protected::Set(PREFS_LAST_KEY_TOKEN, self->_bindToken);
    Host::Preferences::Save();
}

std::string OtherChannelLogin::GetCustomParams(const std::string& key) {
    if (OtherChannelLogin* self = Self()) {
        if (key == "support_platform") return self->_supporPlatform;
        if (key == "google_client_id") return self->_googleClientId;
        if (key == "google_client_secret") return self->_googleClientSecret;
        if (key == "facebook_client_secret") return self->_facebookClientSecret;
        if (key == "prefer_platform") return self->_preferPlatform;
        if (key == "url_scheme") return self->_urlScheme;
    }
    return SDKAuthParameterTool::GetValueWithKey(key);
}

void OtherChannelLogin::Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>&,
                             const std::optional<std::string>&, bool) {
    Log("Other Channel Login Init");
    if (!SDKAuthImplement::GetPlatformInitParameter(Platform::OtherChannel)) {
        Answer(callBack, ResultCode::Error, "IOS Channel Login init, config is empty.", std::string());
        LogError("Other渠道化登录初始化: 参数没有配置");
        return;
    }
    const auto [ok, message] = CheckVynConfig();
    ConfigAuthParameterFormCode();
    InitRedirectUrl();
    if (ok) {
        Answer(callBack, ResultCode::OK, "other channel login init success", std::string());
        return;
    }
    LogError(message);
    Answer(callBack, ResultCode::Error, message, std::string());
}

std::pair<bool, std::string> OtherChannelLogin::CheckVynConfig() {
    const std::string path = Host::ContentFile::PackagedPath(_configFileName);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {false, "Other Channel Login config file not exits"};
    const std::string parseError = "Other Channel Login config xml parse error.";
    const auto size = std::filesystem::file_size(path, error);
    if (error) return {false, parseError + error.message()};
    if (size > ConfigByteLimit())
        return {false, parseError + Host::Format("the file is larger than {0} bytes", ConfigByteLimit())};
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return {false, parseError + "the file could not be read"};
    std::string xmlError;
    const auto document = Host::ParseXml(text, &xmlError, ConfigByteLimit());
    if (!document) return {false, parseError + xmlError};
    const pugi::xml_node root = document->child("resources");
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element || !child.first_attribute()) continue;
        const pugi::xml_attribute name = child.attribute("name");
        if (!name) return {false, parseError + "a setting has attributes but no attribute 'name'"};
        const std::string key = name.value();
        const std::string value = child.text().get();
        if (key == "support_platform")
            _supporPlatform = value;
        else if (key == "google_client_id")
            _googleClientId = value;
        else if (key == "google_client_secret")
            _googleClientSecret = value;
        else if (key == "facebook_client_secret")
            _facebookClientSecret = value;
        else if (key == "prefer_platform")
            _preferPlatform = value;
        else if (key == "url_scheme")
            _urlScheme = value;
    }
    if (_supporPlatform.empty()) return {false, "Other Channel Login config supportPlatform is empty,please set value"};
    return {true, ""};
}

void OtherChannelLogin::ConfigAuthParameterFormCode() {
    const std::pair<AuthParameterKey, std::string*> overrides[] = {
        {AuthParameterKey::SupportPlatform, &_supporPlatform},
        {AuthParameterKey::GoogleClientId, &_googleClientId},
        {AuthParameterKey::GoogleClientSecret, &_googleClientSecret},
        {AuthParameterKey::FacebookClientSecret, &_facebookClientSecret},
        {AuthParameterKey::UrlScheme, &_urlScheme}};
    for (const auto& [key, field] : overrides) {
        const std::string value = SDKAuthParameterTool::GetValue(key);
        if (!value.empty()) *field = value;
    }
}

void OtherChannelLogin::InitRedirectUrl() {
    const std::string redirect =
        Names::SharedInstance().GetServerUrl(Names::ServerName::Auth) + "/facebook/js/redirect";
    _facebookRedirectUrl = redirect;
    _googleRedirectUrl = redirect;
}

void OtherChannelLogin::Login(SDKLogin::LoginCallBack callBack, bool, const std::string& pers) {
    Log("Other Channel Login Start Login");
    if (_isLogining) {
        Log("Other Channel Login last login not finish.please wait last time finish");
        return;
    }
    _loginCallBack = std::move(callBack);
    _isLogining = true;
    _isBind = pers == Utils::GlobalUtil::isBind;
    if (_isBind) {
        ShowLoginView(true);
        return;
    }
    const Platform prefer = GetPlatformWith(_preferPlatform);
    const std::string mark = Host::Preferences::GetString(PREFS_LAST_KEY_FIRST);
    if (prefer == Platform::Unknown || (prefer == Platform::Anonymous && !mark.empty())) {
        ShowLoginView(false);
        return;
    }
    Login(_preferPlatform, true);
}

OAuth::UI::LoginGroupView* OtherChannelLogin::View() const {
    Host::GameObject* view = _loginGroupView.Get();
    return view ? view->GetComponent<OAuth::UI::LoginGroupView>() : nullptr;
}

void OtherChannelLogin::ShowLoginView(bool isBind) {
    Host::GameObject* view = _loginGroupView.Get();
    if (!view) {
        const auto prefab = Host::Resources::Load<Host::Template>(kViewTemplatePath);
        view = prefab ? Host::Instantiate(*prefab) : nullptr;
        if (!view) {
            // The template is packaged with the client; without it the login cannot go on.
            LogError("Not Found VYNLoginView Prefab");
            _isLogining = false;
            Answer(_loginCallBack, ResultCode::Error, "Not Found VYNLoginView Prefab", std::string());
            return;
        }
        _loginGroupView = view;
        auto* group = view->AddComponent<OAuth::UI::LoginGroupView>();
        group->IsBind = isBind;
        if (isBind) RequestBindPlatform();
        group->CloseAction = [] {
            if (OtherChannelLogin* self = Self()) self->_isLogining = false;
        };
        group->LoginTypeList = Entries(_supporPlatform);
        group->SelectedLoginCallback = [](const std::string& entry, bool flag) {
            if (OtherChannelLogin* self = Self()) self->Login(entry, flag);
        };
    }
    view->SetActive(true);
}

void OtherChannelLogin::RequestBindPlatform() {
    Log("RequestBindPlatforms");
    SDKAuth::AccountFind([](Code code, const std::string&, const Host::Any& data) {
        OtherChannelLogin* self = Self();
        if (code != Code::AUTH_SUCCESS || !self) return;
        if (const auto* accounts = Host::As<std::vector<ChannelAccount>>(data)) {
            self->_bindedAccounts.clear();
            for (const ChannelAccount& account : *accounts)
                self->_bindedAccounts.push_back(GetStringWith(account.UserType));
        }
        if (OAuth::UI::LoginGroupView* view = self->View()) view->SetBindedAccounts(self->_bindedAccounts);
    });
}

void OtherChannelLogin::LoginSuccess() {
    if (Host::GameObject* view = _loginGroupView.Get()) {
        view->SetActive(false);
        Host::World::Current()->Destroy(view);
    }
    _loginGroupView = nullptr;
}

void OtherChannelLogin::Login(const std::string& platformName, bool preferred) {
    const Platform platform = GetPlatformWith(platformName);
    const auto other = SDKAuthImplement::GetPlatformInitParameter(Platform::OtherChannel);
    auto param = std::make_shared<SDKAuthInitparameter>(other ? other->Udid : std::nullopt);
    param->Platform = platform;
    switch (platform) {
        case Platform::Facebook:
            param->Permissions = "public_profile;email";
            param->RedirectURL = _facebookRedirectUrl;
            param->AppKey = _facebookClientSecret;
            param->Args = std::map<std::string, Host::Any>{{"UrlScheme", _urlScheme}};
            break;
        case Platform::GooglePlusV3:
            param->AppKey = _googleClientId;
            param->RedirectURL = _googleRedirectUrl;
            param->Args =
                std::map<std::string, Host::Any>{{"ClientSecret", _googleClientSecret}, {"UrlScheme", _urlScheme}};
            break;
        case Platform::Anonymous:
            param->Account = other ? other->Account : std::nullopt;
            param->Password = other ? other->Password : std::nullopt;
            break;
        default: break;
    }
    SDKAuth::InitV3(param,
                    [platform, platformName, preferred](Code code, const std::string& message, const Host::Any& data) {
                        OtherChannelLogin* self = Self();
                        if (!self) return;
                        if (code != Code::AUTH_SUCCESS) {
                            self->_isLogining = false;
                            self->LoginSuccess();
                            Answer(self->_loginCallBack, ResultCode::Error, message, data);
                            return;
                        }
                        SDKLogin::Login(
                            platform,
                            [platform, platformName, preferred](ResultCode loginCode, const std::string& loginMessage,
                                                                const Host::Any& loginData) {
                                OtherChannelLogin* self = Self();
                                if (!self) return;
                                if (loginCode != ResultCode::OK) {
                                    if (preferred) self->ShowLoginView(false);
                                    return;
                                }
                                Login::Proxy* adapter = Login::Proxy::P(platform);
                                const std::string userId = adapter ? adapter->mUserId : std::string();
                                const std::string token = adapter ? adapter->mToken : std::string();
                                if (self->_isBind) {
                                    self->_bindPlatform = platformName;
                                    self->_bindUser = userId;
                                    self->_bindToken = token;
                                } else {
                                    Host::Preferences::SetString(PREFS_LAST_KEY_FIRST, "true");
                                    Host::Preferences::SetString(PREFS_LAST_KEY_PLATFORM, platformName);
                                    Protected::Set(PREFS_LAST_KEY_USER, userId);
                                    Protected::Set(PREFS_LAST_KEY_TOKEN, token);
                                    Host::Preferences::Save();
                                }
                                self->_isLogining = false;
                                self->LoginSuccess();
                                Answer(self->_loginCallBack, ResultCode::OK, loginMessage, loginData);
                            },
                            false, "");
                    });
}

void OtherChannelLogin::RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool) {
    const std::string name = Host::Preferences::GetString(PREFS_LAST_KEY_PLATFORM);
    const std::string user = Protected::Get(PREFS_LAST_KEY_USER);
    const std::string token = Protected::Get(PREFS_LAST_KEY_TOKEN);
    if (name.empty()) {
        Answer(callBack, ResultCode::Error, "Other Channel RefreshAccessToken failed,last login platform is empty",
               Host::Any{});
        return;
    }
    if (user.empty()) {
        Answer(callBack, ResultCode::Error, "Other Channel RefreshAccessToken failed,last login user is empty",
               Host::Any{});
        return;
    }
    if (token.empty()) {
        Answer(callBack, ResultCode::Error, "Other Channel RefreshAccessToken failed,last login token is empty",
               Host::Any{});
        return;
    }
    const Platform platform = GetPlatformWith(name);
    SDKAuthImplement::LoadChannelAdapter(platform);
    Login::Proxy* adapter = platform == Platform::Unknown ? nullptr : Login::Proxy::P(platform);
    if (!adapter) {
        Answer(callBack, ResultCode::Error, "Refresh Other channel token Login Type is not supported.", Host::Any{});
        return;
    }
    adapter->mUserId = user;
    adapter->mToken = token;
    Answer(callBack, ResultCode::OK,
           Host::Format("Other Channel RefreshAccessToken success,platform is exist={0} {1} platform={2}", "True", name,
                        platform),
           Host::Any{});
}

void OtherChannelLogin::Logout(SDKLogin::LoginCallBack callBack) {
    Log("Other Channel Logout");
    Host::Preferences::DeleteKey(PREFS_LAST_KEY_PLATFORM);
    Protected::Delete(PREFS_LAST_KEY_USER);
    Protected::Delete(PREFS_LAST_KEY_TOKEN);
    Host::Preferences::Save();
    Answer(callBack, ResultCode::OK, "Other Channel Logout success", std::string());
}

}  // namespace Vyn
