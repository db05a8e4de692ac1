#include "services/Runtime/Pay/PurchaseAnswerFlag.h"

#include <utility>

#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {
void LogLine(const char* line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}
}  // namespace

void PurchaseAnswerFlag::OnBackground() {
    set_ = false;
    LogLine("Reset _isEnterForegroundOnPurchaseUpdated while entry background.");
}

void PurchaseAnswerFlag::OnForeground(const std::function<void()>& query) const {
    if (set_) {
        LogLine("Skip query purchase while a purchase answer arrived since entry background.");
        return;
    }
    if (query) query();
}

void PurchaseAnswerFlag::Subscribe(const void* owner, std::function<void()> onForeground,
                                   std::function<void()> onBackground) {
    V3SDKManager* hub = V3SDKManager::Instance();
    if (!hub) return;
    using Event = V3SDKManager::V3EventType;
    hub->RegisterEvent(
        Event::OnApplicationEnterBackground,
        [onBackground = std::move(onBackground)](const V3SDKManager::EventArgs&) {
            if (onBackground) onBackground();
        },
        owner);
    hub->RegisterEvent(
        Event::OnApplicationEnterForeground,
        [onForeground = std::move(onForeground)](const V3SDKManager::EventArgs&) {
            if (onForeground) onForeground();
        },
        owner);
}

void PurchaseAnswerFlag::Unsubscribe(const void* owner) {
    if (V3SDKManager* hub = V3SDKManager::Instance()) hub->UnregisterEvent(owner);
}

}  // namespace Vyn
