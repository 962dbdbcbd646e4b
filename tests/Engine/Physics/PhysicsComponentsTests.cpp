/*
 * Checks that registering the physics components, even twice, lets the registry build them by
 * name, with the built object reporting that same name.
 */
#include <string>

#include <gtest/gtest.h>

#include "Engine/Core/ComponentRegistry.h"
#include "Engine/Physics/PhysicsComponents.h"

using engine::ComponentRegistry;

TEST(PhysicsComponents, EveryPhysicsComponentCanBeMadeByItsTypeName) {
    engine::PhysicsComponents::Register();
    engine::PhysicsComponents::Register(); // a second start-up call changes nothing
    for (const char* name : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
                             "CharacterController", "ObservableTriggerTrigger", "ObservableCollisionTrigger"}) {
        SCOPED_TRACE(name);
        // The assertions stop the test here, before a missing entry could be dereferenced.
        ASSERT_TRUE(ComponentRegistry::Contains(name));
        auto made = ComponentRegistry::Create(name);
        ASSERT_NE(made, nullptr);
        // Compares the text, not two pointers.
        EXPECT_EQ(made->TypeName(), std::string(name));
    }
}
