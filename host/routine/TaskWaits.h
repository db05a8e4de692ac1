// Loop waits for awaited tasks: the next frame, the end of the frame, the next physics step, a
// delay in scaled or real time, a predicate and an asynchronous operation. Each resumes where the
// routine waits of the same kind do, and ends with OperationCanceled once its token is cancelled
// (checked at every loop pass) or the host shuts down. Main thread.
#pragma once

#include <functional>
#include <memory>

#include "host/base/CancellationToken.h"
#include "host/routine/AsyncOperation.h"
#include "host/routine/Task.h"

namespace Host {

// After the components' Update of the next frame.
Task<> NextFrame(CancellationToken token = {});
// At the end of the current frame, after every LateUpdate.
Task<> EndOfFrame(CancellationToken token = {});
// After the next physics step's FixedUpdate.
Task<> NextFixedStep(CancellationToken token = {});
// On the first frame at which `seconds` of scaled time have passed (held while the time scale is 0).
Task<> Delay(float seconds, CancellationToken token = {});
// As Delay, in real time.
Task<> DelayRealtime(float seconds, CancellationToken token = {});
// On the first frame after the call at which `predicate` answers true; what it throws fails the task.
Task<> WaitUntilAsync(std::function<bool()> predicate, CancellationToken token = {});
// On the first frame after the call at which `operation` is done.
Task<> WaitForAsync(std::shared_ptr<AsyncOperation> operation, CancellationToken token = {});

}  // namespace Host
