/*
 * Empty defaults, so a behaviour overrides just the calls it needs.
 */
#include "Engine/Timeline/PlayableBehaviour.h"

namespace engine {

void PlayableBehaviour::ProcessFrame(Playable&, const FrameData&, Object*) {}
void PlayableBehaviour::OnGraphStop(Playable&) {}

} // namespace engine
