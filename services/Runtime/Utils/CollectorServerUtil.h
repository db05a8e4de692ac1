// Vyn::Utils::CollectorServerUtil: the signature of every collector request: the values of the
// address's query and of the form, ordered by name and joined, then the body and the collector
// signing key, digested with MD5. Neither the key nor the signed text is ever logged. No state;
// any thread.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace Vyn::Utils {

class CollectorServerUtil {
public:
    using Form = std::map<std::string, std::string>;

    // "" for a blank address. Query values are percent- and "+"-decoded, a repeated name's values
    // joined with ","; a form value replaces a query value of the same name.
    static std::string GenerateReqSign(const std::string& url, const std::optional<Form>& form,
                                       const std::optional<std::string>& body);
    // 32 lower-case hex digits of MD5(params + body + key); logs the parts and the result only.
    static std::string GenerateSign(const std::optional<std::string>& paramsStr,
                                    const std::optional<std::string>& bodyStr);
};

}  // namespace Vyn::Utils
