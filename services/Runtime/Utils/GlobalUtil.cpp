#include "services/Runtime/Utils/GlobalUtil.h"

#include "host/storage/Folders.h"
#include "services/Runtime/Utils/RunShared.h"
#include "services/Runtime/Utils/ValueText.h"
#include "services/Runtime/Utils/VynSettings.h"

namespace Vyn::Utils {

namespace {
RunShared<GlobalUtil>& TheRun() {
    // Process-wide, never destroyed: only the key of each host's value; a host that ends after the
    // statics still finds it.
    static auto* run = new RunShared<GlobalUtil>();
    return *run;
}
}  // namespace

std::shared_ptr<GlobalUtil> GlobalUtil::Slots() {
    if (auto slots = TheRun().Get()) return slots;
    return std::make_shared<GlobalUtil>();
}

GlobalUtil::GlobalUtil() {
    const std::string persistent = Host::Folders::Persistent();
    const auto settings = VynSettings::Current();
    sGplayCompletePaymentPath.Set(persistent + "/VYN_GPLAY_PATH");
    sHmsCompletePaymentPath.Set(persistent + "/VYN_HMS_PATH");
    sCatappultCompletePaymentPath.Set(persistent + "/VYN_Catappult_PATH");
    sChannelCompletePaymentPath.Set(persistent + "/VYN_CHANNEL_PATH");
    sPayOrderListPath.Set(persistent + "/" + settings->fileNamePrefix + "_VYN_ORDER_LIST");
    sHttpStatsPath.Set(persistent + "/" + settings->fileNamePrefix + "_HTTP_STATS_PATH");
    sLogSecretKey.Set(settings->logSecretKey);
}

std::int64_t GlobalUtil::StrToInt64(const std::optional<std::string_view>& text, std::int64_t defaultValue) {
    std::int64_t value = 0;
    return text && TryParseInt64(*text, value) ? value : defaultValue;
}

}  // namespace Vyn::Utils
