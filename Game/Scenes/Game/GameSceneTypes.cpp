/*
 * Hands each listed component type to the engine's registry, one call per type, so that scene and
 * template files can name them. The function keeps no state of its own and is nothing but this
 * list, which needs the full header of each type.
 */
#include "Game/Scenes/Game/GameSceneTypes.h"

#include "Engine/Core/ComponentRegistry.h"
#include "Game/CanvasDragInput.h"
#include "Game/Scenes/Game/ComboCounter.h"
#include "Game/Scenes/Game/DebugCommander.h"
#include "Game/Scenes/Game/GameCamera.h"
#include "Game/Scenes/Game/GameSceneInstaller.h"
#include "Game/Scenes/Game/GameSceneLoop.h"
#include "Game/Scenes/Game/GameSceneSignalInstaller.h"
#include "Game/Scenes/Game/GoalTrigger.h"
#include "Game/Scenes/Game/Level.h"
#include "Game/Scenes/Game/UI/ClearedGroup.h"
#include "Game/Scenes/Game/UI/ComboGroup.h"
#include "Game/Scenes/Game/UI/FailedGroup.h"
#include "Game/Scenes/Game/UI/HeaderGroup.h"
#include "Game/Scenes/Game/UI/Tutorial.h"
#include "Game/SignalBusInstaller.h"

namespace Vortane::Scenes::Game {

void GameSceneTypes::Register() {
    using engine::ComponentRegistry;
    // A component added to the list needs its include above as well.
    ComponentRegistry::Register<Level>();
    ComponentRegistry::Register<GoalTrigger>();
    ComponentRegistry::Register<GameCamera>();
    ComponentRegistry::Register<ComboCounter>();
    ComponentRegistry::Register<GameSceneLoop>();
    ComponentRegistry::Register<DebugCommander>();
    ComponentRegistry::Register<GameSceneInstaller>();
    ComponentRegistry::Register<GameSceneSignalInstaller>();
    // This type and CanvasDragInput come from the general Game folder, not the scene's own, but
    // are registered along with the scene's types.
    ComponentRegistry::Register<SignalBusInstaller>();
    ComponentRegistry::Register<CanvasDragInput>();
    ComponentRegistry::Register<UI::ClearedGroup>();
    ComponentRegistry::Register<UI::FailedGroup>();
    ComponentRegistry::Register<UI::ComboGroup>();
    ComponentRegistry::Register<UI::HeaderGroup>();
    ComponentRegistry::Register<UI::Tutorial>();
}

} // namespace Vortane::Scenes::Game
