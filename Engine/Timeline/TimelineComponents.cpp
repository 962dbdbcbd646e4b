/*
 * Start-up registration that makes the director a known component and lets the asset database load
 * timelines.
 */
#include "Engine/Timeline/TimelineComponents.h"

#include "Engine/Core/ComponentRegistry.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/TimelineAsset.h"

namespace engine {

void TimelineComponents::Register() {
    ComponentRegistry::Register<PlayableDirector>();
    TimelineAsset::RegisterLoader();
}

} // namespace engine
