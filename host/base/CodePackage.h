// Host::CodePackage: a code package loaded at run time from its bytes (a shared object handed over
// in memory, never written to a named file), whose one exported function
// `vyn_package_lookup(type, method)` gives the static methods it offers by type and method name.
// The executables export their own symbols, so a package binds to the same singletons as the
// host. A loaded package is never unloaded. Load: any thread; Find and the methods: as the caller's
// own code.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/base/Bytes.h"

// What a package exports: the method named by the two texts (type's full name, method name), null
// when the package has none.
extern "C" {
using HostPackageMethod = void (*)();
using HostPackageLookup = HostPackageMethod (*)(const char* type, const char* method);
}

namespace Host {

class CodePackage {
public:
    using Method = HostPackageMethod;
    static constexpr const char* kLookupSymbol = "vyn_package_lookup";
    // Bytes beyond this are refused without being looked at.
    static constexpr std::size_t kMaxBytes = 256u << 20;

    // Loads the package in `bytes` (which need not outlive the call); none with the reason in
    // `error` for empty or oversized bytes, bytes that are no shared object of this machine or whose
    // headers reach past their end (checked before the dynamic loader sees them), bytes the loader
    // refuses, or a package that exports no lookup function. Each call loads a new copy, even of
    // the same bytes.
    static std::shared_ptr<CodePackage> Load(ByteView bytes, std::string* error = nullptr);

    // The static method `method` of the type named `type`; null when the package has none.
    Method Find(std::string_view type, std::string_view method) const;

    CodePackage(const CodePackage&) = delete;
    CodePackage& operator=(const CodePackage&) = delete;

private:
    CodePackage(void* handle, HostPackageLookup lookup) : handle_(handle), lookup_(lookup) {}
    void* handle_;
    HostPackageLookup lookup_;
};

}  // namespace Host
