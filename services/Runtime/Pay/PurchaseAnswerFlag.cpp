/*
 * Decides whether a return to the foreground runs the store query: OnBackground clears the flag,
 * and a Set before OnForeground makes it skip.
 */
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
    // The flag is not cleared here, so further foreground events skip too until OnBackground.
    if (set_) {
        LogLine("Skip query purchase while a purchase answer arrived since entry background.");
        return;
    }
    if (query) query();
}

}  // namespace Vyn
