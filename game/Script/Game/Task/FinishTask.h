// FinishTask: finish the gate's repair: once marked it is done and the gate's new bridge shows with its sound. Main
// thread.
#pragma once

#include "game/Script/Game/Task/MarkTask.h"

class FinishTask : public MarkTask {
public:
    FinishTask(int id, int actorId);

protected:
    void OnMarked() override;
};
