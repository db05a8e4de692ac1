// Qor::RemoveStaleTemporariesIn: the clean-up a store of many files runs when it starts: removes
// the temporaries that interrupted atomic writes (host/storage/AtomicFile.h) left in one folder,
// whichever of its files they were for; a write still under way keeps its own. Any thread.
#pragma once

#include <cstddef>
#include <string>

namespace Qor {

// The count removed; 0 for a folder that is missing or cannot be listed.
std::size_t RemoveStaleTemporariesIn(const std::string& folder);

}  // namespace Qor
