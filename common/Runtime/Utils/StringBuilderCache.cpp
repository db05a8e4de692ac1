/*
 * Forwards each call to a builder cache owned by the calling thread, made on that thread's first
 * call. Text leaves as a copy taken before the builder goes back, so later reuse of the builder
 * cannot change it. The two copying calls differ only in how strict that release is.
 */
#include "common/Runtime/Utils/StringBuilderCache.h"

namespace Qor {

namespace {

// Process-wide, per thread: scratch builders; the logger formats error lines from any thread, and
// the cache has no lock.
BuilderCache<std::string>& Cache() {
    thread_local BuilderCache<std::string> cache = [] {
        BuilderCache<std::string> made(StringBuilderCache::MAX_BUFFER_SIZE,
                                       BuilderCache<std::string>::WhenNoneFits::MakeNew);
        // The release is not strict because this builder is new to the cache; that is how it joins
        // as the first free one.
        made.Release(BuilderTraits<std::string>::Make(256), false);
        return made;
    }();
    return cache;
}

std::string Content(const std::shared_ptr<std::string>& sb) {
    return sb ? *sb : std::string();
}

}  // namespace

std::shared_ptr<std::string> StringBuilderCache::Acquire(int capacity) {
    return Cache().Acquire(capacity);
}

void StringBuilderCache::Release(const std::shared_ptr<std::string>& sb, bool bStrictCheck) {
    Cache().Release(sb, bStrictCheck);
}

std::string StringBuilderCache::GetContentAndRelease(const std::shared_ptr<std::string>& strBuilder) {
    std::string text = Content(strBuilder);
    Release(strBuilder, true);
    return text;
}

std::string StringBuilderCache::GetStringAndRelease(const std::shared_ptr<std::string>& sb) {
    std::string text = Content(sb);
    Release(sb, false);
    return text;
}

std::shared_ptr<std::string> StringBuilderCache::StartAppend(std::string_view src) {
    auto sb = Acquire(256);
    // 256 is only the starting room; a longer src makes the string grow.
    sb->append(src);
    return sb;
}

bool StringBuilderCache::Swap(int src, int dest) {
    return Cache().Swap(src, dest);
}

int StringBuilderCache::UsedCount() {
    return Cache().UsedCount();
}

int StringBuilderCache::Count() {
    return Cache().Count();
}

}  // namespace Qor
