/*
 * Tests what happens to an enemy from the first blade contact to the end of its body, along with
 * walking, group reveals and the value rules of its settings. A contact goes through the attack
 * reactor, which reports one hit; the enemy is then either knocked away whole or cut into pieces,
 * and the kill signal is counted by the shared stage. Bodies and pieces that no camera sees are
 * deactivated, so tests that need them to stay place a camera first. Walking tests compare
 * distance and facing against a player standing far along -z. The last two tests need no scene and
 * check plain functions against tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Engine/Core/SceneTemplate.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "EnemyFixture.h"
#include "Foundation/SubtractiveRandom.h"
#include "Game/Scenes/Game/Enemy/AttackReactor.h"
#include "Game/Scenes/Game/Enemy/EnemyController.h"
#include "Game/Scenes/Game/Enemy/EnemyCutter.h"
#include "Game/Scenes/Game/Enemy/EnemyGroup.h"
#include "Game/Scenes/Game/Enemy/StandingEnemy.h"

namespace enemy_tests {
namespace {

using engine::Vector3;

class Enemies : public EnemyStage {
protected:
    /// The enemy template `name` at `position`, injected from the scene.
    engine::SceneObject* Place(const std::string& name, Vector3 position = Vector3::zero()) {
        auto* enemy = engine::SceneTemplate::Load("Templates/Enemies/" + name)->Instantiate();
        enemy->transform().SetPosition(position);
        // Position and dependencies are both set before the first frame, so no component runs with
        // missing bindings or at the template's own position.
        scene->InjectHierarchy(*enemy);
        Frame();
        return enemy;
    }
    void StartLevel() { bus->Fire(Vortane::StartLevelSignal{}); }
    /// The piece objects a cut hung under `enemy` (the children that show a mesh of their own).
    static std::vector<engine::SceneObject*> Pieces(engine::SceneObject& enemy) {
        std::vector<engine::SceneObject*> pieces;
        for (std::size_t i = 0; i < enemy.transform().childCount(); ++i) {
            auto& child = enemy.transform().GetChild(i).sceneObject();
            // Children without a mesh renderer, such as a skinned body, are passed over, so the
            // list is empty until a cut has succeeded.
            if (child.GetComponent<engine::MeshRenderer>()) pieces.push_back(&child);
        }
        return pieces;
    }
};

TEST_F(Enemies, OnlyTheFirstQualifyingBladeContactCountsAndLateSubscribersGetIt) {
    auto* enemy = Place("StandingGrunt");
    auto* reactor = enemy->GetComponent<AttackReactor>();
    ASSERT_NE(reactor, nullptr);
    std::vector<engine::Collider*> hits;
    reactor->TriggerAsObservable().Subscribe([&](engine::Handle<engine::Collider> c) { hits.push_back(c.get()); });

    auto* wrongLayer = Blade(Vortane::Layer::Default);
    auto* first = Blade();
    auto* second = Blade();
    struct Row { const char* what; engine::SceneObject* blade; bool reactorEnabled; std::size_t hitsAfter; };
    // The rows run in order on one reactor and the counts are running totals. The same blade first
    // touches a disabled reactor and then an enabled one, which shows that the ignored contact did
    // not use up the single hit.
    const Row rows[] = {
        {"a collider on another layer", wrongLayer, true, 0},
        {"a blade while the reactor is disabled", first, false, 0},
        {"the first qualifying blade", first, true, 1},
        {"a later blade", second, true, 1},
    };
    for (const Row& row : rows) {
        reactor->SetEnabled(row.reactorEnabled);
        Touch(row.blade, {0.0f, 1.0f, 0.0f});
        EXPECT_EQ(hits.size(), row.hitsAfter) << row.what;
        // The contact is ended before the next row, so one blade at a time is inside the enemy.
        Withdraw(row.blade);
    }
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], first->GetComponent<engine::Collider>());
    engine::Collider* late = nullptr;
    reactor->TriggerAsObservable().Subscribe([&](engine::Handle<engine::Collider> c) { late = c.get(); });
    EXPECT_EQ(late, hits[0]) << "a subscriber after the hit gets the same collider at once";
}

TEST_F(Enemies, AKnockAwayLeavesOneDeadMaterialAndHidesTheBodyOnceOutOfView) {
    // Looking along +z from z = -6, the camera has the enemy at the origin in view, which keeps
    // the body active after the hit.
    auto* camera = CameraAt({0.0f, 1.0f, -6.0f});
    auto* enemy = Place("StandingGrunt");
    auto* renderer = enemy->GetComponentInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The living enemy must wear several materials, or the drop to a single one below would prove
    // nothing.
    ASSERT_GT(renderer->sharedMaterials().size(), 1u);
    // This is a copy of the list, taken because the hit replaces the renderer's materials.
    const auto living = renderer->sharedMaterials();
    StartLevel();
    Touch(Blade(), {0.0f, 1.0f, 0.0f});

    EXPECT_EQ(kills, 1);
    ASSERT_EQ(renderer->sharedMaterials().size(), 1u);
    const auto dead = engine::AssetDatabase::Load<engine::Material>("Materials/Dead");
    EXPECT_EQ(renderer->sharedMaterials()[0], dead);
    // The dead material reads as dead: darker than anything the living enemy wore.
    const auto brightness = [](const engine::Material& m) { return 0.2126f * m.color.r + 0.7152f * m.color.g + 0.0722f * m.color.b; };
    EXPECT_LT(brightness(*dead), 0.15f);
    for (const auto& material : living) {
        ASSERT_NE(material, nullptr);
        // The margin is relative: a dead brightness of 0.1 asks for more than 0.15 from each
        // living material.
        EXPECT_GT(brightness(*material), 1.5f * brightness(*dead)) << material->name;
    }
    EXPECT_EQ(enemy->layer(), Vortane::Layer::Victim);
    EXPECT_FALSE(enemy->GetComponent<EnemyController>()->enabled());
    EXPECT_FALSE(enemy->GetComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_TRUE(enemy->activeSelf()) << "still in view";
    // The template's body is thrown: up and away from the player, who stands towards -z.
    const engine::Vector3 hitAt = enemy->transform().position();
    Frames(6);
    EXPECT_GT(enemy->transform().position().y - hitAt.y, 0.5f) << "thrown up";
    EXPECT_GT(enemy->transform().position().z - hitAt.z, 0.5f) << "and away from the player";

    // Half a turn about y points the camera along -z, while the body has been thrown towards +z
    // and is now behind it.
    camera->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    Frame();
    EXPECT_FALSE(enemy->activeSelf()) << "out of view: deactivated at the next sample";
}

TEST_F(Enemies, ATwoPieceCutDrawsSixValuesInOrderAndGivesPiecesTheirMaterials) {
    CameraAt({0.0f, 1.0f, -6.0f});
    auto* enemy = Place("StandingBrute");
    auto* reactor = enemy->GetComponent<EnemyCutter>();
    auto* body = enemy->transform().Find("Brute");
    ASSERT_NE(body, nullptr);
    StartLevel();
    // Stepped one frame at a time so the pieces are read in the frame of the reaction, before a
    // physics step lets them touch.
    Blade()->transform().SetPosition({0.0f, 1.0f, 0.0f});
    // Hiding the whole body marks success. The condition is tested after every single frame, so
    // the loop stops in the frame that made the pieces.
    ASSERT_TRUE(FramesUntilAnswered([&] { return !body->sceneObject().activeSelf(); })) << "the cut succeeded";

    const auto pieces = Pieces(*enemy);
    ASSERT_EQ(pieces.size(), 2u);
    // A generator with the same seed, the reactor's instance id, replays the values the reactor
    // drew. Three draws for each of two pieces make six, and one draw more, fewer or out of order
    // would shift the values after it.
    Vortane::SubtractiveRandom reference(reactor->GetInstanceID());
    // A value between 0 and 1 is stretched over the range: 0.25 in -20 to 20 gives 40 * 0.25 - 20
    // = -10.
    auto draw = [&](float min, float max) { return (max - min) * static_cast<float>(reference.NextDouble()) + min; };
    const Vector3 from = player->character()->transform().position();
    const auto dead = engine::AssetDatabase::Load<engine::Material>("Materials/Dead");
    for (auto* piece : pieces) {
        // Declarators are evaluated from left to right, so the draws keep their order. As
        // arguments of one function call they could be made in a different order.
        const float a = draw(-20.0f, 20.0f), b = draw(-20.0f, 20.0f), c = draw(10.0f, 15.0f);
        auto* rb = piece->GetComponent<engine::Rigidbody>();
        ASSERT_NE(rb, nullptr);
        // Normalizing both vectors compares the axis of the spin and leaves its strength out.
        const Vector3 spin = Vector3::Normalize(Vector3(a, b, 0.0f));
        const Vector3 got = Vector3::Normalize(rb->angularVelocity());
        EXPECT_NEAR(got.x, spin.x, 1e-3f) << piece->name();
        EXPECT_NEAR(got.y, spin.y, 1e-3f) << piece->name();
        const Vector3 centre = piece->GetComponent<engine::MeshFilter>()->sharedMesh()->bounds().center;
        const Vector3 d = Vector3::Normalize(enemy->transform().position() + centre - from);
        // The expected upward speed is 10 along the direction from the player to the piece's
        // centre, plus the third draw: d.y = 0.05 and c = 12 give 12.5.
        EXPECT_NEAR(rb->velocity().y, d.y * 10.0f + c, 1e-3f) << piece->name();
        EXPECT_EQ(piece->layer(), Vortane::Layer::Victim);

        const auto& materials = piece->GetComponent<engine::MeshRenderer>()->sharedMaterials();
        ASSERT_EQ(materials.size(), 2u);
        // `rfind` from position 0 can match at the very start alone, so this is a prefix test and
        // a copy whose name has a suffix still passes.
        EXPECT_EQ(materials[0]->name.rfind("BruteBody", 0), 0u) << "entry 1 of the piece's own copies";
        EXPECT_EQ(materials[1], dead);
    }
    Frame();
    for (auto* piece : pieces) EXPECT_TRUE(piece->activeSelf()) << "seen by the camera: stays";
}

TEST_F(Enemies, EveryEnemyTemplateHasItsHitEffectAndItsOwnBindings) {
    struct Row { const char* name; bool walks; bool cuts; };
    // The four templates cover all four combinations of walking and cutting, so a component bound
    // to the wrong template shows up.
    const Row rows[] = {{"WalkingGrunt", true, true}, {"WalkingRunt", true, false},
                        {"StandingBrute", false, true}, {"StandingGrunt", false, false}};
    float x = -6.0f;
    for (const Row& row : rows) {
        // x is raised before it is used, which puts the enemies at -3, 0, 3 and 6, apart from one
        // another.
        auto* enemy = Place(row.name, {x += 3.0f, 0.0f, 0.0f});
        EXPECT_NE(enemy->GetComponentInChildren<engine::ParticleSystem>(), nullptr) << row.name;
        EXPECT_EQ(enemy->GetComponent<Enemy>() != nullptr, row.walks) << row.name;
        EXPECT_EQ(enemy->GetComponent<EnemyCutter>() != nullptr, row.cuts) << row.name;
        auto* reactor = enemy->GetComponent<AttackReactor>();
        ASSERT_NE(reactor, nullptr) << row.name;
        // This must hold before the next line, where two null pointers would compare equal and
        // hide a missing controller.
        ASSERT_NE(reactor->controller(), nullptr) << row.name << ": the body comes from the enemy's own scope";
        EXPECT_EQ(reactor->controller(), enemy->GetComponent<EnemyController>());
        EXPECT_EQ(enemy->layer(), Vortane::Layer::LivingEnemy);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "no injection or load error";
}

// Hit and cut are separate steps here: the contact reports the kill at once, while the cut is
// tried again until the blade's plane meets the mesh.
TEST_F(Enemies, TheKillIsSignalledAtTheHitWhileAFailingCutIsRetried) {
    auto* enemy = Place("StandingBrute");
    auto* body = enemy->transform().Find("Brute");
    StartLevel();
    auto* blade = Blade();
    blade->transform().SetEulerAngles({90.0f, 0.0f, 0.0f}); // its plane faces along z
    Touch(blade, {0.0f, 1.0f, -0.4f});                     // inside the body's capsule, in front of the mesh
    EXPECT_EQ(kills, 1);
    // These frames leave time for repeated attempts; the body stays whole and visible throughout.
    Frames(20);
    EXPECT_TRUE(body->sceneObject().activeSelf()) << "every attempt misses the mesh";
    EXPECT_TRUE(Pieces(*enemy).empty());

    blade->transform().SetPosition({0.0f, 1.0f, 0.0f}); // the next attempt takes the blade's new pose
    ASSERT_TRUE(FramesUntilAnswered([&] { return !body->sceneObject().activeSelf(); }));
    const auto pieces = Pieces(*enemy);
    EXPECT_EQ(pieces.size(), 2u);
    // The later success belongs to the same hit, so it must not report a second kill.
    EXPECT_EQ(kills, 1);
    for (auto* piece : pieces) EXPECT_TRUE(piece->activeSelf()) << "no sample before the next frame";
    Frame();
    // No camera was placed in this test, so the first visibility sample finds the pieces unseen.
    for (auto* piece : pieces) EXPECT_FALSE(piece->activeSelf()) << "no camera sees it: gone at the first sample";
}

TEST_F(Enemies, AWalkingEnemyWaitsForTheLevelAndStandsStillWhileHidden) {
    auto* enemy = Place("WalkingGrunt");
    // Both positions are read again on each call, so the distance follows the enemy as it moves.
    auto distance = [&] { return (enemy->transform().position() - player->character()->transform().position()).magnitude(); };
    const float start = distance();
    Frames(30);
    EXPECT_FLOAT_EQ(distance(), start) << "walks in place before the level starts";
    StartLevel();
    Frames(90);
    const float walked = distance();
    EXPECT_LT(walked, start - 1.0f) << "turns round and walks at the player behind it";
    // A forward z below -0.9 means facing within about 26 degrees of -z, where the player stands.
    EXPECT_LT(enemy->transform().forward().z, -0.9f) << "faces the player";

    enemy->SetActive(false);
    Frames(30);
    enemy->SetActive(true);
    // The distance is read before another frame is stepped, so a step made while hidden would show
    // and a new one cannot.
    EXPECT_NEAR(distance(), walked, 0.05f) << "no steps while hidden";
    StartLevel();
    Frames(30);
    EXPECT_LT(distance(), walked - 0.5f) << "walks on once shown; a second start changes nothing";
}

TEST_F(Enemies, AGroupIsRevealedOnceByTheColliderTaggedPlayer) {
    // Fields refer to other entries by id: `_trigger` 2 is the box collider on the group itself
    // and `_group` 4 is the child object to be revealed.
    auto json = nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "Group", "components": [
        {"id": 2, "type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
        {"id": 3, "type": "EnemyGroup", "fields": {"_trigger": 2, "_group": 4}}],
        "children": [{"id": 4, "name": "Members"}]}]})");
    auto* group = engine::SceneTemplate::FromJson(json, "group")->Instantiate();
    group->transform().SetPosition({0.0f, 1.0f, 5.0f});
    scene->InjectHierarchy(*group);
    auto* members = group->transform().Find("Members");
    EXPECT_FALSE(members->sceneObject().activeSelf());

    auto* stranger = Blade(Vortane::Layer::Default);
    Touch(stranger, {0.0f, 1.0f, 5.0f});
    EXPECT_FALSE(members->sceneObject().activeSelf()) << "an untagged collider reveals nothing";
    auto* runner = Blade(Vortane::Layer::Default);
    // This blade is on the same layer as the stranger, so the tag is the one thing that sets them
    // apart.
    runner->SetTag("Player");
    Touch(runner, {0.0f, 1.0f, 5.0f});
    EXPECT_TRUE(members->sceneObject().activeSelf());
    // Hiding the members by hand makes a second reveal visible; left active, they would look the
    // same either way.
    members->sceneObject().SetActive(false);
    Withdraw(runner);
    Touch(runner, {0.0f, 1.0f, 5.0f});
    EXPECT_FALSE(members->sceneObject().activeSelf()) << "revealed once; later contacts are ignored";
}

TEST_F(Enemies, WithoutDampingTheBodyFacesThePlayerInOneFrameAndWithoutSpeedStaysPut) {
    auto* enemy = Place("StandingGrunt", {2.0f, 0.0f, 0.0f}); // its walk settings are the defaults, 0 and 0
    auto* controller = enemy->GetComponent<EnemyController>();
    const Vector3 start = enemy->transform().position();
    // The loop is started directly, without the level's start signal, and is given the
    // controller's destroy token for cancellation.
    auto walk = controller->MoveLoopTask(controller->GetCancellationTokenOnDestroy());
    Frames(2); // one update turns it; the physics step after it applies the turn
    Vector3 toPlayer = player->character()->transform().position() - start;
    // Height is dropped because facing is compared on the ground plane; a difference in y would
    // tilt the expected direction.
    toPlayer.y = 0.0f;
    const Vector3 facing = enemy->transform().forward();
    // A dot product above 0.999 between unit vectors leaves less than about 2.6 degrees of error.
    EXPECT_GT(Vector3::Dot(Vector3::Normalize(toPlayer), facing), 0.999f);
    EXPECT_NEAR(Vector3::Distance(enemy->transform().position(), start), 0.0f, 1e-4f);

    controller->Disable();
    auto* animation = enemy->GetComponentInChildren<engine::AnimationPlayer>();
    EXPECT_FALSE(animation->isGraphPlaying()) << "the animation holds still";
    EXPECT_FALSE(controller->collider()->enabled());
}

TEST(EnemySettings, AssignedValuesAreClampedToZeroAndTheLargestFiniteFloat) {
    const float big = std::numeric_limits<float>::max();
    struct Row { float given; float kept; };
    // NaN needs a rule of its own because every ordering comparison with it is false; it is kept
    // as 0, while infinity becomes the largest finite float.
    const Row rows[] = {{1.5f, 1.5f}, {-2.0f, 0.0f}, {0.0f, 0.0f}, {std::numeric_limits<float>::infinity(), big},
                        {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Row& row : rows) {
        Enemy::Settings settings;
        settings.SetMoveSpeed(row.given);
        settings.SetRotateDamping(row.given);
        // Exact equality is meant: a value already in range must come back unchanged.
        EXPECT_EQ(settings.moveSpeed(), row.kept) << row.given;
        EXPECT_EQ(settings.rotateDamping(), row.kept) << row.given;
    }
}

TEST(EnemyCutterMaterials, PiecesShowEntryOneThenTheDeadMaterial) {
    auto m = [](const char* name) {
        auto material = std::make_shared<engine::Material>();
        material->name = name;
        return material;
    };
    const auto skin = m("Skin"), face = m("Face"), extra = m("Extra"), dead = m("Dead");
    using List = std::vector<std::shared_ptr<engine::Material>>;
    struct Row { const char* what; List own; List expected; };
    // Entry 1 is used when there is one, a lone entry 0 takes its place otherwise, and an empty
    // list leaves the dead material alone. Entries after the second are dropped.
    const Row rows[] = {
        {"mesh material and cut face", {skin, face}, {face, dead}},
        {"three entries", {skin, face, extra}, {face, dead}},
        {"a single entry", {skin}, {skin, dead}},
        {"no entry", {}, {dead}},
    };
    // Comparing the lists compares shared pointers, so the very same material objects must be
    // returned; equal copies would fail.
    for (const Row& row : rows) EXPECT_EQ(EnemyCutter::PieceMaterials(row.own, dead), row.expected) << row.what;
}

} // namespace
} // namespace enemy_tests
