/*
 * Waits for a behaviour's update by polling a handle, which is tested before use because the
 * behaviour may be freed meanwhile.
 */
#include "Engine/Async/BehaviourUpdate.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace engine {

FrameWait UpdateAsync(Behaviour& behaviour, CancellationToken token) {
    Handle<Behaviour> handle(&behaviour);
    return FrameWait(FramePhase::Update, [handle] { return handle && handle->isActiveAndEnabled(); },
                     std::move(token));
}

} // namespace engine
