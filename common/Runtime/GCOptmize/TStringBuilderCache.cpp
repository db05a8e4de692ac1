/*
 * Forwards each call to a BuilderCache that belongs to the calling thread. A builder therefore has
 * to be released on the thread that acquired it, and Preserve, Swap and the counts affect or
 * describe that thread's cache alone.
 */
#include "common/Runtime/GCOptmize/TStringBuilderCache.h"

namespace Qor {

namespace {

// Process-wide, per thread: scratch builders, so that the cache needs no lock wherever text is built.
BuilderCache<TStringBuilder>& Cache() {
    // Built on a thread's first call and destroyed when that thread ends.
    thread_local BuilderCache<TStringBuilder> cache(TStringBuilderCache::MAX_BUFFER_SIZE,
                                                    BuilderCache<TStringBuilder>::WhenNoneFits::GrowLastFree);
    return cache;
}

}  // namespace

std::shared_ptr<TStringBuilder> TStringBuilderCache::Acquire(int capacity) {
    return Cache().Acquire(capacity);
}

void TStringBuilderCache::Release(const std::shared_ptr<TStringBuilder>& sb, bool bStrictCheck) {
    Cache().Release(sb, bStrictCheck);
}

void TStringBuilderCache::ReleaseHeld(const TStringBuilder& sb) {
    Cache().ReleaseHeld(sb);
}

TStringBuilder::Text TStringBuilderCache::GetStringAndRelease(const std::shared_ptr<TStringBuilder>& sb) {
    // Releasing first is possible because `sb` still owns the builder, and the Text then shares
    // its buffer.
    Release(sb, true);
    return sb ? sb->ToString() : TStringBuilder::Text();
}

std::shared_ptr<TStringBuilder> TStringBuilderCache::StartAppend(std::string_view src) {
    // 256 is only a starting size; a longer `src` makes Append grow the builder.
    auto sb = Acquire(256);
    sb->Append(src);
    return sb;
}

void TStringBuilderCache::Preserve(int count, int capacity) {
    Cache().Preserve(count, capacity);
}

void TStringBuilderCache::Swap(int src, int dest) {
    Cache().Swap(src, dest);
}

int TStringBuilderCache::UsedCount() {
    return Cache().UsedCount();
}

int TStringBuilderCache::Count() {
    return Cache().Count();
}

}  // namespace Qor
