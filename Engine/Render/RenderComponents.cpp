/*
 * Passes the render library's component types to ComponentRegistry, one template call per type; a
 * type left out of this list is not registered here, so a new render component needs its own call.
 */
#include "Engine/Render/RenderComponents.h"

#include "Engine/Core/ComponentRegistry.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "Engine/Render/VirtualCamera.h"

namespace engine {

void RenderComponents::Register() {
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<MeshFilter>();
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<SkinnedMeshRenderer>();
    ComponentRegistry::Register<Light>();
    ComponentRegistry::Register<ParticleSystem>();
    ComponentRegistry::Register<VirtualCamera>();
}

} // namespace engine
