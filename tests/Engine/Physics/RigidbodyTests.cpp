/*
 * Checks how bodies move, weigh and react, using scenes whose results can be computed by hand. The
 * usual pattern is to build the objects, run a number of 0.02 s steps and compare the transform or
 * velocity with the expected value. The floor's top is at y = 0, so a resting unit cube has its
 * centre at 0.5, a height many tests look for. Later tests change objects behind the simulation's
 * back by teleporting, reparenting, destroying or feeding them broken numbers, and then require
 * the rest of the world to carry on.
 */
#include <cmath>
#include <functional>
#include <numbers>

#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Render/MeshFilter.h"
#include "PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, FallsAndComesToRestOnABox) {
    Floor();
    Rigidbody* body = Cube("Crate", {0, 3, 0});
    Steps(10);
    EXPECT_LT(body->transform().position().y, 3.0f) << "gravity pulls it down";
    // With the ten steps before, this makes 3 seconds, time enough to fall 2.5 units and settle.
    Steps(140);
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(body->velocity().magnitude(), 0.0f, 0.05f);
    EXPECT_EQ(body->position(), body->transform().position()) << "the transform is written back";
}

TEST_F(RigidbodyTest, MassFollowsDensityAndVolume) {
    struct Case {
        const char* name;
        float density;
        std::function<void(SceneObject&)> shape;
        // Density times volume. For the box that is 2 × (1 × 2 × 3) = 12, and for the ball 2 × 4/3
        // × π × 0.5³, about 1.047.
        float mass;
    };
    const float pi = std::numbers::pi_v<float>;
    const Case cases[] = {
        {"unit cube, density 1", 1, [](SceneObject& o) { o.AddComponent<BoxCollider>(); }, 1.0f},
        {"unit cube, density 2", 2, [](SceneObject& o) { o.AddComponent<BoxCollider>(); }, 2.0f},
        {"1x2x3 box, density 2", 2, [](SceneObject& o) { o.AddComponent<BoxCollider>()->SetSize({1, 2, 3}); }, 12.0f},
        {"ball r 0.5, density 2", 2, [](SceneObject& o) { o.AddComponent<SphereCollider>(); },
         2 * 4.0f / 3.0f * pi * 0.125f},
        {"cube scaled by 2, density 1", 1,
         [](SceneObject& o) {
             // Scale counts three times over: a unit cube at scale 2 has volume 8.
             o.transform().SetLocalScale({2, 2, 2});
             o.AddComponent<BoxCollider>();
         },
         8.0f},
        {"convex mesh cube, density 2", 2,
         [](SceneObject& o) {
             auto* c = o.AddComponent<MeshCollider>();
             // A unit cube that lies 4 units from its object's origin. Its volume is still 1, so
             // the offset must not add to the mass.
             c->SetSharedMesh(physics_test::BoxMesh({4, 0, 0}, {5, 1, 1}));
             c->SetConvex(true);
         },
         2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = SceneObject::Create(c.name);
        c.shape(*o);
        auto* body = o->AddComponent<Rigidbody>();
        // The shape is already on the object when the density is set, so there is a volume to
        // derive the mass from.
        body->SetDensity(c.density);
        // The tolerance is a thousandth of the expected mass, so it suits 1 and 12 alike.
        EXPECT_NEAR(body->mass(), c.mass, c.mass * 1e-3f);
    }
}

TEST_F(RigidbodyTest, FlatAndZeroVolumeMeshesStillGetAUsableMass) {
    Floor();
    SceneObject* flat = SceneObject::Create("Flat piece");
    flat->transform().SetPosition({0, 2, 0});
    auto* collider = flat->AddComponent<MeshCollider>();
    collider->SetSharedMesh(physics_test::FlatSquare());
    collider->SetConvex(true);
    auto* body = flat->AddComponent<Rigidbody>();
    body->SetDensity(1);
    // The square has area 1 and no thickness. Taken as 0.01 thick at density 1, it weighs 1 × 0.01
    // × 1 = 0.01.
    EXPECT_NEAR(body->mass(), 0.01f, 1e-4f) << "a flat piece weighs as if 1 cm thick";

    SceneObject* point = SceneObject::Create("Collapsed piece");
    point->transform().SetPosition({3, 2, 0});
    // Scale 0 shrinks the whole cube to a point, which leaves neither volume nor area. The test
    // asks just for a mass above zero, not for a certain value.
    point->transform().SetLocalScale({0, 0, 0});
    auto* pointCollider = point->AddComponent<MeshCollider>();
    pointCollider->SetSharedMesh(physics_test::BoxMesh({0, 0, 0}, {1, 1, 1}));
    pointCollider->SetConvex(true);
    auto* pointBody = point->AddComponent<Rigidbody>();
    pointBody->SetDensity(1);
    EXPECT_GT(pointBody->mass(), 0.0f);

    Steps(100);
    EXPECT_NEAR(flat->transform().position().y, 0.0f, 0.05f) << "it lands on the floor";
    // No resting place is required of the collapsed piece; it must merely not turn into NaN or
    // infinity.
    EXPECT_TRUE(physics_test::Finite(point->transform().position()));
    EXPECT_TRUE(physics_test::Finite(pointBody->velocity()));
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByMassOrNot) {
    struct Case {
        ForceMode mode;
        float mass;
        // VelocityChange gives 10 whatever the mass. Impulse divides by mass: 10 / 0.5 = 20 and 10
        // / 50 = 0.2. Force also multiplies by the step: 10 / 2 × 0.02 = 0.1. Acceleration leaves
        // the mass out: 10 × 0.02 = 0.2.
        float expected; // speed after one step of an amount of 10
    };
    const Case cases[] = {
        {ForceMode::VelocityChange, 0.5f, 10.0f}, {ForceMode::VelocityChange, 1.0f, 10.0f},
        {ForceMode::VelocityChange, 50.0f, 10.0f}, {ForceMode::Impulse, 0.5f, 20.0f},
        {ForceMode::Impulse, 50.0f, 0.2f},         {ForceMode::Force, 2.0f, 10.0f / 2.0f * kStep},
        {ForceMode::Acceleration, 2.0f, 10.0f * kStep},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", mass " << c.mass);
        // Bodies of earlier cases stay in the world and keep drifting along x. The gap of 2 units
        // between neighbouring cubes is enough: the fastest drifts at 20 for four steps, which is
        // 1.6 units.
        Rigidbody* body = Cube("Body" + std::to_string(n), {static_cast<float>(n) * 3.0f, 10, 0});
        ++n;
        body->SetUseGravity(false);
        body->SetMass(c.mass);
        body->AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(body->velocity().x, c.expected, c.expected * 1e-3f);
    }
}

TEST_F(RigidbodyTest, ExplosionPushesAwayWeakeningToNothingAtItsRadius) {
    struct Case {
        float distance, radius, upwards;
        // The push falls off in a straight line, 10 × (1 - distance / radius), so 2 of 8 gives
        // 7.5. In the last case the lowered centre makes the direction (2, 1) / √5, which splits
        // the push into about 8.94 sideways and 4.47 up.
        Vector3 expected; // velocity change of a push of 10
    };
    const float s5 = std::sqrt(5.0f);
    const Case cases[] = {
        {2, 8, 0, {7.5f, 0, 0}},           // a quarter of the way out: three quarters of the push
        {4, 8, 0, {5, 0, 0}},              // half way
        {8, 8, 0, {0, 0, 0}},              // at the radius: nothing
        {12, 8, 0, {0, 0, 0}},             // beyond it: nothing
        {40, 0, 0, {10, 0, 0}},            // radius 0: the whole push at any distance
        {2, 0, 1, {10 * 2 / s5, 10 / s5, 0}}, // the centre lowered by 1: lifts the body
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << ", radius " << c.radius << ", up " << c.upwards);
        Vector3 centre(0, 0, static_cast<float>(n) * 5.0f);
        Rigidbody* body = Cube("Piece" + std::to_string(n++), centre + Vector3(c.distance, 0, 0));
        body->SetUseGravity(false);
        // With VelocityChange the mass must not matter; if it did, the results would be a third of
        // those in the table.
        body->SetMass(3);
        body->AddExplosionForce(10, centre, c.radius, c.upwards, ForceMode::VelocityChange);
        // Read without a step in between: the velocity changes in the call itself.
        EXPECT_NEAR(body->velocity().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(body->velocity().y, c.expected.y, 1e-3f);
    }
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMoveUntilReleased) {
    Rigidbody* body = Cube("Enemy", {0, 5, 0});
    body->SetUseGravity(false);
    body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    // Pushes along a frozen and a free axis at once. Along z the body covers about 10 × 0.1 s = 1
    // unit, while x must stay exactly where it was.
    body->AddForce({10, 0, 10}, ForceMode::VelocityChange);
    body->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    Steps(5);
    EXPECT_FLOAT_EQ(body->transform().position().x, 0.0f);
    EXPECT_GT(body->transform().position().z, 0.5f);
    EXPECT_EQ(body->transform().rotation(), Quaternion::identity());

    body->SetConstraints(RigidbodyConstraints::None);
    body->AddForce({10, 0, 0}, ForceMode::VelocityChange);
    body->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    Steps(5);
    EXPECT_GT(body->transform().position().x, 0.5f);
    // Close to 5, the amount given after the release. The torque applied while rotation was frozen
    // must not have been stored up and added.
    EXPECT_NEAR(body->angularVelocity().y, 5.0f, 0.1f);

    // Replaces the whole set of constraints, so just the vertical axis is frozen from here on.
    body->SetConstraints(RigidbodyConstraints::FreezePositionY);
    body->SetUseGravity(true);
    float y = body->transform().position().y;
    Steps(10);
    EXPECT_FLOAT_EQ(body->transform().position().y, y) << "gravity does not pull a frozen axis";
}

TEST_F(RigidbodyTest, MovesArriveAtTheNextStep) {
    Rigidbody* kinematic = Cube("Platform", {0, 0, 0});
    kinematic->SetIsKinematic(true);
    // Dynamic, unlike the platform, so MovePosition is checked for both kinds of body.
    Rigidbody* walker = Cube("Walker", {0, 5, 0});
    walker->SetUseGravity(false);
    walker->SetConstraints(RigidbodyConstraints::FreezeRotation);
    const Quaternion turn = Quaternion::Euler(0, 90, 0);

    kinematic->MovePosition({3, 0, 0});
    kinematic->MoveRotation(turn);
    walker->MovePosition({0, 5, 2});
    // 0.005 s is less than one fixed step of 0.02 s, so the requested moves must wait. The next
    // frame adds 0.015 s, which completes the step and carries them out.
    Frame(0.005f); // a frame without a fixed step
    EXPECT_EQ(kinematic->transform().position(), Vector3(0, 0, 0)) << "nothing moves before the step";
    EXPECT_EQ(walker->transform().position(), Vector3(0, 5, 0));
    Frame(0.015f);
    EXPECT_EQ(kinematic->transform().position(), Vector3(3, 0, 0));
    EXPECT_EQ(kinematic->transform().rotation(), turn);
    EXPECT_EQ(walker->transform().position(), Vector3(0, 5, 2));
    Steps(3);
    EXPECT_EQ(kinematic->transform().position(), Vector3(3, 0, 0)) << "a kinematic body stays where it was moved";
}

TEST_F(RigidbodyTest, KinematicBodyPushesWhatLiesInItsWay) {
    Floor();
    Rigidbody* crate = Cube("Crate", {0, 0.5f, 0});
    Rigidbody* pusher = Cube("Pusher", {-1.2f, 0.5f, 0});
    pusher->SetIsKinematic(true);
    // The pusher advances 0.04 a step, in total 2 units, from -1.2 to 0.8. It first closes a gap
    // of 0.2 and then has to shove the crate ahead. Small moves matter: one jump to the end would
    // not show contact along the way.
    for (int i = 1; i <= 50; ++i) {
        pusher->MovePosition({-1.2f + 0.04f * static_cast<float>(i), 0.5f, 0});
        Steps(1);
    }
    EXPECT_GT(crate->transform().position().x, 0.5f);
}

TEST_F(RigidbodyTest, AngularSpeedIsCapped) {
    Rigidbody* body = Cube("Spinner", {0, 5, 0});
    body->SetUseGravity(false);
    EXPECT_FLOAT_EQ(body->maxAngularVelocity(), 7.0f);
    body->SetAngularVelocity({0, 100, 0});
    // The cap already applies when the velocity is set, before any step has run.
    EXPECT_NEAR(body->angularVelocity().magnitude(), 7.0f, 1e-3f);
    // Torque takes effect through stepping, so here the cap has to hold inside the simulation too,
    // for an impulse as well as for a force.
    body->AddTorque({1000, 0, 1000}, ForceMode::Impulse);
    Steps(3);
    EXPECT_LE(body->angularVelocity().magnitude(), 7.0f + 1e-3f);
    body->AddTorque({0, 0, 1e5f}, ForceMode::Force);
    Steps(1);
    EXPECT_LE(body->angularVelocity().magnitude(), 7.0f + 1e-3f);

    // With the cap raised to 50, a speed of 30 must pass nearly unchanged. This shows that 7 was
    // the limit in force, not a fixed bound.
    body->SetMaxAngularVelocity(50);
    body->SetAngularVelocity({0, 30, 0});
    Steps(1);
    EXPECT_NEAR(body->angularVelocity().magnitude(), 30.0f, 0.5f);
}

TEST_F(RigidbodyTest, ConvexPieceFromARunTimeMeshCollides) {
    Floor();
    // A piece as the cutter leaves it: the mesh lies away from its object's origin.
    SceneObject* piece = SceneObject::Create("Piece");
    piece->transform().SetPosition({-4, 2, 0});
    // The object stands at x = -4 and the mesh spans 4 to 5, so the piece appears at x = 0 to 1,
    // centred on 0.5. The collider gets no mesh of its own and has to find this one.
    piece->AddComponent<MeshFilter>()->SetSharedMesh(physics_test::BoxMesh({4, 0, 0}, {5, 1, 1}));
    auto* collider = piece->AddComponent<MeshCollider>();
    collider->SetConvex(true);
    auto* body = piece->AddComponent<Rigidbody>();
    body->SetDensity(1);
    ASSERT_TRUE(collider->sharedMesh()) << "the mesh filter's mesh is taken";
    Steps(120);
    Bounds box = collider->bounds();
    EXPECT_NEAR(box.min().y, 0.0f, 0.03f) << "it rests on the floor";
    // The centre stays at 0.5 if the mass sits in the middle of the piece. A body that took the
    // object's origin for its centre, 4 units away, would swing the piece aside as it fell.
    EXPECT_NEAR(box.center.x, 0.5f, 0.05f) << "and turned about its own centre";
}

TEST_F(RigidbodyTest, BodyTakesUpCodeMovesReparentingAndScale) {
    Floor();
    Rigidbody* body = Cube("Crate", {0, 0.5f, 0});
    Steps(5);
    body->transform().SetPosition({5, 4, 0});
    Steps(1);
    EXPECT_NEAR(body->position().x, 5.0f, 1e-4f) << "teleported";
    EXPECT_LT(body->position().y, 4.0f) << "and falls from there";

    SceneObject* holder = SceneObject::Create("Holder");
    holder->transform().SetPosition({2, 0, 0});
    // Keeps the crate's place in the world, so it lies 3 units from the holder along x. The
    // doubled scale then moves it to 2 + 3 × 2 = 8, still above the floor, which ends at 10.
    body->transform().SetParent(&holder->transform(), true);
    holder->transform().SetLocalScale({2, 2, 2});
    Steps(150);
    EXPECT_NEAR(body->transform().position().y, 1.0f, 0.05f) << "the cube, now 2 units tall, rests on the floor";
    // The cube's volume is now 8, but no density was given, so the mass must not be worked out
    // anew.
    EXPECT_NEAR(body->mass(), 1.0f, 1e-6f) << "a set mass stays";
}

TEST_F(RigidbodyTest, InactiveOrDestroyedBodiesLeaveTheSimulation) {
    Floor();
    Rigidbody* body = Cube("Crate", {0, 3, 0});
    body->sceneObject().SetActive(false);
    Steps(20);
    EXPECT_EQ(body->transform().position(), Vector3(0, 3, 0));
    // Back in the world, the body falls again from where it was left.
    body->sceneObject().SetActive(true);
    Steps(20);
    EXPECT_LT(body->transform().position().y, 3.0f);
    Rigidbody* other = Cube("Other", {3, 3, 0});
    Object::Destroy(&body->sceneObject());
    Steps(20);
    EXPECT_LT(other->transform().position().y, 3.0f) << "the world goes on";
    Steps(100);
    EXPECT_NEAR(other->transform().position().y, 0.5f, 0.03f);
    other->GetComponent<Collider>()->SetEnabled(false);
    Steps(50);
    EXPECT_LT(other->transform().position().y, -1.0f) << "without its collider it falls through the floor";

    // The first object of this name was destroyed above, so the search by name further down finds
    // this one.
    Rigidbody* crate = Cube("Crate", {-3, 3, 0});
    Steps(5);
    // Passing the component, not the object, removes just the body.
    Object::Destroy(crate); // the body goes, its collider stays as a static one
    Steps(30);
    // The pointer to the destroyed body can no longer lead to its object, so the object is looked
    // up among the scene's roots.
    SceneObject* crateObject = nullptr;
    for (auto& root : runtime->activeScene().roots())
        if (root->name() == "Crate") crateObject = root.get();
    ASSERT_NE(crateObject, nullptr);
    EXPECT_EQ(crateObject->GetComponent<Rigidbody>(), nullptr);
    const float y = crateObject->transform().position().y;
    EXPECT_GT(y, 1.0f) << "it stopped falling";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-3, 10, 0}, {0, -1, 0}, hit, 20));
    EXPECT_EQ(hit.collider, crateObject->GetComponent<Collider>());
    // The cube's top is half a unit above its centre. The ray must find it there, which shows that
    // the collider stayed with the object and did not remain where the fall began.
    EXPECT_NEAR(hit.point.y, y + 0.5f, 0.01f);
}

TEST_F(RigidbodyTest, ZeroScaleAndNonFiniteInputNeverGiveNaN) {
    Floor();
    Rigidbody* flat = Cube("Shrunk", {0, 2, 0});
    flat->transform().SetLocalScale({0, 0, 0});
    flat->SetDensity(1);
    Rigidbody* lost = Cube("Lost", {3, 2, 0});
    // Lets Lost enter the simulation at a valid place first, so that the NaN arrives as a later
    // move by code.
    Steps(2);
    lost->transform().SetPosition({NAN, 0, 0});
    SceneObject* wall = Box("Wall", {-3, 1, 0}, {1, 2, 1});
    wall->transform().SetPosition({INFINITY, 1, 0});
    Steps(30);
    for (Rigidbody* b : {flat, lost}) {
        EXPECT_TRUE(physics_test::Finite(b->position())) << b->name();
        EXPECT_TRUE(physics_test::Finite(b->velocity())) << b->name();
        // The transform itself was given NaN, so looking at the body is not enough: a finite
        // position has to come back here too.
        EXPECT_TRUE(physics_test::Finite(b->transform().position())) << b->name() << " is written back whole";
    }
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 0, 0}, 10)) << "zero direction";
    EXPECT_FALSE(Physics::Raycast({NAN, 5, 0}, {0, -1, 0}, 10)) << "NaN origin";
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, NAN)) << "NaN distance";
    // Infinity is a legal length while NaN is not, so a check for finite values would refuse too
    // much. At x = 6 the floor alone lies below.
    EXPECT_TRUE(Physics::Raycast({6, 5, 0}, {0, -1, 0}, INFINITY)) << "an endless ray still works";
}

TEST_F(RigidbodyTest, InvalidArgumentsNameTheArgumentAndTheWorldGoesOn) {
    Floor();
    // Stands at x = 5, away from the static shapes created below without a position, so its fall
    // at the end is undisturbed.
    Rigidbody* body = Cube("Crate", {5, 3, 0});
    auto* sphere = SceneObject::Create("Ball")->AddComponent<SphereCollider>();
    auto* capsule = SceneObject::Create("Pill")->AddComponent<CapsuleCollider>();
    auto* box = SceneObject::Create("Box")->AddComponent<BoxCollider>();
    auto* mesh = SceneObject::Create("Piece")->AddComponent<MeshCollider>();
    // Three meshes with different faults: one without any data, one with vertices but no
    // triangles, and a complete box with a single NaN coordinate.
    auto empty = std::make_shared<Mesh>();
    auto noTriangles = std::make_shared<Mesh>();
    noTriangles->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    auto damaged = physics_test::BoxMesh({0, 0, 0}, {1, 1, 1});
    // A vertex list is changed and handed back. The mesh takes the NaN without complaint here, so
    // it is the collider that has to refuse it.
    auto vertices = damaged->vertices();
    vertices[3].y = NAN;
    damaged->SetVertices(vertices);
    struct Case {
        const char* what;
        std::function<void()> call;
        // The name the exception must carry, so that a caller can tell which of several arguments
        // was wrong, such as layer1 or layer2.
        const char* param;
    };
    const Case cases[] = {
        {"negative mass", [&] { body->SetMass(-1); }, "mass"},
        {"NaN mass", [&] { body->SetMass(NAN); }, "mass"},
        {"negative density", [&] { body->SetDensity(-2); }, "density"},
        {"negative angular cap", [&] { body->SetMaxAngularVelocity(-1); }, "maxAngularVelocity"},
        {"NaN force", [&] { body->AddForce({NAN, 0, 0}); }, "force"},
        {"infinite torque", [&] { body->AddTorque({0, INFINITY, 0}); }, "torque"},
        {"negative explosion radius", [&] { body->AddExplosionForce(1, {}, -1); }, "explosionRadius"},
        {"NaN move", [&] { body->MovePosition({0, NAN, 0}); }, "position"},
        {"negative sphere radius", [&] { sphere->SetRadius(-0.1f); }, "radius"},
        {"negative capsule radius", [&] { capsule->SetRadius(-1); }, "radius"},
        {"negative capsule height", [&] { capsule->SetHeight(-1); }, "height"},
        {"negative box size", [&] { box->SetSize({1, -1, 1}); }, "size"},
        {"empty mesh", [&] { mesh->SetSharedMesh(empty); }, "mesh"},
        {"mesh without triangles", [&] { mesh->SetSharedMesh(noTriangles); }, "mesh"},
        {"damaged mesh", [&] { mesh->SetSharedMesh(damaged); }, "mesh"},
        {"layer above 31", [] { Physics::IgnoreLayerCollision(32, 0); }, "layer1"},
        {"negative layer", [] { Physics::GetIgnoreLayerCollision(0, -1); }, "layer2"},
        {"NaN gravity", [] { Physics::SetGravity({0, NAN, 0}); }, "gravity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            // Reached when the call returned normally, so a silently accepted value counts as a
            // failure. Exceptions of other kinds are not caught here and fail the test as a whole.
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), c.param);
            // The name must also appear in the message, for those who see just the text.
            EXPECT_NE(std::string(e.what()).find(c.param), std::string::npos);
        }
    }
    EXPECT_FLOAT_EQ(body->mass(), 1.0f) << "refused values change nothing";
    // After three refused meshes the collider still has none, so nothing was stored before the
    // check.
    EXPECT_FALSE(mesh->sharedMesh());
    // The crate falls and rests as usual, so neither the NaN force and move nor the NaN gravity
    // left a trace.
    Steps(100);
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.03f) << "the world stays usable";
}

} // namespace
