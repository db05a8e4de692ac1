#include "services/Runtime/Auth/Login/AMLoginProxy.h"

#include <utility>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "services/Runtime/Auth/ReplyValues.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/ProtectedValues.h"
#include "services/Runtime/Utils/SDKAppInfo.h"
#include "services/Runtime/Utils/SDKCore.h"

namespace Vyn {

namespace {

using Login::ResultCode;
namespace Saved = Utils::ProtectedValues;

// Lines of this adapter never hold the password or a reply.
void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

void Answer(const SDKLogin::LoginCallBack& callBack, ResultCode code, const std::string& message,
            Host::Any data = std::string()) {
    if (callBack) callBack(code, message, data);
}

// The start-up arguments' checks, in their order: the failed one's (answer, log line).
struct Check {
    bool failed;
    const char* message;
    const char* line;
};

}  // namespace

void AMLoginProxy::Load() {
    Login::Proxy::RegisterOnce<AMLoginProxy>(Login::Platform::Anonymous);
}

std::shared_ptr<const SDKAuthInitparameter> AMLoginProxy::CurrentParam() const {
    return SDKAuthImplement::GetPlatformInitParameter(Login::Platform::Anonymous);
}

void AMLoginProxy::Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& /*config1*/,
                        const std::optional<std::string>& /*config2*/, bool /*debugMode*/) {
    Log("Anonymous Init");
    const auto param = CurrentParam();
    const auto info = SDKAppInfo::Current();
    const auto blank = [](const std::optional<std::string>& text) { return !text || text->empty(); };
    const Check checks[] = {
        {!param, "Anonymous init, config is empty.", "匿名账号初始化: 账号登录参数没有配置"},
        {param && blank(param->Account), "Anonymous init, account empty.", "匿名账号初始化: 账号不能为空"},
        {param && blank(param->Password), "Anonymous init, password is empty.", "匿名账号初始化: 密码不能为空"},
        {!info || info->GameId.empty(), "Anonymous init, game id is empty.Forgot init?",
         "匿名账号初始化: GameId 不能为空, 请先初始化 V3SDKManager"},
        {info && info->GameVersion.empty(), "Anonymous init, game version is empty.Forgot init?",
         "匿名账号初始化: GameVersion 不能为空, 请先初始化 V3SDKManager"},
        {info && info->ClientKey.empty(), "Anonymous init, client key is empty.", "匿名账号初始化: ClientKey 不能为空"},
        {param && blank(param->Udid), "Anonymous init, uuid is empty.", "匿名账号初始化: Udid 不能为空"},
    };
    for (const Check& check : checks) {
        if (!check.failed) continue;
        Answer(callBack, ResultCode::Error, check.message);
        Log(check.line);
        return;
    }
    Log("Anonymous Init...success");
    Answer(callBack, ResultCode::OK, "Success");
}

void AMLoginProxy::Login(SDKLogin::LoginCallBack callBack, bool /*force*/, const std::string& /*pers*/) {
    Log("Anonymous Login");
    const auto param = CurrentParam();
    if (!param) {
        Answer(callBack, ResultCode::Error, "Anonymous login, config is empty.");
        Log("匿名登录: 账号登录参数没有配置");
        return;
    }
    if (!param->InitSuccess) {
        Answer(callBack, ResultCode::Error, "Anonymous login,not initialed?");
        Log("Anonymous Login...not init error");
        return;
    }
    const std::string account = param->Account.value_or("");
    const std::string password = param->Password.value_or("");
    const auto info = SDKAppInfo::Current();
    const std::string clientId = info ? info->ClientId() : std::string();
    // The client id is one query value: what would split or end the query is escaped.
    const std::string url = Names::SharedInstance().GetServerUrl(Names::ServerName::Auth) +
                            "/authorize/anonymous?client_id=" +
                            Utils::CommonUtil::PercentEncode(clientId, ":@/?!$'()*,;");
    SDKCore::ParamMap fields;
    fields["client_id"] = clientId;
    fields["client_key"] = info ? info->ClientKey : std::string();
    fields["device_id"] = Utils::GlobalUtil::Slots()->sDeviceId.Get();
    fields["user"] = account;
    fields["password"] = password;
    fields["scope"] = std::string("auth,pay,message");
    fields["udid"] = param->Udid.value_or("");
    fields["bundle_id"] = Utils::CommonUtil::GetBundleId();
    Log("Anonymous Login...do post");
    const Host::WeakGuard alive = Lifeline();
    SDKCore::PostForm(url, Names::ServerName::Auth, fields,
                      [this, alive, account, password, callBack](bool success, const std::optional<std::string>& message,
                                                                 const std::optional<std::string>& content) {
                          const std::string msg = message.value_or("");
                          Log(Host::Format("Anonymous Login...do post finish, success:{0}, msg:{1}",
                                           success ? "True" : "False", msg));
                          Host::Any data;
                          if (content) data = *content;
                          if (!success) {
                              Answer(callBack, ResultCode::Error, "HTTP Error " + msg, data);
                              return;
                          }
                          std::string error;
                          const auto reply = ReplyValues::Parse(content.value_or(""), error);
                          const std::string jwt = reply ? ReplyValues::Text(*reply, "jwt") : std::string();
                          if (jwt.empty()) {
                              Answer(callBack, ResultCode::Error, "VYN Request error " + msg, data);
                              return;
                          }
                          if (alive.Alive()) {
                              mUserId = account;
                              mToken = password;
                              UserInfo = std::make_shared<SDKAuthChannelUserInfo>();
                              UserInfo->UserId = account;
                              UserInfo->Token = password;
                          }
                          Saved::Set(PREFS_LAST_KEY_USER, account);
                          Saved::Set(PREFS_LAST_KEY_TOKEN, password);
                          Answer(callBack, ResultCode::OK, "success " + msg, data);
                      });
    Log("Anonymous Login over");
}

void AMLoginProxy::RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool /*force*/) {
    Log("Anonymous RefreshAccessToken");
    mUserId = Saved::Get(PREFS_LAST_KEY_USER);
    mToken = Saved::Get(PREFS_LAST_KEY_TOKEN);
    const auto param = CurrentParam();
    if (!param) {
        Answer(callBack, ResultCode::Error, "Anonymous refresh token, config is empty.");
        Log("Anonymous RefreshAccessToken...params not config");
        return;
    }
    if (mUserId != param->Account.value_or("") || mToken != param->Password.value_or("")) {
        Log(std::string("Anonymous RefreshAccessToken...failed, msg:") + Utils::GlobalUtil::sAnonymousNotMatched);
        Answer(callBack, ResultCode::Error, Utils::GlobalUtil::sAnonymousNotMatched);
        return;
    }
    if (Host::TextUtil::IsNullOrWhiteSpace(mToken)) {
        Answer(callBack, ResultCode::Error, "Token is empty");
        return;
    }
    if (Host::TextUtil::IsNullOrWhiteSpace(mUserId)) {
        Answer(callBack, ResultCode::Error, "User id is empty");
        return;
    }
    UserInfo = std::make_shared<SDKAuthChannelUserInfo>();
    UserInfo->UserId = mUserId;
    UserInfo->Token = mToken;
    Log("Anonymous RefreshAccessToken...success");
    Answer(callBack, ResultCode::OK, "");
}

void AMLoginProxy::Logout(SDKLogin::LoginCallBack callBack) {
    Log("Anonymous Logout");
    mUserId.clear();
    mToken.clear();
    UserInfo.reset();
    Saved::Set(PREFS_LAST_KEY_USER, "");
    Saved::Set(PREFS_LAST_KEY_TOKEN, "");
    Answer(callBack, ResultCode::OK, "", Host::Any{});
}

void AMLoginProxy::GetUserInfoWithThirdChannel(SDKLogin::LoginCallBack callBack, const Host::Any& /*extension*/) {
    Host::Any data;
    if (UserInfo) data = UserInfo;
    Answer(callBack, ResultCode::OK, "success", data);
}

}  // namespace Vyn
