#include "common/Runtime/Debug/D.h"

#include <vector>

#include "common/Runtime/Utils/StringBuilderCache.h"
#include "host/base/Log.h"

namespace Qor {

D D::m_Instance;
std::atomic<bool> D::_isDebug{false};

void D::Log(std::string_view msg) {
    Host::Log::Info(msg);
}

void D::Warning(std::string_view msg) {
    Host::Log::Warning(msg);
}

void D::Error(std::string_view msg) {
    Host::Log::Error(msg);
}

namespace Detail {

void WriteFormatted(Host::LogType type, std::string_view format, std::span<const Host::FormatArg> args) {
    // The builder goes back to the cache however formatting ends, so a bad format costs no slot.
    struct Lease {
        std::shared_ptr<std::string> sb = StringBuilderCache::Acquire(256);
        ~Lease() { StringBuilderCache::Release(sb, true); }
    } lease;
    Host::AppendFormat(*lease.sb, Host::Culture::Invariant(), format, args);
    Host::Log::Write(type, *lease.sb);
}

void WriteFormatted(Host::LogType type, std::string_view format, std::span<const Host::Any> args) {
    std::vector<Host::FormatArg> list;
    list.reserve(args.size());
    for (const Host::Any& a : args) list.push_back(Host::FormatDetail::MakeArg(a));
    WriteFormatted(type, format, list);
}

}  // namespace Detail

}  // namespace Qor
