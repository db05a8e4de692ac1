// Vyn::WechatOAuth: the token refresh at WeChat's public OAuth service, which both WeChat logins
// (the WeChat channel and the domestic screens' WeChat) renew their tokens with: GET
// "/sns/oauth2/refresh_token" on the host of the setting `wechatOAuthHost`, over https with the
// certificate checked, the query's values percent-encoded. Main thread.
#pragma once

#include <functional>
#include <string>

#include "services/Runtime/Utils/SDKLogin.h"

namespace Vyn::WechatOAuth {

// The three WeChat values of a reply or an "ext_info" text; each "" when missing or when the text
// is no JSON object.
struct Tokens {
    std::string accessToken;
    std::string refreshToken;
    std::string openId;
};
Tokens TokensOf(const std::string& text);

// Where a login keeps tokens it got (the store and its adapter's user id and token).
using Keep = std::function<void(const Tokens& tokens)>;

// The code exchange at the auth service ("openweixin:AUTH_BY_CODE"), answered on the main thread:
// a failure, or an "ext_info" of at most one character, (Error, its message, the body); else the
// tokens of "ext_info" are kept and the answer is OK when the open id is longer than one
// character and the access token at least two, else Error, with the message and the body.
void Exchange(const std::string& code, const std::string& udid, Keep keep, SDKLogin::LoginCallBack callBack);

// The refresh with the refresh token: none, (Error, "refreshToken is empty", "") without a
// request; a failed request (Error, its message, its body); a reply without usable tokens (Error,
// "", ""), keeping nothing; else the tokens are kept and the answer is (OK, "success", the body
// when `bodyOnSuccess`, else "").
void Refresh(const std::string& appId, const std::string& refreshToken, Keep keep, bool bodyOnSuccess,
             SDKLogin::LoginCallBack callBack);

}  // namespace Vyn::WechatOAuth
