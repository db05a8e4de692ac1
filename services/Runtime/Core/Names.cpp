#include "services/Runtime/Core/Names.h"

#include <array>

#include "host/base/Format.h"
#include "services/Runtime/Endpoints/ServicesFile.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {
// The services asked for, in index order.
constexpr std::array<const char*, 14> kDefaultServers = {"auth2",
                                                         "antiaddiction",
                                                         "cproxyapi",
                                                         "translate",
                                                         "gateway2",
                                                         "message",
                                                         "pay2",
                                                         "mailserver",
                                                         "collector",
                                                         "fileserver-cdn-cn-addr",
                                                         "fileserver-cdn-en-addr",
                                                         "aics",
                                                         "cproxy",
                                                         "pay2h5"};
}  // namespace

Names& Names::SharedInstance() {
    static Names names;
    return names;
}

std::string Names::ConvertServiceName(ServerName serverName) const {
    const int index = static_cast<int>(serverName);
    if (index >= 0 && index < static_cast<int>(kDefaultServers.size())) return kDefaultServers[index];
    return Host::ToString(serverName);
}

std::string Names::GetServerUrl(ServerName serverName) const {
    std::string url;
    if (const ServicesFile* file = ServicesFile::Current()) {
        // The services file names the gateway without its version.
        const std::string name = serverName == ServerName::GateWay ? "gateway" : ConvertServiceName(serverName);
        url = file->Get(name).value_or("");
    }
    if (url.size() > 9) return url;
    if (Utils::LogUtil* log = Utils::LogUtil::I())
        log->LogError(
            Host::Format("Fail get server url, url is null or empty.serverName={0} path={1}", serverName, url));
    return {};
}

}  // namespace Vyn
