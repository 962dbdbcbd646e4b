/*
 * Checks how scene objects and components live and die: deferred and delayed destruction, scene
 * loads, cloning, activation, reparenting and exceptions in callbacks. Handles are the main probe,
 * since they test false once their object is gone. Destroy and LoadScene only queue work, so the
 * tests step a frame before they look for the result.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Component.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {
class Health : public Behaviour {
    ENGINE_COMPONENT(Health)
public:
    int points = 10;
    Handle<Transform> target;
    Handle<SceneObject> other;
    std::vector<int> marks;
    // Counter owned by the test; it has to outlive the component, and null means nobody is
    // counting.
    int* destroyed = nullptr;
    void VisitFields(FieldVisitor& v) override {
        Field(v, "points", points);
        Field(v, "target", target);
        Field(v, "other", other);
        Field(v, "marks", marks);
    }
    void OnDestroy() override {
        if (destroyed) ++*destroyed;
    }
};

using ObjectLifetime = testing_support::RuntimeTest;
} // namespace

TEST_F(ObjectLifetime, DestructionIsDeferredToTheDestructionPhase) {
    Handle<SceneObject> object = SceneObject::Create("doomed");
    Handle<Health> health = object->AddComponent<Health>();
    bool aliveInLateUpdate = false;
    // Runs inside the same frame that destroys the object, to show that phases before Destruction
    // still see it alive.
    runtime->AddPhaseHandler(FramePhase::LateUpdate, [&] { aliveInLateUpdate = static_cast<bool>(object); });

    Object::Destroy(object.get());
    EXPECT_TRUE(object) << "still usable in the frame of the call";
    Frame();
    EXPECT_TRUE(aliveInLateUpdate);
    EXPECT_FALSE(object);
    EXPECT_FALSE(health) << "components go with their object";
}

TEST_F(ObjectLifetime, DelayedDestructionFollowsScaledTime) {
    Handle<SceneObject> object = SceneObject::Create("later");
    Object::Destroy(object.get(), 1.0f);
    // The delay is 1 second. These 30 frames use up 0.5 s, the 60 paused frames add nothing, and
    // the last 31 add about 0.517 s, which passes the limit. The 31st frame leaves room for
    // rounding in the sum.
    Frames(30, 1.0f / 60.0f);
    EXPECT_TRUE(object);
    runtime->time().timeScale = 0.0f;
    Frames(60, 1.0f / 60.0f);
    EXPECT_TRUE(object) << "paused time does not bring the destruction closer";
    runtime->time().timeScale = 1.0f;
    Frames(31, 1.0f / 60.0f);
    EXPECT_FALSE(object);
}

TEST_F(ObjectLifetime, DestroyTokenFiresBeforeMemoryIsFreed) {
    auto* object = SceneObject::Create("owner");
    auto* health = object->AddComponent<Health>();
    int destroyedCalls = 0;
    health->destroyed = &destroyedCalls;
    int seenPoints = 0;
    std::vector<std::string> order;
    health->GetCancellationTokenOnDestroy().Register([&] {
        seenPoints = health->points; // reading the component here must be safe (ASan checks it)
        order.push_back("token");
    }).Release();
    // The free hook marks the point where the component's memory goes, so the order list shows
    // that the token's callback, which reads the component, ran earlier.
    health->AddFreeHook([&] { order.push_back("free"); });
    Object::Destroy(object);
    Frame();
    EXPECT_EQ(seenPoints, 10);
    EXPECT_EQ(destroyedCalls, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"token", "free"}));
}

TEST_F(ObjectLifetime, PersistentObjectsSurviveSceneLoads) {
    int built = 0;
    runtime->RegisterScene("Level", [&](Scene&) {
        ++built;
        SceneObject::Create("scenery");
    });
    std::vector<std::string> hooks;
    runtime->AddBeforeFirstSceneLoad([&] { hooks.push_back("first"); });
    runtime->AddBeforeFirstSceneLoad([&] { hooks.push_back("second"); });

    runtime->LoadSceneNow("Level");
    // This handle refers to the object of the first load. The second load builds another object of
    // the same name, so the check below must go through the handle and not through a lookup by
    // name.
    Handle<SceneObject> scenery = runtime->activeScene().FindRoot("scenery");
    Handle<SceneObject> keeper = SceneObject::Create("keeper");
    runtime->DontDestroyOnLoad(*keeper);
    Handle<SceneObject> transient = SceneObject::Create("transient");


    runtime->LoadScene("Level");
    EXPECT_TRUE(scenery) << "a load happens in the scene-load phase, not at the call";
    Frame();
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(scenery);
    EXPECT_FALSE(transient);
    // One build from LoadSceneNow and one from the queued LoadScene.
    EXPECT_EQ(built, 2);
    EXPECT_EQ(hooks, (std::vector<std::string>{"first", "second"})) << "hooks run once, in order";
    EXPECT_EQ(runtime->activeScene().name(), "Level");

    // A name that was not registered logs an error and leaves the current scene active; nothing is
    // thrown at the caller.
    runtime->LoadScene("Nowhere");
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
    EXPECT_EQ(runtime->activeScene().name(), "Level");
}

TEST_F(ObjectLifetime, InstantiateClonesHierarchyAndRemapsInnerReferences) {
    auto* outside = SceneObject::Create("outside");
    auto* root = SceneObject::Create("Enemy");
    auto* hand = SceneObject::Create("Hand", &root->transform());
    hand->transform().SetLocalPosition({0, 1, 0});
    hand->SetLayer(5);
    auto* health = root->AddComponent<Health>();
    health->points = 42;
    // One reference points inside the cloned tree and the other outside it, because Instantiate
    // has to treat them differently.
    health->target = &hand->transform();
    health->other = outside;
    health->marks = {1, 2, 3};

    SceneObject* clone = SceneObject::Instantiate(*root);
    EXPECT_EQ(clone->name(), "Enemy(Clone)");
    ASSERT_EQ(clone->children().size(), 1u);
    SceneObject* cloneHand = clone->children()[0].get();
    EXPECT_EQ(cloneHand->name(), "Hand");
    EXPECT_EQ(cloneHand->layer(), 5);
    EXPECT_TRUE(cloneHand->transform().localPosition() == Vector3(0, 1, 0));
    auto* copy = clone->GetComponent<Health>();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, health);
    EXPECT_EQ(copy->points, 42);
    EXPECT_EQ(copy->marks, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(copy->target.get(), &cloneHand->transform()) << "references inside the hierarchy go to the clone";
    EXPECT_EQ(copy->other.get(), outside) << "references outside it stay";
}

TEST_F(ObjectLifetime, ActivationDrivesEnableAndUpdates) {
    auto* parent = SceneObject::Create("parent");
    auto* child = SceneObject::Create("child", &parent->transform());
    auto* health = child->AddComponent<Health>();
    EXPECT_TRUE(health->isActiveAndEnabled());
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(health->isActiveAndEnabled());
    // The count covers behaviours that are enabled on an active object. Deactivating the parent
    // takes the child's component out although its own enabled flag has not changed, so
    // reactivating the parent brings it back.
    EXPECT_EQ(runtime->behaviourCount(), 0u);
    parent->SetActive(true);
    EXPECT_EQ(runtime->behaviourCount(), 1u);
    health->SetEnabled(false);
    EXPECT_EQ(runtime->behaviourCount(), 0u);
}

TEST_F(ObjectLifetime, SetParentKeepsTheWorldPose) {
    auto* a = SceneObject::Create("a");
    a->transform().SetPosition({10, 0, 0});
    a->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    a->transform().SetLocalScale({2, 2, 2});
    auto* b = SceneObject::Create("b");
    b->transform().SetPosition({11, 1, 0});
    b->transform().SetRotation(Quaternion::Euler(0, 45, 0));

    b->transform().SetParent(&a->transform());
    EXPECT_LT(Vector3::Distance(b->transform().position(), {11, 1, 0}), 1e-4f);
    EXPECT_LT(Quaternion::Angle(b->transform().rotation(), Quaternion::Euler(0, 45, 0)), 0.01f);
    EXPECT_LT(Vector3::Distance(b->transform().lossyScale(), {1, 1, 1}), 1e-4f);
    // Keeping world scale 1 under a parent of scale 2 needs a local scale of 1 / 2 = 0.5.
    EXPECT_LT(Vector3::Distance(b->transform().localScale(), {0.5f, 0.5f, 0.5f}), 1e-4f);
    EXPECT_EQ(a->transform().childCount(), 1u);
    // Only a is left as a root, since b now hangs below it.
    EXPECT_EQ(runtime->activeScene().roots().size(), 1u);
    // b is already a child of a, so this would close a cycle and is refused.
    EXPECT_THROW(a->transform().SetParent(&b->transform()), InvalidOperationException);

    // Passing false keeps the local values instead of the world pose, so b may jump; without a
    // parent its world position and its local position are then the same.
    b->transform().SetParent(nullptr, false);
    EXPECT_LT(Vector3::Distance(b->transform().position(), b->transform().localPosition()), 1e-6f);
    EXPECT_LT(Vector3::Distance(b->transform().forward(), b->transform().localRotation() * Vector3::forward()), 1e-5f);
}

TEST_F(ObjectLifetime, ExceptionsInCallbacksAreLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        int updates = 0;
        void Update() override {
            ++updates;
            throw std::runtime_error("boom");
        }
    };
    auto* object = SceneObject::Create("t");
    auto* thrower = object->AddComponent<Thrower>();
    auto* health = object->AddComponent<Health>();
    (void)health;
    Frames(2);
    // The throwing component is not disabled: it is called again in the second frame, and each
    // throw logs one error.
    EXPECT_EQ(thrower->updates, 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}
