#pragma once
// The task kit in one include: tasks, waits, completion sources, combinators, time-outs, thread pool.

#include "engine/task/PlayerLoopTiming.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/task/ThreadPool.h"
#include "engine/task/Timeout.h"
#include "engine/task/Waits.h"
#include "engine/task/WhenAll.h"
