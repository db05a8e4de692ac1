// Qor::TStringBuilderCache: up to five reusable TStringBuilders of at most 4096 characters, so hot
// paths build text without allocating. Any thread: each thread has its own cache, and a builder
// goes back to the cache of the thread that took it.
#pragma once

#include <memory>
#include <string_view>

#include "common/Runtime/GCOptmize/BuilderCache.h"
#include "common/Runtime/GCOptmize/TStringBuilder.h"

namespace Qor {

template <>
struct BuilderTraits<TStringBuilder> {
    static std::shared_ptr<TStringBuilder> Make(int capacity) { return std::make_shared<TStringBuilder>(capacity); }
    static int Capacity(const TStringBuilder& sb) { return sb.Capacity(); }
    static void Clear(TStringBuilder& sb) { sb.Clear(); }
    static void Grow(TStringBuilder& sb, int capacity) { sb.EnsureCapacity(capacity); }
};

class TStringBuilderCache {
public:
    static constexpr int MAX_BUILDER_COUNT = BuilderCache<TStringBuilder>::MAX_BUILDER_COUNT;
    static constexpr int MAX_BUFFER_SIZE = 4096;

    // A cleared builder of at least `capacity`. Give it back with Release, Dispose or one of the
    // ...AndRelease calls, once.
    static std::shared_ptr<TStringBuilder> Acquire(int capacity = 256);
    // Without bStrictCheck a builder the cache does not hold may join it.
    static void Release(const std::shared_ptr<TStringBuilder>& sb, bool bStrictCheck);
    static void Release(const std::shared_ptr<TStringBuilder>& strBuilder) { Release(strBuilder, true); }
    // Strict release, then the builder's text: a view that the next taker of the builder changes.
    static TStringBuilder::Text GetStringAndRelease(const std::shared_ptr<TStringBuilder>& sb);
    static TStringBuilder::Text GetContentAndRelease(const std::shared_ptr<TStringBuilder>& strBuilder) {
        return GetStringAndRelease(strBuilder);
    }
    static std::shared_ptr<TStringBuilder> StartAppend(std::string_view src);
    // Adds up to `count` free builders of `capacity`; throws ArgumentOutOfRangeException below 1.
    static void Preserve(int count, int capacity);
    static void Swap(int src, int dest);

    // This thread's slot counts: builders handed out, and builders held.
    static int UsedCount();
    static int Count();

private:
    friend class TStringBuilder;
    static void ReleaseHeld(const TStringBuilder& sb);
};

}  // namespace Qor
