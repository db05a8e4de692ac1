#include <gtest/gtest.h>

#include "host/routine/Routine.h"
#include "host/routine/RoutineScheduler.h"
#include "host/routine/Task.h"
#include "host/routine/TaskCompletionSource.h"
#include "host/routine/TaskWaits.h"
#include "host/routine/WhenAll.h"
#include "host/routine/WhenAny.h"
