#pragma once
#include "Engine/Async/FrameAwaiters.h"
#include "Engine/Core/Cancellation.h"

namespace engine {

class Behaviour;

/// Awaitable of the next per-frame update of `behaviour`: resumes in the first update phase (from
/// the next one on) in which the behaviour is alive, its object active in the hierarchy and the
/// behaviour enabled; frames in which it is inactive or disabled are skipped. A behaviour that is
/// freed meanwhile never resumes the wait (bind `token` to its destruction). Game thread.
FrameWait UpdateAsync(Behaviour& behaviour, CancellationToken token = {});

} // namespace engine
