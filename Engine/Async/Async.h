#pragma once
// Coroutine tasks for the game thread; see README.md beside this file for the ownership rules.
#include "Engine/Async/CompletionSource.h"
#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Async/Task.h"
#include "Engine/Async/ThreadPool.h"
#include "Engine/Async/WhenAny.h"
#include "Engine/Core/Cancellation.h"
