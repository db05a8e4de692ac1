#include "services/Runtime/Endpoints/PlainHttp.h"

#include <string>

#include "host/base/RunSetting.h"
#include "host/base/Text.h"
#include "services/Runtime/Endpoints/ServicesFile.h"

namespace Vyn {

namespace {

// Set for the running host by its deployment (a host setting: it goes with the run).
Host::RunSetting<bool> g_allowed{false};

// The scheme of an address, "" when it names none.
std::string_view Scheme(std::string_view url) {
    const std::size_t colon = url.find("://");
    return colon == std::string_view::npos ? std::string_view() : url.substr(0, colon);
}

}  // namespace

bool PlainHttp::Allowed() {
    if (g_allowed.Get()) return true;
    const ServicesFile* file = ServicesFile::Current();
    const auto names = file ? file->Get("name_service") : std::nullopt;
    return names && IsPlainSchema(Scheme(Host::TextUtil::Trim(*names)));
}

void PlainHttp::Allow(bool allowed) {
    g_allowed.Set(allowed);
}

bool PlainHttp::IsPlainSchema(std::string_view schema) {
    const std::string lower = Host::TextUtil::ToLowerAscii(Host::TextUtil::Trim(schema));
    return lower == "http" || lower == "ws";
}

bool PlainHttp::Permits(std::string_view url) {
    return !IsPlainSchema(Scheme(Host::TextUtil::Trim(url))) || Allowed();
}

}  // namespace Vyn
