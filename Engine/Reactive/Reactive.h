#pragma once
// Synchronous game-thread streams: subjects, reactive properties, frame sources and operators.
#include "Engine/Reactive/Disposable.h"
#include "Engine/Reactive/FrameStreams.h"
#include "Engine/Reactive/Observable.h"
#include "Engine/Reactive/ReactiveProperty.h"
#include "Engine/Reactive/Subject.h"
