// Qor::StringBuilderCache: up to five reusable std::string builders of at most 512 characters, for
// text that must end up as an independent string (formatted log lines, hierarchy paths). Any
// thread: each thread has its own cache, and a builder goes back to the cache of the thread that took it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/Runtime/GCOptmize/BuilderCache.h"

namespace Qor {

template <>
struct BuilderTraits<std::string> {
    static std::shared_ptr<std::string> Make(int capacity) {
        auto sb = std::make_shared<std::string>();
        if (capacity > 0) sb->reserve(static_cast<std::size_t>(capacity));
        return sb;
    }
    static int Capacity(const std::string& sb) { return static_cast<int>(sb.capacity()); }
    static void Clear(std::string& sb) { sb.clear(); }
    static void Grow(std::string& sb, int capacity) {
        if (capacity > 0) sb.reserve(static_cast<std::size_t>(capacity));
    }
};

class StringBuilderCache {
public:
    static constexpr int MAX_BUILDER_COUNT = BuilderCache<std::string>::MAX_BUILDER_COUNT;
    static constexpr int MAX_BUFFER_SIZE = 512;

    // A cleared builder of at least `capacity`; a thread's first cache holds one free builder of
    // 256. Give it back once, with Release or one of the ...AndRelease calls.
    static std::shared_ptr<std::string> Acquire(int capacity = 256);
    // Without bStrictCheck a builder the cache does not hold may join it.
    static void Release(const std::shared_ptr<std::string>& sb, bool bStrictCheck = false);
    // A copy of the text, then a strict release.
    static std::string GetContentAndRelease(const std::shared_ptr<std::string>& strBuilder);
    // A copy of the text, then a release that may take in a builder the cache does not hold.
    static std::string GetStringAndRelease(const std::shared_ptr<std::string>& sb);
    static std::shared_ptr<std::string> StartAppend(std::string_view src);
    // Exchanges two slots; false when they are the same.
    static bool Swap(int src, int dest);

    // This thread's slot counts: builders handed out, and builders held.
    static int UsedCount();
    static int Count();
};

}  // namespace Qor
