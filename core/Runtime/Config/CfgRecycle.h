// Qor::Cfg::CfgRecycle: holds the tables that count as in use and lets a table go once nothing has
// used it for a whole cycle of GC_CYCLE seconds; after each pass it runs the row types' stream
// freeing, which closes the stream of a table that no longer exists. Its timer runs from Init (call
// it once the framework's timers run) to DeInit. One lock guards its list. Main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "core/Runtime/Config/CfgTable.h"

namespace Qor::Cfg {

class CfgRecycle {
public:
    static constexpr float GC_CYCLE = 10.0f;

    // Starts (or restarts) the repeating timer.
    static void Init();
    // Stops the timer and empties the list; the stream-freeing actions stay.
    static void DeInit();
    // Owns `table` from here; another entry of the same name is dropped with "<name> Not Remove".
    static void AddCfg(std::shared_ptr<ICfgStatus> table, std::function<void()> freeStream);
    // Drops that table (the same object) from the list.
    static void ClearCfg(const ICfgStatus* table);
    // One pass: InUse tables become NotInUse, NotInUse ones leave the list, DontRelease ones stay;
    // then every stream-freeing action runs.
    static void OnGCTick();

    // Tables in the list (tests and diagnostics).
    static std::size_t Count();
    static bool Contains(const ICfgStatus* table);
};

}  // namespace Qor::Cfg
