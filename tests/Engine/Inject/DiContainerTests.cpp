/*
 * Exercises a dependency container from single bindings up to whole trees of scene objects. The
 * plain tests build containers by hand and check where an object comes from, when it is made and
 * when it is released; the fixture tests also need a running engine, as they create scene objects
 * and step frames. Injectable types hand their fields to an Injector in InjectFields, and
 * Construct then works with the filled fields. Order is checked through g_events, which a test
 * points at its own vector before the objects act and sets back to null before that vector dies.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Inject/Installer.h"
#include "Engine/Inject/ObjectContext.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {
struct Settings {
    // The default of 3 differs from the speeds 1, 2, 7 and 42 that tests bind, so an object made
    // by default cannot pass for a bound one.
    int speed = 3;
};

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

struct Greeter : IGreeter {
    std::string Greet() const override { return "hi"; }
};

/// Records when it is made, injected and released.
std::vector<std::string>* g_events = nullptr;

// Sample for cached construction: it records how often Construct ran and what it could see at that
// moment.
struct Service : Injectable {
    std::shared_ptr<Settings> settings;
    int constructs = 0;
    // Stays at -1, a speed no test binds, if Construct did not run.
    int speedSeenInConstruct = -1;
    void InjectFields(Injector& inject) override { inject(settings); }
    void Construct() override {
        ++constructs;
        // Reads settings without a null check, so the fields must be filled before Construct is
        // called.
        speedSeenInConstruct = settings->speed;
        if (g_events) g_events->push_back("construct Service");
    }
    ~Service() override {
        // The null check matters because services of tests that record nothing are destroyed too,
        // while g_events is null.
        if (g_events) g_events->push_back("release Service");
    }
};

// A destructor body runs before the members are destroyed, so "release Client" is noted before
// this client lets go of its service.
struct Client : Injectable {
    std::shared_ptr<Service> service;
    void InjectFields(Injector& inject) override { inject(service); }
    ~Client() override {
        if (g_events) g_events->push_back("release Client");
    }
};

// Asks for its own type, so making one needs one that is already made. The container has to notice
// the circle rather than recurse.
struct SelfNeeding : Injectable {
    std::shared_ptr<SelfNeeding> self;
    void InjectFields(Injector& inject) override { inject(self); }
};

class Base : public Behaviour, public Injectable {
    ENGINE_COMPONENT(Base)
public:
    std::shared_ptr<Settings> baseSettings;
    std::vector<std::string> seen;
    void InjectFields(Injector& inject) override { inject(baseSettings); }
    void Construct() override {
        // Notes the state of the field at the time of the call, so a Construct that came too early
        // would show as "base empty".
        seen.push_back(baseSettings ? "base filled" : "base empty");
        if (g_events) g_events->push_back("construct " + name());
    }
};

class Derived : public Base {
    ENGINE_COMPONENT(Derived)
public:
    std::shared_ptr<Greeter> greeter;
    void InjectFields(Injector& inject) override {
        // The override replaces the base version in virtual dispatch, so without this call
        // baseSettings would not reach the injector and would stay null.
        Base::InjectFields(inject);
        inject(greeter);
    }
    void Construct() override {
        // Calling the base first gives the order "base filled", "derived filled" that the test
        // expects.
        Base::Construct();
        seen.push_back(greeter ? "derived filled" : "derived empty");
    }
};

class Marker : public Behaviour {
    ENGINE_COMPONENT(Marker)
};

class NeedsMarker : public Behaviour, public Injectable {
    ENGINE_COMPONENT(NeedsMarker)
public:
    // Components are requested by handle, not by shared pointer, because the engine and not the
    // container decides how long they live.
    Handle<Marker> marker;
    std::shared_ptr<Settings> settings;
    void InjectFields(Injector& inject) override {
        // The order matters to the test: its container binds neither type, and the message must
        // name Marker, the first one asked for.
        inject(marker);
        inject(settings);
    }
};

class ThrowingConstruct : public Behaviour, public Injectable {
    ENGINE_COMPONENT(ThrowingConstruct)
public:
    void Construct() override { throw std::runtime_error("construct failed"); }
};

/// Binds its own Settings for the object context it sits in.
class LocalSettingsInstaller : public Installer {
    ENGINE_COMPONENT(LocalSettingsInstaller)
public:
    // Goes into the container of the context that runs the installer, so objects outside that
    // context keep the Settings of the outer container.
    void InstallBindings() override { container().Bind<Settings>().FromInstance(std::make_shared<Settings>(Settings{42})); }
};

// Without an argument the container has no parent, so a lookup that fails in it has nowhere
// further to go.
std::shared_ptr<DiContainer> NewContainer(std::shared_ptr<DiContainer> parent = nullptr) {
    return std::make_shared<DiContainer>(std::move(parent));
}

using DiContainerInjection = testing_support::RuntimeTest;
} // namespace

TEST(DiContainerBindings, EachSourceGivesOneObjectForItsContainer) {
    auto container = NewContainer();
    auto settings = std::make_shared<Settings>(Settings{7});
    int methodCalls = 0;
    container->Bind<Settings>().FromInstance(settings);
    // The lambda is stored, not run. The counter later shows one call for three requests: two for
    // Greeter and one through IGreeter.
    container->Bind<Greeter>().FromMethod([&] {
        ++methodCalls;
        return Greeter{};
    });
    container->Bind<IGreeter>().FromResolve<Greeter>();
    container->Bind<Service>().AsCached();

    EXPECT_EQ(container->Resolve<Settings>(), settings);
    EXPECT_EQ(methodCalls, 0) << "made on first request, not before";
    auto greeter = container->Resolve<Greeter>();
    EXPECT_EQ(container->Resolve<IGreeter>().get(), greeter.get()) << "FromResolve hands out the other binding's object";
    EXPECT_EQ(container->Resolve<Greeter>(), greeter);
    EXPECT_EQ(methodCalls, 1);

    auto service = container->Resolve<Service>();
    EXPECT_EQ(service, container->Resolve<Service>());
    EXPECT_EQ(service->settings, settings) << "AsCached injects what it makes";
    EXPECT_EQ(service->constructs, 1);
    // Seeing 7 and not the default 3 also shows that the bound instance arrived, not a fresh
    // Settings.
    EXPECT_EQ(service->speedSeenInConstruct, 7) << "Construct runs after the fields are filled";
}

// Settings is bound first but lazily, so its place in the list depends on who asks for it.
// ResolveRoots makes the greeter, then the service, whose settings field triggers the settings
// method; the result is "greeter", "settings".
TEST(DiContainerBindings, NonLazyBindingsAreMadeAtResolveInBindingOrder) {
    auto container = NewContainer();
    std::vector<std::string> made;
    container->Bind<Settings>().FromMethod([&] {
        made.push_back("settings");
        return Settings{};
    });
    container->Bind<Greeter>()
        .FromMethod([&] {
            made.push_back("greeter");
            return Greeter{};
        })
        .NonLazy();
    container->Bind<Service>().AsCached().NonLazy();
    EXPECT_TRUE(made.empty());

    container->ResolveRoots();
    EXPECT_EQ(made, (std::vector<std::string>{"greeter", "settings"})) << "the service pulled its settings in";
    EXPECT_TRUE(container->resolved());
    // Resolving the roots closes the container for new bindings, so everything must be bound
    // before ResolveRoots.
    EXPECT_THROW(container->Bind<Client>().AsCached(), InvalidOperationException) << "closed after resolution";
}

// Builds the chain object, scene, project, with Settings bound at both ends and Service in the
// middle.
TEST(DiContainerBindings, ChildSeesItsParentsAndMayHideThem) {
    auto project = NewContainer();
    auto scene = NewContainer(project);
    auto object = NewContainer(scene);
    auto projectSettings = std::make_shared<Settings>(Settings{1});
    auto objectSettings = std::make_shared<Settings>(Settings{2});
    project->Bind<Settings>().FromInstance(projectSettings);
    scene->Bind<Service>().AsCached();
    object->Bind<Settings>().FromInstance(objectSettings);

    EXPECT_EQ(object->Resolve<Settings>(), objectSettings);
    EXPECT_EQ(scene->Resolve<Settings>(), projectSettings);
    // The request starts at the object container, which has its own Settings with speed 2. Service
    // is bound in the scene, though, so its fields are looked up from there and it gets the
    // project's Settings with speed 1.
    EXPECT_EQ(object->Resolve<Service>()->settings, projectSettings)
        << "a binding resolves in the container that holds it";
    EXPECT_TRUE(object->HasBinding<Service>());
    // Lookup goes from child to parent and not back down, so the project does not know the scene's
    // Service.
    EXPECT_FALSE(project->HasBinding<Service>());
    EXPECT_THROW(project->Resolve<Service>(), InvalidOperationException);
}

TEST(DiContainerBindings, MistakesAreReportedNamingTheType) {
    auto container = NewContainer();
    try {
        // A failed request must leave the container open, since the Bind calls further down still
        // have to succeed.
        container->Resolve<Settings>();
        FAIL() << "nothing is bound";
    } catch (const InvalidOperationException& e) {
        EXPECT_NE(std::string(e.what()).find("Settings"), std::string::npos) << e.what();
    }
    container->Bind<Settings>().AsCached();
    EXPECT_THROW(container->Bind<Settings>().AsCached(), InvalidOperationException) << "bound twice";
    // A null instance is refused while binding, before anyone asks for the type.
    EXPECT_THROW(container->Bind<Greeter>().FromInstance(std::shared_ptr<Greeter>()), ArgumentNullException);

    container->Bind<SelfNeeding>().AsCached();
    EXPECT_THROW(container->Resolve<SelfNeeding>(), InvalidOperationException) << "circular dependency";

    // Bind alone is accepted, because the source is named by a later call in the chain. That none
    // was given shows at Resolve.
    container->Bind<Service>();
    EXPECT_THROW(container->Resolve<Service>(), InvalidOperationException) << "a binding without a source";

    // Unlike a null instance, this null cannot be noticed while binding, as the method has not run
    // yet.
    container->Bind<Client>().FromMethod([] { return std::shared_ptr<Client>(); });
    EXPECT_THROW(container->Resolve<Client>(), InvalidOperationException) << "a method that returns null";
}

// Resolving Client pulls in Service, which pulls in Settings. Client is therefore finished last
// and released first, and Service follows. Settings notes nothing, so it does not appear in the
// list.
TEST(DiContainerBindings, DisposeReleasesWhatItMadeNewestFirst) {
    std::vector<std::string> events;
    g_events = &events;
    {
        auto container = NewContainer();
        container->Bind<Settings>().AsCached();
        container->Bind<Service>().AsCached();
        container->Bind<Client>().AsCached();
        // Expected to run before the first release, so an action can still use the objects the
        // container made.
        container->AddDisposeAction([&] { events.push_back("dispose action"); });
        auto client = container->Resolve<Client>();
        // Gives up the test's own reference. If it were kept, the client would outlive Dispose and
        // "release Client" would be noted later or not at all.
        client.reset();
        container->Dispose();
        EXPECT_THROW(container->Resolve<Settings>(), InvalidOperationException);
    }
    // The vector is local to this test, so the pointer must be cleared before a later destructor
    // could write through it.
    g_events = nullptr;
    EXPECT_EQ(events, (std::vector<std::string>{"construct Service", "dispose action", "release Client", "release Service"}));
}

TEST_F(DiContainerInjection, ComponentBindingsResolveByHandleWhileTheComponentLives) {
    auto container = NewContainer();
    auto* object = SceneObject::Create("marker");
    auto* marker = object->AddComponent<Marker>();
    container->Bind<Marker>().FromInstance(marker);

    Handle<Marker> handle = container->ResolveComponent<Marker>();
    EXPECT_EQ(handle.get(), marker);
    EXPECT_THROW(container->Resolve<Marker>(), InvalidOperationException) << "components are not shared pointers";

    Object::Destroy(object);
    // The handle is checked after a frame has run. It then tests false, and the binding, which
    // still exists, throws instead of handing out a dead component.
    Frame();
    EXPECT_FALSE(handle);
    EXPECT_THROW(container->ResolveComponent<Marker>(), InvalidOperationException) << "the component is gone";
}

TEST_F(DiContainerInjection, FieldsOfTheBaseClassAreFilledAndConstructRunsOnce) {
    auto container = NewContainer();
    container->Bind<Settings>().AsCached();
    container->Bind<Greeter>().AsCached();
    auto* derived = SceneObject::Create("d")->AddComponent<Derived>();

    container->Inject(*derived);
    // The second call must not run Construct again: seen holds two entries, one from each class
    // level, where a repeat would make four.
    container->Inject(*derived);
    EXPECT_EQ(derived->baseSettings, container->Resolve<Settings>());
    EXPECT_EQ(derived->greeter, container->Resolve<Greeter>());
    EXPECT_EQ(derived->seen, (std::vector<std::string>{"base filled", "derived filled"})) << "one Construct";
}

TEST_F(DiContainerInjection, AMissingBindingNamesTheTargetAndAConstructErrorIsOnlyLogged) {
    auto container = NewContainer();
    auto* object = SceneObject::Create("holder");
    auto* needy = object->AddComponent<NeedsMarker>();
    // A try block is used in place of EXPECT_THROW because the text has to name both the missing
    // type and the object that needed it.
    try {
        container->Inject(*needy);
        FAIL();
    } catch (const InvalidOperationException& e) {
        EXPECT_NE(std::string(e.what()).find("Marker"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("holder"), std::string::npos) << e.what();
    }

    auto* throwing = SceneObject::Create("thrower")->AddComponent<ThrowingConstruct>();
    // A missing binding stops Inject with an exception, but an error thrown by Construct ends up
    // in the log and the caller carries on.
    EXPECT_NO_THROW(container->Inject(*throwing));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "construct failed"));
}

TEST_F(DiContainerInjection, HierarchyInjectionReachesInactiveObjectsParentsFirst) {
    std::vector<std::string> events;
    g_events = &events;
    auto container = NewContainer();
    container->Bind<Settings>().AsCached();
    auto* root = SceneObject::Create("root");
    root->AddComponent<Base>();
    auto* hidden = SceneObject::Create("hidden", &root->transform());
    // Makes inHidden inactive through its parent. Injection has to reach it all the same, or it
    // would have null fields when it is activated later.
    hidden->SetActive(false);
    auto* inHidden = SceneObject::Create("inHidden", &hidden->transform())->AddComponent<Base>();
    SceneObject::Create("sibling", &root->transform())->AddComponent<Base>();

    container->InjectHierarchy(*root);
    g_events = nullptr;
    // The walk goes depth first: root, then the whole branch under hidden, then sibling. The
    // hidden object has no Base, so it adds no entry of its own.
    EXPECT_EQ(events, (std::vector<std::string>{"construct root", "construct inHidden", "construct sibling"}));
    EXPECT_EQ(inHidden->baseSettings, container->Resolve<Settings>());
}

TEST_F(DiContainerInjection, AnObjectContextInjectsItsHierarchyFromAChildContainer) {
    auto scene = NewContainer();
    auto sceneSettings = std::make_shared<Settings>(Settings{1});
    scene->Bind<Settings>().FromInstance(sceneSettings);
    scene->Bind<Greeter>().AsCached();

    auto* level = SceneObject::Create("level");
    // Sits above the enemy and so outside its context, which makes it the control case: it must
    // get the scene's Settings with speed 1.
    auto* outside = level->AddComponent<Base>();
    auto* enemy = SceneObject::Create("enemy", &level->transform());
    auto* context = enemy->AddComponent<ObjectContext>();
    context->AddInstaller(enemy->AddComponent<LocalSettingsInstaller>());
    auto* onEnemy = enemy->AddComponent<Derived>();
    auto* inEnemy = SceneObject::Create("body", &enemy->transform())->AddComponent<Base>();

    // One call from the scene's container covers both scopes. On reaching the enemy, its context
    // runs the installer in a child container, and the enemy and its body are filled from there.
    scene->InjectHierarchy(*level);
    EXPECT_EQ(outside->baseSettings, sceneSettings);
    ASSERT_TRUE(context->hasRun());
    EXPECT_EQ(context->container()->parent(), scene);
    EXPECT_EQ(onEnemy->baseSettings->speed, 42) << "the object's own binding";
    EXPECT_EQ(inEnemy->baseSettings->speed, 42);
    // Greeter is bound only in the scene. Getting the same object shows that the child container
    // asks its parent rather than making its own.
    EXPECT_EQ(onEnemy->greeter, scene->Resolve<Greeter>()) << "and its parents' bindings";
}

TEST_F(DiContainerInjection, InstantiatedTemplatesAreInjectedWhole) {
    auto container = NewContainer();
    container->Bind<Settings>().AsCached();
    auto* templ = SceneObject::Create("Enemy");
    templ->SetActive(false);
    templ->AddComponent<Base>();
    SceneObject::Create("Child", &templ->transform())->AddComponent<Base>();
    auto* body = SceneObject::Create("Body", &templ->transform());
    // The context's list holds a pointer to an installer on the same object. A clone must have
    // that pointer moved to its own installer, which the last check looks at.
    body->AddComponent<ObjectContext>()->AddInstaller(body->AddComponent<LocalSettingsInstaller>());
    body->AddComponent<Base>();
    auto* parent = SceneObject::Create("Container");

    auto* clone = container->Instantiate(*templ, &parent->transform());
    EXPECT_EQ(clone->parent(), parent);
    EXPECT_EQ(clone->GetComponent<Base>()->baseSettings, container->Resolve<Settings>());
    EXPECT_TRUE(clone->children()[0]->GetComponent<Base>()->injected());
    // Body was added after Child, so it is the clone's second child. Its speed is 42, while the
    // clone's root has the outer container's Settings.
    EXPECT_EQ(clone->children()[1]->GetComponent<Base>()->baseSettings->speed, 42)
        << "the clone's object context runs the clone's own installer";
    EXPECT_FALSE(templ->GetComponent<Base>()->injected()) << "the template itself stays as it is";
    EXPECT_FALSE(body->GetComponent<ObjectContext>()->hasRun());
    // If the clone's context still pointed at the template's installer, this one would have been
    // injected and run.
    EXPECT_FALSE(body->GetComponent<LocalSettingsInstaller>()->injected()) << "the clone's list points at its own installer";
}

TEST_F(DiContainerInjection, ComponentInNewInstanceIsMadeUnderItsParentWhenTheContainerResolves) {
    auto container = NewContainer();
    container->Bind<Settings>().AsCached();
    auto* templ = SceneObject::Create("Level");
    templ->SetActive(false);
    templ->AddComponent<Derived>();
    SceneObject::Create("Enemy", &templ->transform())->AddComponent<Base>();
    auto* levelContainer = SceneObject::Create("LevelContainer");
    container->Bind<Greeter>().AsCached();
    // The binding alone creates nothing, as the next check shows. NonLazy leaves the instance to
    // ResolveRoots.
    container->Bind<Derived>().FromComponentInNewInstance(templ, &levelContainer->transform()).NonLazy();
    EXPECT_TRUE(levelContainer->children().empty());

    container->ResolveRoots();
    ASSERT_EQ(levelContainer->children().size(), 1u);
    SceneObject& instance = *levelContainer->children()[0];
    Handle<Derived> level = container->ResolveComponent<Derived>();
    // The component handed out belongs to the instance made by ResolveRoots; the request does not
    // make a second one.
    EXPECT_EQ(&level->sceneObject(), &instance);
    EXPECT_TRUE(level->injected());
    EXPECT_TRUE(instance.children()[0]->GetComponent<Base>()->injected());

    auto other = NewContainer();
    // The template's root carries Derived but no Marker. That is found when the component is
    // requested, while a null template is refused at the binding.
    other->Bind<Marker>().FromComponentInNewInstance(templ);
    EXPECT_THROW(other->ResolveComponent<Marker>(), InvalidOperationException) << "the root has no Marker";
    EXPECT_THROW(other->Bind<Base>().FromComponentInNewInstance(nullptr), ArgumentNullException);
}
