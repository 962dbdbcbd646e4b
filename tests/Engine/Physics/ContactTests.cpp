/*
 * Drives small physics scenes step by step and compares the contacts that objects are told of with
 * the lines expected. A Recorder on an object appends its deliveries to the fixture's single log;
 * a test clears that log between phases, so a later count covers just the steps since. Triggers
 * are checked for begin, repeat and end with bodies, character controllers and body-less movers,
 * then collisions, then receivers that wreck the scene in mid-delivery. The last two tests read
 * the same contacts through streams and awaitable tasks. Contacts come out of stepping, so a move
 * made by a test shows in the log after the next step.
 */
#include <string>
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/ObservableCollisionTrigger.h"
#include "Engine/Physics/ObservableTriggerTrigger.h"
#include "Engine/Reactive/Disposable.h"
#include "PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Writes every contact its object receives as "<object>: <kind> <other>".
class Recorder final : public Behaviour {
public:
    // Must be set before the first contact arrives, since Write uses it unchecked; Record does
    // this straight after adding the component.
    std::vector<std::string>* log = nullptr;
    // The text before the colon is the receiver and the last word is the other side, so one
    // contact between two recorded objects gives two mirrored lines.
    void OnTriggerEnter(Collider& other) override { Write("enter", other.name()); }
    void OnTriggerStay(Collider& other) override { Write("stay", other.name()); }
    void OnTriggerExit(Collider& other) override { Write("exit", other.name()); }
    void OnCollisionEnter(const Collision& c) override { Write("hit", c.collider->name()); }
    void OnCollisionExit(const Collision& c) override { Write("part", c.collider->name()); }

private:
    void Write(const char* kind, const std::string& other) { log->push_back(name() + ": " + kind + " " + other); }
};

class ContactTest : public PhysicsTest {
protected:
    // Points the recorder at the fixture's own vector, so lines from several objects mix in
    // delivery order.
    Recorder* Record(SceneObject& o) {
        auto* r = o.AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
    // Builds an ordinary static box first and then turns its collider into a trigger; it has no
    // Rigidbody.
    SceneObject* Trigger(const std::string& name, Vector3 position, Vector3 size) {
        SceneObject* o = Box(name, position, size);
        o->GetComponent<Collider>()->SetIsTrigger(true);
        return o;
    }
    // Matches whole lines, so "Zone: enter Mover" does not also count an exit or a contact with
    // another object. The log is left as it was.
    int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
    // Moves the lines out and leaves the same vector object empty, so the recorders' pointers to
    // it stay good.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
};

TEST_F(ContactTest, TriggerBeginsGoesOnEveryStepAndEndsForAMovingBody) {
    SceneObject* zone = Trigger("Zone", {0, 0, 0}, {2, 2, 2});
    Record(*zone);
    Rigidbody* mover = Cube("Mover", {-3, 0, 0});
    // Kinematic, so the mover stays where it is put: at x = -3 its near face is at -2.5, well
    // short of the zone's edge at -1.
    mover->SetIsKinematic(true);
    Record(mover->sceneObject());
    Steps(2);
    EXPECT_TRUE(Take().empty());
    mover->MovePosition({0, 0, 0});
    Steps(1); // the step that moves it in finds the overlap
    EXPECT_EQ(Count("Zone: enter Mover"), 1);
    EXPECT_EQ(Count("Mover: enter Zone"), 1);
    // Exactly two lines: the step that reports the beginning must not report a stay as well.
    EXPECT_EQ(log.size(), 2u);
    Take();
    // Three further steps of overlap must give three stays on both sides, one a step.
    Steps(3);
    EXPECT_EQ(Count("Zone: stay Mover"), 3);
    EXPECT_EQ(Count("Mover: stay Zone"), 3);
    Take();
    // At x = 4 the cube reaches from 3.5 to 4.5, clear of the zone, which ends at 1.
    mover->MovePosition({4, 0, 0});
    Steps(2);
    EXPECT_EQ(Count("Zone: exit Mover"), 1);
    EXPECT_EQ(Count("Mover: exit Zone"), 1);
    // The step in which the cube leaves reports the exit in place of a stay, not both.
    EXPECT_EQ(Count("Zone: stay Mover"), 0);
    Take();
    Steps(3);
    EXPECT_TRUE(Take().empty());
}

TEST_F(ContactTest, RestingBodyInATriggerGoesOnBeingReported) {
    Floor();
    SceneObject* zone = Trigger("Zone", {0, 1, 0}, {4, 2, 4});
    Record(*zone);
    // The crate drops from 1.5 to its rest height of 0.5 and lies within the zone's span of y = 0
    // to 2 all the way, so its contact does not break on the way down.
    Rigidbody* crate = Cube("Crate", {0, 1.5f, 0});
    Steps(150);
    EXPECT_TRUE(crate->IsSleeping()) << "the crate has come to rest";
    Take();
    // A sleeping body no longer moves, yet the contact must still be repeated once in all of these
    // ten steps. Ten stays rule out reports that depend on the body being awake.
    Steps(10);
    EXPECT_EQ(Count("Zone: stay Crate"), 10);
}

TEST_F(ContactTest, BodylessTriggerMovedByCodeReportsTheBodiesAndControllersItTouches) {
    // The blade on a hand bone: a trigger without a body, moved by animation between steps.
    SceneObject* hand = SceneObject::Create("Hand");
    SceneObject* blade = Trigger("Blade", {0, 0, 0}, {0.2f, 1, 0.2f});
    blade->transform().SetParent(&hand->transform(), false);
    Record(*blade);
    // Enemy, Player and Wall stand 3 units from the origin in different directions, so the blade
    // touches one of them at a time.
    Rigidbody* enemy = Cube("Enemy", {3, 0, 0});
    enemy->SetUseGravity(false);
    Record(enemy->sceneObject());
    SceneObject* player = SceneObject::Create("Player");
    player->transform().SetPosition({0, 0, 3});
    player->AddComponent<CharacterController>();
    Record(*player);
    Box("Wall", {-3, 0, 0}, {1, 1, 1}); // static: never reported with a body-less trigger
    Steps(2);
    // Only the parent is moved. The blade's collider has to follow the hand's transform, with no
    // body of its own to carry it.
    hand->transform().SetPosition({3, 0, 0});
    Steps(1);
    EXPECT_EQ(Count("Blade: enter Enemy"), 1);
    EXPECT_EQ(Count("Enemy: enter Blade"), 1);
    // A total of two also shows that neither Player nor Wall took part.
    EXPECT_EQ(Take().size(), 2u);
    hand->transform().SetPosition({0, 0, 3});
    // One step has to end the contact with Enemy and begin the one with Player. The lines are
    // searched for one by one, so their order is left open.
    Steps(1);
    auto lines = Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Blade: enter Player"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Player: enter Blade"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Enemy: exit Blade"), lines.end());
    // This puts the blade in the middle of the wall, which spans x = -3.5 to -2.5. Neither of the
    // two has a body or a controller, so no contact is due.
    hand->transform().SetPosition({-3, 0, 0});
    Steps(2);
    EXPECT_EQ(Count("Blade: enter Wall"), 0);
}

TEST_F(ContactTest, ContactsReachTheColliderObjectAndTheBodyObject) {
    SceneObject* zone = Trigger("Zone", {0, 0, 0}, {2, 2, 2});
    SceneObject* enemy = SceneObject::Create("Enemy");
    enemy->transform().SetPosition({0, 5, 0});
    // Enemy has a body but no collider of its own; its shape is the child's box. Anything its
    // recorder hears must therefore come by way of the body.
    auto* body = enemy->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    SceneObject* hitBox = Box("HitBox", {0, 0, 0}, {1, 1, 1});
    hitBox->transform().SetParent(&enemy->transform(), false);
    Record(*enemy);
    Record(*hitBox);
    // Lets the simulation take up the new parent before the test asks which body the child's
    // collider belongs to.
    Steps(1);
    EXPECT_EQ(hitBox->GetComponent<Collider>()->attachedRigidbody(), body);
    // The body is what moves; the child's box is carried along into the zone.
    body->MovePosition({0, 0, 0});
    Steps(2);
    EXPECT_EQ(Count("HitBox: enter Zone"), 1);
    EXPECT_EQ(Count("Enemy: enter Zone"), 1) << "the body's object hears of its child's contact";
    (void)zone;
}

TEST_F(ContactTest, CharacterControllerWalksIntoATrigger) {
    Floor();
    // The goal spans x = 1.5 to 2.5 and y = 0 to 2, across the player's path along x.
    SceneObject* goal = Trigger("Goal", {2, 1, 0}, {1, 2, 4});
    Record(*goal);
    SceneObject* player = SceneObject::Create("Player");
    player->SetTag("Player");
    player->transform().SetPosition({0, 1.01f, 0});
    auto* controller = player->AddComponent<CharacterController>();
    Record(*player);
    // Walks 100 × 0.04 = 4 units in all, with a step after each move so that contacts are worked
    // out along the way. A single long move could leave no step in which the two overlap.
    for (int i = 0; i < 100; ++i) {
        controller->Move({0.04f, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(Count("Goal: enter Player"), 1);
    EXPECT_EQ(Count("Player: enter Goal"), 1);
    EXPECT_EQ(Count("Goal: exit Player"), 1) << "it walked through";
    // The tag was set on the object and is read here through its component.
    EXPECT_TRUE(controller->CompareTag("Player"));
}

TEST_F(ContactTest, DisabledCollidersAndInactiveObjectsReportNothing) {
    struct Case {
        const char* what;
        // A pair that switches the zone off and back on; both ways must give the same reports.
        std::function<void(SceneObject& zone)> off, on;
    };
    const Case cases[] = {
        {"disabled collider", [](SceneObject& z) { z.GetComponent<Collider>()->SetEnabled(false); },
         [](SceneObject& z) { z.GetComponent<Collider>()->SetEnabled(true); }},
        {"inactive object", [](SceneObject& z) { z.SetActive(false); }, [](SceneObject& z) { z.SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Released before the next runtime is built. With the assignment alone, the new one would
        // be constructed while the old one still lived. The pointers from the previous case end
        // with that scene and are not used again.
        runtime.reset();
        runtime = std::make_unique<Runtime>(testing_support::OptionsFor(data.path()));
        // The log belongs to the fixture and outlives the runtime, so lines of the case before
        // would spoil the count.
        log.clear();
        SceneObject* zone = Trigger("Zone", {0, 0, 0}, {2, 2, 2});
        // Crate starts inside the zone: an overlap that exists from the first step still begins
        // with an enter.
        Rigidbody* crate = Cube("Crate", {0, 0, 0});
        crate->SetUseGravity(false);
        Record(crate->sceneObject());
        Steps(2);
        EXPECT_EQ(Count("Crate: enter Zone"), 1);
        c.off(*zone);
        // Drops the first enter and whatever the switching itself may have logged, so the silence
        // checked next concerns the three steps alone.
        Take();
        Steps(3);
        EXPECT_TRUE(Take().empty()) << "no stay and no exit";
        // No exit was sent, yet the contact must count as over, so the overlap is reported as a
        // fresh enter.
        c.on(*zone);
        Steps(2);
        EXPECT_EQ(Count("Crate: enter Zone"), 1) << "back on, the contact begins again";
    }
}

TEST_F(ContactTest, CollisionsBeginAndEnd) {
    SceneObject* floor = Floor();
    Record(*floor);
    Rigidbody* crate = Cube("Crate", {0, 1, 0});
    Record(crate->sceneObject());
    Steps(60);
    EXPECT_EQ(Count("Crate: hit Floor"), 1);
    EXPECT_EQ(Count("Floor: hit Crate"), 1);
    // The crate falls half a unit and settles; the contact must hold, with no end reported in
    // between.
    EXPECT_EQ(Count("Crate: part Floor"), 0);
    // A jump by code, not a push, lifts the crate 4.5 units clear of the floor. The collision
    // still has to end for both sides.
    crate->transform().SetPosition({0, 5, 0});
    Steps(2);
    EXPECT_EQ(Count("Crate: part Floor"), 1);
    EXPECT_EQ(Count("Floor: part Crate"), 1);
}

// Destroys and deactivates objects from inside a delivery.
class Wrecker final : public Behaviour {
public:
    // Plain pointers that the component does not watch. Set them back to null before the object is
    // freed, or the next delivery would use a dead one.
    SceneObject* destroy = nullptr;
    SceneObject* deactivate = nullptr;
    // Counts enters and stays together, because OnTriggerStay forwards to OnTriggerEnter.
    int calls = 0;
    void OnTriggerEnter(Collider&) override {
        ++calls;
        if (destroy) Object::Destroy(destroy);
        if (deactivate) deactivate->SetActive(false);
    }
    void OnTriggerStay(Collider& other) override { OnTriggerEnter(other); }
};

TEST_F(ContactTest, ReceiversMayDestroyOrDeactivateObjectsDuringADelivery) {
    SceneObject* zone = Trigger("Zone", {0, 0, 0}, {4, 4, 4});
    auto* wrecker = zone->AddComponent<Wrecker>();
    // All three unit cubes lie inside the zone, which reaches 2 units from the origin on every
    // side, so all are due for an enter in the same step.
    Rigidbody* a = Cube("A", {0, 0, 0});
    Rigidbody* b = Cube("B", {1, 0, 0});
    Rigidbody* c = Cube("C", {-1, 0, 0});
    for (Rigidbody* body : {a, b, c}) {
        body->SetUseGravity(false);
        Record(body->sceneObject());
    }
    wrecker->destroy = &a->sceneObject();
    wrecker->deactivate = &b->sceneObject();
    Steps(1);
    // The order of deliveries is left open. If C comes first, its call wrecks both others and the
    // count is 1; if A or B comes first, C still follows and the count is 2.
    EXPECT_GE(wrecker->calls, 1);
    EXPECT_LE(wrecker->calls, 2) << "of A and B only the first is reported: it wrecks the other";
    const int first = wrecker->calls;
    // Cleared before further steps, since A will be gone and the following calls should just
    // count.
    wrecker->destroy = nullptr;
    wrecker->deactivate = nullptr;
    Take();
    Steps(3); // A is freed meanwhile; B stays inactive
    // The prefix with the colon finds lines that A or B received; after the first step neither may
    // receive more.
    for (const std::string& line : Take()) {
        EXPECT_EQ(line.find("A:"), std::string::npos) << line;
        EXPECT_EQ(line.find("B:"), std::string::npos) << line;
    }
    EXPECT_EQ(wrecker->calls, first + 3) << "C goes on being reported, once a step";
    wrecker->deactivate = zone; // the receiver switches its own object off
    Take();
    Steps(2);
    // One call for the stay that switches the zone off, then silence in the second step.
    EXPECT_EQ(wrecker->calls, first + 3 + 1);
    EXPECT_LE(Count("C: stay Zone"), 1) << "at most C's side of the contact that switched the zone off";
}

TEST_F(ContactTest, StreamsAndAwaitablesOfAnObjectsTriggerContacts) {
    SceneObject* zone = Trigger("Zone", {0, 0, 0}, {2, 2, 2});
    auto& trigger = ObservableTriggerTrigger::Of(*zone);
    // The same address twice: asking again returns the trigger already on the object and adds no
    // second one.
    EXPECT_EQ(&ObservableTriggerTrigger::Of(*zone), &trigger);
    std::vector<std::string> seen;
    // The callbacks write into seen, which is declared before the three subscriptions and so is
    // destroyed after them.
    ScopedDisposable enter(trigger.OnTriggerEnterAsObservable().Subscribe([&](Collider* c) { seen.push_back("begin " + c->name()); }));
    ScopedDisposable stay(trigger.OnTriggerStayAsObservable().Subscribe([&](Collider* c) { seen.push_back("go on " + c->name()); }));
    ScopedDisposable exit(trigger.OnTriggerExitAsObservable().Subscribe([&](Collider* c) { seen.push_back("end " + c->name()); }));
    // Waiting starts before there is a contact. The task is to complete with the first collider
    // that enters.
    Task<Collider*> next = trigger.OnTriggerEnterAsync();
    CancellationTokenSource source;
    // Mover does not leave the zone in this test, so this task can end through its token alone.
    Task<Collider*> cancelled = trigger.OnTriggerExitAsync(source.Token());

    Rigidbody* mover = Cube("Mover", {-3, 0, 0});
    mover->SetIsKinematic(true);
    Steps(1);
    EXPECT_FALSE(next.IsCompleted());
    mover->MovePosition({0, 0, 0});
    Steps(3);
    ASSERT_TRUE(next.IsCompleted());
    EXPECT_EQ(next.GetResult(), mover->GetComponent<Collider>());
    // Three steps give one begin and two repeats, in that order.
    EXPECT_EQ(seen, (std::vector<std::string>{"begin Mover", "go on Mover", "go on Mover"}));
    source.Cancel();
    ASSERT_TRUE(cancelled.IsCompleted());
    EXPECT_THROW(cancelled.GetResult(), OperationCanceledException) << "a quiet end for a loop";

    // Mover still lies in the zone, so a stay would be due in the next step. With the trigger
    // destroyed first, the wait must end in cancellation and not with a collider.
    Task<Collider*> pending = trigger.OnTriggerStayAsync();
    Object::Destroy(&trigger);
    Steps(1);
    ASSERT_TRUE(pending.IsCompleted());
    EXPECT_THROW(pending.GetResult(), OperationCanceledException) << "the trigger's end ends the wait";
}

TEST_F(ContactTest, CollisionStreamOfAnObject) {
    Floor();
    Rigidbody* crate = Cube("Crate", {0, 1, 0});
    auto& collisions = ObservableCollisionTrigger::Of(crate->sceneObject());
    // The same landing is observed twice, by this task and by the subscription below, so both must
    // be in place before the crate falls.
    Task<Collision> landing = collisions.OnCollisionEnterAsync();
    std::string other;
    float normalY = 0;
    ScopedDisposable sub(collisions.OnCollisionEnterAsObservable().Subscribe([&](const Collision& c) {
        // Copies the values out during the callback instead of keeping the reference.
        other = c.collider->name();
        normalY = c.normal.y;
    }));
    Steps(60);
    ASSERT_TRUE(landing.IsCompleted());
    EXPECT_EQ(other, "Floor");
    EXPECT_GT(normalY, 0.9f) << "the normal points from the floor to the crate";
    // A collision describes the other party, so the crate's own body does not appear here.
    EXPECT_EQ(landing.GetResult().rigidbody, nullptr) << "the floor has no body";
}

} // namespace
