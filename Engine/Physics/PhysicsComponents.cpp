/*
 * Enters the concrete physics components in ComponentRegistry, one call per type.
 */
#include "Engine/Physics/PhysicsComponents.h"

#include "Engine/Core/ComponentRegistry.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/ObservableCollisionTrigger.h"
#include "Engine/Physics/ObservableTriggerTrigger.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"

namespace engine {

// Collider is not listed because its pure virtual DescribeShape makes it abstract; only the shapes
// derived from it can be created. A new component type needs a call like these before templates
// can load it by name.
void PhysicsComponents::Register() {
    ComponentRegistry::Register<Rigidbody>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<CapsuleCollider>();
    ComponentRegistry::Register<MeshCollider>();
    ComponentRegistry::Register<CharacterController>();
    ComponentRegistry::Register<ObservableTriggerTrigger>();
    ComponentRegistry::Register<ObservableCollisionTrigger>();
}

} // namespace engine
