// SavableComponentHelper: loads or saves every savable component in memory at once (those of
// active and inactive objects alike). Both complete within the call, since no component's load or
// save waits. Main thread.
#pragma once

#include "host/routine/Task.h"

class SavableComponentHelper {
public:
    // ForceLoadAsync on every savable component; completes when all have.
    static Host::Task<> InitializeAllSavableComponentsAsync();
    // ForceSaveAsync on every savable component; completes when all have.
    static Host::Task<> SaveAllSavableComponentsAsync();

    [[deprecated("请使用 InitializeAllSavableComponentsAsync() 替代，此方法将在未来版本中移除")]] static void
    InitializeAllSavableComponents();
    [[deprecated("请使用 SaveAllSavableComponentsAsync() 替代，此方法将在未来版本中移除")]] static void
    SaveAllSavableComponents();

    // Runs the load-all one frame later on the helper object (made when there is none).
    static void DelayedInitializeAll();
};
