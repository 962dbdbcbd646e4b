/*
 * Checks a signal bus from declaration to disposal. A type must be declared before it can be fired
 * or subscribed to; a fire then runs its receivers inside the call, in the order in which they
 * subscribed, and coroutine waits take a place in that same order. The container tests show a bus
 * for each container, linked to its parent's bus and ended with its container. The last test
 * repeats this with real scenes, where Listener writes to g_heard.
 */
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Async/Task.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Inject/Installer.h"
#include "Engine/Inject/ProjectContext.h"
#include "Engine/Inject/SceneContext.h"
#include "Engine/Inject/SignalBus.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {
struct Ping {
    int n = 0;
};
struct Drop {};
struct Quiet {};

struct Level {
    int index = 0;
};

/// Waits for the next signal of T and notes how the wait ended.
template <class T>
Task<> Await(SignalBus& bus, std::vector<std::string>& out, CancellationToken token = {}) {
    // Tests rely on this line running as soon as Await is called: a fire right after the call must
    // already find the wait in place.
    auto task = bus.NextSignalTask<T>(token);
    try {
        T signal = co_await task;
        // The branch has to be chosen at compile time, since signal.n would not compile for a
        // signal type without that member.
        if constexpr (std::is_same_v<T, Ping>) out.push_back("got " + std::to_string(signal.n));
        else out.push_back("got");
    } catch (const OperationCanceledException&) {
        out.push_back("cancelled");
    }
}

// Drop is left out, so tests can use it as the undeclared type. Quiet is the one that may be fired
// with nobody listening.
std::shared_ptr<SignalBus> DeclaredBus() {
    auto bus = std::make_shared<SignalBus>();
    bus->DeclareSignal<Ping>();
    bus->DeclareSignal<Quiet>().OptionalSubscriber();
    return bus;
}
} // namespace

TEST(SignalBusOrder, ReceiversGetASignalInSubscriptionOrderOnlyIfPresentWhenItWasFired) {
    auto bus = DeclaredBus();
    std::vector<std::string> got;
    // Declared ahead of the first handler, which captures it by reference, and assigned once the
    // third subscription exists. Both happen before the first fire.
    Disposable third;
    bus->Subscribe<Ping>([&](const Ping& p) {
        got.push_back("first " + std::to_string(p.n));
        // Limits the changes to the first fire; otherwise each fire would add another late
        // receiver.
        if (p.n == 1) {
            bus->Subscribe<Ping>([&](const Ping& q) { got.push_back("late " + std::to_string(q.n)); });
            third.Dispose(); // removed during the delivery: it no longer gets this one
        }
    });
    bus->Subscribe<Ping>([&](const Ping& p) { got.push_back("second " + std::to_string(p.n)); });
    third = bus->Subscribe<Ping>([&](const Ping& p) { got.push_back("third " + std::to_string(p.n)); });

    // The first handler adds "late" and removes "third" while this signal is on its way. The new
    // one was not there when the fire began and the removed one is gone, so "second" is the only
    // other receiver.
    bus->Fire(Ping{1});
    EXPECT_EQ(got, (std::vector<std::string>{"first 1", "second 1"})) << "delivered inside the fire";
    got.clear();
    bus->Fire(Ping{2});
    EXPECT_EQ(got, (std::vector<std::string>{"first 2", "second 2", "late 2"}));
}

TEST(SignalBusOrder, StreamsAndWaitsTakeTheirPlaceInTheSameOrder) {
    auto bus = DeclaredBus();
    std::vector<std::string> got;
    bus->Subscribe<Ping>([&](const Ping&) { got.push_back("handler"); });
    auto streamed = bus->GetStream<Ping>().Subscribe([&](const Ping& p) { got.push_back("stream " + std::to_string(p.n)); });
    // Takes the third place, between the stream and the last handler. The coroutine resumes inside
    // the fire, so "got 1" comes before "last".
    auto waiting = Await<Ping>(*bus, got);
    bus->Subscribe<Ping>([&](const Ping&) { got.push_back("last"); });

    bus->Fire(Ping{1});
    bus->Fire(Ping{2});
    // A wait takes one signal and is finished, so the second fire gives three entries where the
    // first gave four.
    EXPECT_EQ(got, (std::vector<std::string>{"handler", "stream 1", "got 1", "last", "handler", "stream 2", "last"}));
    streamed.Dispose();
}

TEST(SignalBusOrder, AWaitCompletesOnlyFromAFireAfterItBegan) {
    auto bus = DeclaredBus();
    std::vector<std::string> got;
    bus->Fire(Ping{1});
    auto wait = Await<Ping>(*bus, got);
    EXPECT_TRUE(got.empty()) << "the earlier fire does not count";

    // A wait started inside a delivery of the same type waits for the next one.
    std::vector<std::string> inner;
    // Lives outside the handler, so the task object outlasts the delivery that starts it.
    Task<> innerWait;
    auto subscription = bus->Subscribe<Ping>([&](const Ping& p) {
        // Without the test for 2, the third fire would start a new wait and overwrite the one
        // being checked.
        if (p.n == 2) innerWait = Await<Ping>(*bus, inner);
    });
    bus->Fire(Ping{2});
    EXPECT_EQ(got, (std::vector<std::string>{"got 2"}));
    EXPECT_TRUE(inner.empty());
    bus->Fire(Ping{3});
    // The wait began while Ping 2 was being delivered and must skip it, hence "got 3" and not "got
    // 2".
    EXPECT_EQ(inner, (std::vector<std::string>{"got 3"}));
    subscription.Dispose();
}

TEST(SignalBusOrder, AWaitEndsQuietlyWhenItsTokenFiresOrItsBusGoes) {
    auto bus = DeclaredBus();
    std::vector<std::string> got;
    CancellationTokenSource source;
    auto cancelled = Await<Ping>(*bus, got, source.Token());
    // Cancelling resumes the wait at once, since the entry is checked before anything else runs.
    source.Cancel();
    EXPECT_EQ(got, (std::vector<std::string>{"cancelled"}));
    bus->Fire(Ping{1});
    EXPECT_EQ(got.size(), 1u);

    // This wait has no token, so disposing the bus is what ends it. It gets the same exception as
    // a cancelled one and does not hang.
    auto pending = Await<Ping>(*bus, got);
    bus->Dispose();
    EXPECT_EQ(got, (std::vector<std::string>{"cancelled", "cancelled"}));
    EXPECT_NO_THROW(bus->Fire(Ping{2})) << "a disposed bus delivers nothing";
}

TEST(SignalBusDeclarations, UndeclaredIsAnErrorAndAMissingReceiverWarnsUnlessOptional) {
    engine::LogCapture log;
    auto bus = DeclaredBus();
    EXPECT_THROW(bus->Fire(Drop{}), InvalidOperationException);
    EXPECT_THROW(bus->Subscribe<Drop>([](const Drop&) {}), InvalidOperationException);
    EXPECT_THROW(bus->DeclareSignal<Ping>(), InvalidOperationException) << "declared twice";

    // Quiet goes first because the count of warnings must still be zero; the Ping after it does
    // leave a warning.
    bus->Fire(Quiet{});
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    bus->Fire(Ping{});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Ping")) << "the bus's default report names the signal";
}

TEST(SignalBusDeclarations, DeclaredSignalsListThisBussOwnTypesInDeclarationOrderWithTheirOptionalFlag) {
    auto parent = std::make_shared<SignalBus>();
    parent->DeclareSignal<Level>();
    SignalBus bus(parent);
    bus.DeclareSignal<Quiet>().OptionalSubscriber();
    bus.DeclareSignal<Ping>();
    bus.DeclareSignal<Drop>().OptionalSubscriber();
    // The refused repeat must leave the list as it was, with three entries and Ping still in
    // second place.
    EXPECT_THROW(bus.DeclareSignal<Ping>(), InvalidOperationException);

    const auto declared = bus.declaredSignals();
    // An ASSERT, because the loop and the checks below index into the list.
    ASSERT_EQ(declared.size(), 3u) << "the parent's type and the refused second declaration are not listed";
    const std::type_index types[] = {typeid(Quiet), typeid(Ping), typeid(Drop)};
    const bool optional[] = {true, false, true};
    for (std::size_t i = 0; i < declared.size(); ++i) {
        // Adds the index to a failure message, which would otherwise not tell which entry was
        // wrong.
        SCOPED_TRACE(i);
        EXPECT_EQ(declared[i].type, types[i]);
        EXPECT_EQ(declared[i].optionalSubscriber, optional[i]);
    }
    EXPECT_NE(declared[1].name.find("Ping"), std::string::npos);
    EXPECT_EQ(parent->declaredSignals().size(), 1u);
    EXPECT_EQ(parent->declaredSignals()[0].type, std::type_index(typeid(Level)));
}

TEST(SignalBusDeclarations, AReceiverErrorIsLoggedAndTheOthersStillGetTheSignal) {
    engine::LogCapture log;
    auto bus = DeclaredBus();
    std::vector<std::string> got;
    // Subscribed first, so an error that escaped from it would keep the second receiver from
    // running.
    bus->Subscribe<Ping>([](const Ping&) { throw std::runtime_error("analytics broke"); });
    bus->Subscribe<Ping>([&](const Ping&) { got.push_back("progress saved"); });
    EXPECT_NO_THROW(bus->Fire(Ping{}));
    EXPECT_EQ(got, (std::vector<std::string>{"progress saved"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "analytics broke"));
}

TEST(SignalBusContainers, EachContainerUnderTheInstallHasItsOwnBusThatEndsWithIt) {
    auto project = std::make_shared<DiContainer>();
    // Installed once, on the project. The scene container made below gets its own bus without a
    // second Install.
    SignalBus::Install(*project);
    project->DeclareSignal<Ping>();
    auto scene = std::make_shared<DiContainer>(project);
    auto projectBus = project->Resolve<SignalBus>();
    auto sceneBus = scene->Resolve<SignalBus>();
    ASSERT_NE(sceneBus, projectBus);
    scene->DeclareSignal<Drop>().OptionalSubscriber();
    // Declarations are seen from child to parent: the scene's bus knows the project's Ping, but
    // the project's bus does not know Drop.
    EXPECT_TRUE(sceneBus->IsDeclared<Ping>());
    EXPECT_FALSE(projectBus->IsDeclared<Drop>()) << "declarations belong to their container";

    std::vector<std::string> got;
    projectBus->Subscribe<Ping>([&](const Ping& p) { got.push_back("project " + std::to_string(p.n)); });
    sceneBus->Subscribe<Ping>([&](const Ping& p) { got.push_back("scene " + std::to_string(p.n)); });
    // Fired on the scene's bus, yet the project's subscriber hears it too, because Ping is
    // declared in the project.
    sceneBus->Fire(Ping{1});
    EXPECT_EQ(got, (std::vector<std::string>{"project 1", "scene 1"}));

    std::vector<std::string> waits;
    auto pending = Await<Ping>(*sceneBus, waits);
    // Ends the wait and the subscription made on the scene's bus, while the project's bus keeps
    // its own subscriber and still delivers Ping 2.
    scene->Dispose();
    EXPECT_EQ(waits, (std::vector<std::string>{"cancelled"}));
    got.clear();
    projectBus->Fire(Ping{2});
    EXPECT_EQ(got, (std::vector<std::string>{"project 2"})) << "the scene's subscriptions ended with its container";
}

TEST(SignalBusContainers, InstallerHandlersSubscribeAtResolveAndGetAnObjectResolvedAtEachFire) {
    auto container = std::make_shared<DiContainer>();
    SignalBus::Install(*container);
    container->DeclareSignal<Ping>();
    int made = 0;
    // Counts how often a Level is made, which tells apart making it at resolve time and making it
    // at the fire.
    container->Bind<Level>().FromMethod([&] {
        ++made;
        return Level{9};
    });
    std::vector<std::string> got;
    container->BindSignal<Ping>().ToMethod<std::shared_ptr<Level>>([&](const Ping& p, std::shared_ptr<Level> level) {
        got.push_back("level " + std::to_string(level->index) + " for " + std::to_string(p.n));
    });
    container->BindSignal<Ping>().ToMethod([&](const Ping&) { got.push_back("plain"); });
    auto bus = container->Resolve<SignalBus>();
    // The handlers are bound but not yet subscribed, so this signal reaches neither of them.
    bus->Fire(Ping{0});
    EXPECT_TRUE(got.empty()) << "handlers subscribe when the container resolves";

    container->ResolveRoots();
    // ResolveRoots subscribes the handlers without making the Level they need; the next fire makes
    // it.
    EXPECT_EQ(made, 0) << "the object is resolved at the fire";
    bus->Fire(Ping{1});
    EXPECT_EQ(got, (std::vector<std::string>{"level 9 for 1", "plain"}));
    EXPECT_EQ(made, 1);

    container->Dispose();
    got.clear();
    // The test's own pointer keeps the bus object alive after the container is disposed, so firing
    // is still possible but reaches nobody.
    bus->Fire(Ping{2});
    EXPECT_TRUE(got.empty());
    EXPECT_THROW(container->BindSignal<Ping>(), InvalidOperationException);
}

namespace {
// Listener writes through this without a null check, so it must be set before a Listener is
// constructed and stay valid until its waits have ended.
std::vector<std::string>* g_heard = nullptr;

class BusInstaller : public Installer {
    ENGINE_COMPONENT(BusInstaller)
public:
    void InstallBindings() override {
        // Runs in the project's container, so the buses of the scenes loaded under it see Ping as
        // declared.
        SignalBus::Install(container());
        container().DeclareSignal<Ping>();
    }
};

/// Subscribes through its scene's bus and waits, unowned, for the next Ping.
class Listener : public Behaviour, public Injectable {
    ENGINE_COMPONENT(Listener)
public:
    std::shared_ptr<SignalBus> bus;
    void InjectFields(Injector& inject) override { inject(bus); }
    void Construct() override {
        // The returned subscription is dropped without ending it: "heard 1" still arrives after
        // Construct has returned. It lasts until the scene's bus goes.
        bus->Subscribe<Ping>([](const Ping& p) { g_heard->push_back("heard " + std::to_string(p.n)); });
        WaitTask(bus).Forget();
    }
    // Static, with the pointer taken by value, so the coroutine's frame keeps the bus alive and
    // does not depend on a Listener that may be destroyed during the wait.
    static Task<> WaitTask(std::shared_ptr<SignalBus> bus) {
        try {
            Ping p = co_await bus->NextSignalTask<Ping>();
            g_heard->push_back("waited " + std::to_string(p.n));
        } catch (const OperationCanceledException&) {
            g_heard->push_back("wait ended");
        }
    }
};

using SignalBusScenes = testing_support::RuntimeTest;
} // namespace

TEST_F(SignalBusScenes, EverySubscriptionOfASceneEndsWhenTheSceneUnloads) {
    std::vector<std::string> heard;
    g_heard = &heard;
    ProjectContext::Create([](ProjectContext& context) {
        context.AddInstaller(context.sceneObject().AddComponent<BusInstaller>());
    });
    runtime->RegisterScene("Game", [](Scene&) {
        SceneObject::Create("SceneContext")->AddComponent<SceneContext>();
        SceneObject::Create("Listener")->AddComponent<Listener>();
    });
    runtime->RegisterScene("Next", [](Scene&) { SceneObject::Create("SceneContext")->AddComponent<SceneContext>(); });
    auto projectBus = ProjectContext::Instance().container()->Resolve<SignalBus>();

    runtime->LoadSceneNow("Game");
    // Fired on the project's bus and heard by the Listener through its scene's bus. This also
    // completes the wait started in Construct.
    projectBus->Fire(Ping{1});
    EXPECT_EQ(heard, (std::vector<std::string>{"heard 1", "waited 1"}));

    // The first wait is used up, so a second one is started on the scene's bus to be pending when
    // the scene unloads.
    auto stillWaiting = Listener::WaitTask(runtime->activeScene().FindObjectsOfType<Listener>().front()->bus);
    runtime->LoadScene("Next");
    // The scene change takes effect during this frame, and the pending wait ends with the old
    // scene's bus.
    Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"heard 1", "waited 1", "wait ended"}));
    projectBus->Fire(Ping{2});
    EXPECT_EQ(heard.size(), 3u) << "nothing of the unloaded scene hears the project's signals";
    // The vector is local to the test, so the pointer must not outlive it.
    g_heard = nullptr;
}
