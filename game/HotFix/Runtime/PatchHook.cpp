#include "game/HotFix/Runtime/PatchHook.h"

#include <mutex>

#include "host/base/Log.h"
#include "host/base/TypeName.h"

namespace Brask::HotFix {

namespace {
// Recursive: a patch that logs may reach code whose hook asks again on the same thread.
std::recursive_mutex& TargetMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}
IPatchTarget* gTarget = nullptr;
}  // namespace

void PatchHook::Install(IPatchTarget* target) {
    std::lock_guard lock(TargetMutex());
    gTarget = target;
    active_.store(target != nullptr, std::memory_order_relaxed);
}

void PatchHook::Uninstall(IPatchTarget* target) {
    std::lock_guard lock(TargetMutex());
    if (gTarget != target) return;
    gTarget = nullptr;
    active_.store(false, std::memory_order_relaxed);
}

std::optional<Host::Any> PatchHook::Dispatch(int number, std::initializer_list<Host::Any> args) {
    // The lock also keeps the target from going while it answers; the target serialises itself.
    std::lock_guard lock(TargetMutex());
    if (!gTarget) return std::nullopt;
    return gTarget->CallPatch(number, args);
}

void PatchHook::ReportWrongResult(int number, const char* mangledType) {
    Host::Log::Error("[PatchHook] patch " + std::to_string(number) + " answered a value that is not a " +
                     Host::Demangle(mangledType) + "; the operation runs unpatched");
}

}  // namespace Brask::HotFix
