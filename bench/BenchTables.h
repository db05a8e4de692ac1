// Table files for benchmarks that read through the resource facade: written under the benchmark
// host's packaged folder, packed into the bundle "tables" (the content folder "Tables") and named in
// the published manifest. Defined in a file of its own (BenchTables.cpp, a source of each program
// that uses it), so that the UI's headers need not meet the resource layer's. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Bench {

// One file: its content path (under "Tables/") and its bytes.
using TableFile = std::pair<std::string, std::vector<std::uint8_t>>;

// Writes and packs `files` for the benchmark host of `prefix` (made when needed) and publishes their
// manifest; false when packing or reading the manifest fails.
bool PublishTables(const std::string& prefix, const std::vector<TableFile>& files);

}  // namespace Bench
