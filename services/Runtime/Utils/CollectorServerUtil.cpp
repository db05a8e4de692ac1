#include "services/Runtime/Utils/CollectorServerUtil.h"

#include <string_view>

#include "host/base/Text.h"
#include "host/net/WebRequest.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Utils {

namespace {

// The query's pairs, a repeated name's values joined with ",".
std::map<std::string, std::string> QueryValues(const std::string& url) {
    std::map<std::string, std::string> values;
    const auto mark = url.find('?');
    if (mark == std::string::npos) return values;
    std::string_view query(url);
    query = query.substr(mark + 1);
    query = query.substr(0, query.find('#'));
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        if (!part.empty()) {
            const auto eq = part.find('=');
            const std::string name = Host::WebRequest::UnescapeFormText(part.substr(0, eq));
            const std::string value =
                eq == std::string_view::npos ? std::string() : Host::WebRequest::UnescapeFormText(part.substr(eq + 1));
            auto [it, inserted] = values.emplace(name, value);
            if (!inserted) it->second += "," + value;
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return values;
}

}  // namespace

std::string CollectorServerUtil::GenerateReqSign(const std::string& url, const std::optional<Form>& form,
                                                 const std::optional<std::string>& body) {
    if (Host::TextUtil::IsNullOrWhiteSpace(url)) return "";
    auto values = QueryValues(url);
    if (form)
        for (const auto& [name, value] : *form) values[name] = value;
    std::string params;
    for (const auto& [name, value] : values) params += value;
    return GenerateSign(params, body);
}

std::string CollectorServerUtil::GenerateSign(const std::optional<std::string>& paramsStr,
                                              const std::optional<std::string>& bodyStr) {
    const std::string params = paramsStr.value_or("");
    const std::string body = bodyStr.value_or("");
    const std::string sign = CommonUtil::GetMd5(params + body + GlobalUtil::Slots()->sLogSecretKey.Get());
    if (LogUtil* log = LogUtil::I())
        log->Log("CollectorServerUtil:GenerateReqSign paramsStr=" + params + ",bodyStr=" + body + ",sign=" + sign);
    return sign;
}

}  // namespace Vyn::Utils
