/*
 * Makes the foundation's components and its track kind known to the engine's registries. The track
 * is registered under a string that timeline files use, so renaming that string would orphan the
 * tracks already saved.
 */
#include "Foundation/FoundationTypes.h"

#include "Engine/Core/ComponentRegistry.h"
#include "Engine/Timeline/TimelineTrackTypes.h"
#include "Foundation/CanvasGroupControlTrack.h"
#include "Foundation/PlayableDirectorPlayer.h"
#include "Foundation/Tests/PlayableDirectorPlayerTester.h"
#include "Foundation/Tests/TesterButton.h"

namespace Vortane {

void FoundationTypes::Register() {
    engine::ComponentRegistry::Register<PlayableDirectorPlayer>();
    engine::ComponentRegistry::Register<Tests::PlayableDirectorPlayerTester>();
    engine::ComponentRegistry::Register<Tests::TesterButton>();
    engine::TimelineTrackTypes::Register<CanvasGroupControlTrack>("CanvasGroupControlTrack");
}

} // namespace Vortane
