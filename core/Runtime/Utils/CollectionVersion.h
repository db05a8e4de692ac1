// Qor::CollectionVersion: a collection's count of changes, so that a walk over it notices when the
// collection changed under it and fails rather than reading items that moved or are gone. The
// collection bumps it after each change it makes; a walk takes a stamp when it begins and checks
// it as it goes. Same thread rule as the collection that holds it.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace Qor {

class CollectionVersion {
public:
    using Stamp = std::uint64_t;

    // After a change made; a refused change leaves the count alone.
    void Bump() { ++m_Count; }
    // The stamp a walk takes when it begins.
    Stamp Current() const { return m_Count; }
    // Throws std::logic_error when the collection has changed since `stamp` was taken.
    void Check(Stamp stamp) const {
        if (m_Count != stamp) throw std::logic_error("Collection was modified; enumeration operation may not execute.");
    }

private:
    Stamp m_Count = 0;
};

}  // namespace Qor
