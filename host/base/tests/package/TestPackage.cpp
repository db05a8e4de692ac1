// The code package of the host's tests: its methods call back into the executable that loaded it
// (which exports HostPackageTestRecord), so a test sees that the package binds to its symbols.
#include <cstring>
#include <stdexcept>

#include "host/base/CodePackage.h"

extern "C" void HostPackageTestRecord(const char* what);

namespace {
int g_starts = 0;

void Start() {
    ++g_starts;
    HostPackageTestRecord(g_starts == 1 ? "started once" : "started again");
}
void Fail() {
    throw std::runtime_error("the package's method failed");
}
}  // namespace

extern "C" __attribute__((visibility("default"))) HostPackageMethod vyn_package_lookup(const char* type,
                                                                                       const char* method) {
    if (std::strcmp(type, "Host.Tests.Package") != 0) return nullptr;
    if (std::strcmp(method, "Start") == 0) return &Start;
    if (std::strcmp(method, "Fail") == 0) return &Fail;
    return nullptr;
}
