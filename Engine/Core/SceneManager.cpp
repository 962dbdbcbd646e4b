/*
 * Forwards scene loading and active-scene access to whichever Runtime is current at the call.
 */
#include "Engine/Core/SceneManager.h"

#include "Engine/Core/Runtime.h"

namespace engine {

void SceneManager::LoadScene(const std::string& name) { Runtime::Current().LoadScene(name); }
Scene& SceneManager::GetActiveScene() { return Runtime::Current().activeScene(); }

} // namespace engine
