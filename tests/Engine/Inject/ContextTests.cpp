/*
 * Runs the injection contexts through real scene loads and checks the order of events by the lines
 * they leave in a shared Trace. The fixture creates the project context, whose container is the
 * parent of a scene's container. A load through SceneLoader can carry extra bindings; the scene's
 * installers run after those, then components are injected and constructed, and active ones start.
 * AwaitLoad records how a load ended from the point of view of code waiting for it.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Async/Task.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Inject/Installer.h"
#include "Engine/Inject/ProjectContext.h"
#include "Engine/Inject/SceneContext.h"
#include "Engine/Inject/SceneLoader.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {
struct Level {
    int index = 0;
};
// One instance is shared by the fixture, the installers and the probes, so the order of its lines
// is the order in which things happened across contexts.
struct Trace {
    std::vector<std::string> lines;
};

/// Binds a value named by `label` and notes what it saw of the bindings before it.
class TracingInstaller : public Installer {
    ENGINE_COMPONENT(TracingInstaller)
public:
    std::shared_ptr<Trace> trace;
    std::string label;
    // The trace comes by injection, so some container in reach has to bind it before this
    // installer runs.
    void InjectFields(Injector& inject) override { inject(trace); }
    void InstallBindings() override {
        // Asks the container at the moment of running, so the suffix tells whether Level was bound
        // before this installer and not merely at some time.
        std::string seen = container().HasBinding<Level>() ? " sees level" : "";
        trace->lines.push_back("install " + label + seen);
    }
};

/// Binds the Level from the extra bindings as it was when the installer ran.
class LevelReadingInstaller : public Installer {
    ENGINE_COMPONENT(LevelReadingInstaller)
public:
    std::shared_ptr<Level> level;
    void InjectFields(Injector& inject) override { inject(level); }
    void InstallBindings() override {}
};

class FailingInstaller : public Installer {
    ENGINE_COMPONENT(FailingInstaller)
public:
    void InstallBindings() override { throw InvalidOperationException("no template for this level"); }
};

/// A scene component that notes its injection and its first Start.
class Probe : public Behaviour, public Injectable {
    ENGINE_COMPONENT(Probe)
public:
    std::shared_ptr<Level> level;
    std::shared_ptr<Trace> trace;
    void InjectFields(Injector& inject) override {
        inject(level);
        inject(trace);
    }
    // Reads both injected fields, so it depends on InjectFields having filled them. With level 12
    // the inactive probe writes "probe constructed, level 12".
    void Construct() override { trace->lines.push_back(name() + " constructed, level " + std::to_string(level->index)); }
    void Start() override { trace->lines.push_back(name() + " started"); }
};

class ContextRuns : public testing_support::RuntimeTest {
protected:
    ContextRuns() {
        trace = std::make_shared<Trace>();
        // The callback gets its own share of the trace, so it doesn't have to capture the fixture.
        auto shared = trace;
        ProjectContext::Create([shared](ProjectContext& context) {
            auto* traceInstaller = context.sceneObject().AddComponent<LocalTraceInstaller>();
            traceInstaller->trace = shared;
            // Added ahead of the tracing installer on purpose: this one binds Trace, and the next
            // one has Trace injected and writes "install project" to it.
            context.AddInstaller(traceInstaller);
            auto* installer = context.sceneObject().AddComponent<TracingInstaller>();
            installer->label = "project";
            context.AddInstaller(installer);
        });
    }

    /// Registers a scene with a context running `installers` and a probe on an inactive object.
    void RegisterLevelScene(const std::string& name, bool failing = false) {
        // The builder runs later, when the scene is loaded, and again for a repeated load. The
        // flag is therefore captured by value.
        runtime->RegisterScene(name, [failing](Scene&) {
            auto* contextObject = SceneObject::Create("SceneContext");
            auto* context = contextObject->AddComponent<SceneContext>();
            auto* first = contextObject->AddComponent<TracingInstaller>();
            first->label = "first";
            auto* second = contextObject->AddComponent<TracingInstaller>();
            second->label = "second";
            context->AddInstaller(first);
            // Placed between the two tracing installers, so a missing "install second" shows that
            // the run stopped at the failure.
            if (failing) context->AddInstaller(contextObject->AddComponent<FailingInstaller>());
            context->AddInstaller(second);
            auto* hidden = SceneObject::Create("Hidden");
            // Switched off before the probe is created below it, so the probe has no active moment
            // in which it could start.
            hidden->SetActive(false);
            SceneObject::Create("probe", &hidden->transform())->AddComponent<Probe>();
            SceneObject::Create("active probe")->AddComponent<Probe>();
        });
    }

    static SceneContext* ContextOf(Scene& scene) {
        auto contexts = scene.FindObjectsOfType<SceneContext>(true);
        // Gives null for a scene without a context; calling front() on an empty result would be
        // undefined.
        return contexts.empty() ? nullptr : contexts.front();
    }

    /// The project installer that binds the shared trace, so that every context can write to it.
    class LocalTraceInstaller : public Installer {
        ENGINE_COMPONENT(LocalTraceInstaller)
    public:
        std::shared_ptr<Trace> trace;
        // Binds the fixture's own object, so a Resolve in a scene's container returns the same
        // pointer and not a copy.
        void InstallBindings() override { container().Bind<Trace>().FromInstance(trace); }
    };

    std::shared_ptr<Trace> trace;
};

// Turns the three ways a load can end into one line of text. The operation is taken by value, so
// the coroutine keeps it alive while suspended; the vector is only referenced and must outlive the
// wait.
Task<> AwaitLoad(std::shared_ptr<SceneLoadOperation> operation, std::vector<std::string>& out) {
    try {
        co_await *operation;
        out.push_back("loaded " + operation->sceneName());
    } catch (const OperationCanceledException&) {
        out.push_back("replaced " + operation->sceneName());
    } catch (const std::exception& e) {
        out.push_back(std::string("failed: ") + e.what());
    }
}
} // namespace

TEST_F(ContextRuns, TheProjectContextLivesForTheRunAndParentsEveryScene) {
    ProjectContext* project = ProjectContext::Find();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(&ProjectContext::Instance(), project);
    EXPECT_EQ(&project->sceneObject().scene(), &runtime->persistentScene());
    EXPECT_THROW(ProjectContext::Create(), InvalidOperationException) << "one per runtime";
    EXPECT_TRUE(project->container()->HasBinding<SceneLoader>());

    RegisterLevelScene("Game");
    auto& loader = *project->sceneLoader();
    loader.LoadScene("Game", [](DiContainer& c) { c.Bind<Level>().FromInstance(std::make_shared<Level>(Level{4})); });
    Frame();
    SceneContext* first = ContextOf(runtime->activeScene());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->container()->parent(), project->container());
    // A weak pointer, so that the test doesn't itself keep the container alive. The raw pointer to
    // the first context must not be used after the second load.
    std::weak_ptr<DiContainer> firstContainer = first->container();

    loader.LoadScene("Game", [](DiContainer& c) { c.Bind<Level>().FromInstance(std::make_shared<Level>(Level{5})); });
    Frame();
    SceneContext* second = ContextOf(runtime->activeScene());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(firstContainer.expired()) << "nothing of the previous scene's container survives the load";
    EXPECT_EQ(second->container()->Resolve<Level>()->index, 5);
    EXPECT_EQ(ProjectContext::Find(), project);
}

TEST_F(ContextRuns, ExtraBindingsComeBeforeTheInstallersWhichRunInOrderBeforeTheSceneIsInjected) {
    RegisterLevelScene("Game");
    std::vector<std::string> loads;
    auto operation = ProjectContext::Instance().sceneLoader()->LoadScene(
        "Game", [](DiContainer& c) { c.Bind<Level>().FromInstance(std::make_shared<Level>(Level{12})); });
    // The coroutine runs up to its wait and is then left to itself. Its line reaches the vector
    // when the frame below carries out the load.
    AwaitLoad(operation, loads).Forget();
    EXPECT_FALSE(operation->isDone()) << "the load waits for the scene-load phase";

    Frame();
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(loads, (std::vector<std::string>{"loaded Game"}));
    // Gives the probes a further frame in which to start, so the inactive one had the chance and
    // didn't take it.
    Frame();
    // "install project" has no suffix, because that container was set up in the fixture's
    // constructor, before Level was bound for a scene. The inactive probe comes first among the
    // components, as its root object was created first.
    EXPECT_EQ(trace->lines, (std::vector<std::string>{
                                "install project",
                                "install first sees level",
                                "install second sees level",
                                "probe constructed, level 12",
                                "active probe constructed, level 12",
                                "active probe started",
                            }))
        << "the inactive probe is injected but does not start";
}

TEST_F(ContextRuns, AFailingInstallerStopsTheSceneAndFailsTheLoad) {
    RegisterLevelScene("Broken", true);
    std::vector<std::string> loads;
    AwaitLoad(ProjectContext::Instance().sceneLoader()->LoadScene("Broken"), loads).Forget();
    // Two frames, as in the successful case, so a component that could still start would have done
    // so by now.
    Frames(2);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_NE(loads[0].find("no template for this level"), std::string::npos) << loads[0];
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'Broken' could not start"));
    EXPECT_EQ(trace->lines, (std::vector<std::string>{"install project", "install first"}))
        << "no later installer runs and no component is constructed or started";
    // The failed scene stays the active one with its roots switched off, which keeps its objects
    // from running.
    for (auto& root : runtime->activeScene().roots()) EXPECT_FALSE(root->activeSelf()) << root->name();
}

TEST_F(ContextRuns, AReplacedLoadEndsCancelledAndUnknownScenesAreRefused) {
    RegisterLevelScene("Game");
    runtime->RegisterScene("Other", [](Scene&) { SceneObject::Create("Empty"); });
    auto& loader = *ProjectContext::Instance().sceneLoader();
    std::vector<std::string> loads;
    AwaitLoad(loader.LoadScene("Game"), loads).Forget();
    AwaitLoad(loader.LoadScene("Other"), loads).Forget();
    // Checked before a frame runs: asking for the second load ends the first wait at once.
    EXPECT_EQ(loads, (std::vector<std::string>{"replaced Game"}));
    Frame();
    EXPECT_EQ(loads, (std::vector<std::string>{"replaced Game", "loaded Other"}));
    EXPECT_EQ(runtime->activeScene().name(), "Other");

    // The loader throws at the call for an unknown name, so there is no operation left to wait on.
    EXPECT_THROW(loader.LoadScene("Missing"), ArgumentException);
}

// An operation answers for its own load only, not for another load of the same scene.
TEST_F(ContextRuns, AnOperationAnswersForItsOwnLoadOnly) {
    RegisterLevelScene("Game");
    auto& loader = *ProjectContext::Instance().sceneLoader();
    auto withLevel = [](DiContainer& c) { c.Bind<Level>().FromInstance(std::make_shared<Level>(Level{7})); };
    std::vector<std::string> loads;

    // Replaced through the runtime by a plain load of the same scene: that load has no extra bindings.
    AwaitLoad(loader.LoadScene("Game", withLevel), loads).Forget();
    // The scene name is the same on purpose. An operation that compared names would take this load
    // for its own and report "loaded Game".
    runtime->LoadScene("Game");
    EXPECT_EQ(loads, (std::vector<std::string>{"replaced Game"}));
    Frame();
    // The replaced operation's bindings must go with it and not leak into the plain load.
    EXPECT_FALSE(ContextOf(runtime->activeScene())->container()->HasBinding<Level>());

    // An immediate load of the same scene meanwhile leaves the waiting operation waiting.
    loads.clear();
    // Kept in a variable so that it can be asked whether it is done after the immediate load.
    auto waiting = loader.LoadScene("Game", withLevel);
    AwaitLoad(waiting, loads).Forget();
    runtime->LoadSceneNow("Game");
    EXPECT_FALSE(waiting->isDone());
    Frame();
    EXPECT_EQ(loads, (std::vector<std::string>{"loaded Game"}));
    // Level 7 shows that the extra bindings stayed with the waiting load and were not used up by
    // the immediate one.
    EXPECT_EQ(ContextOf(runtime->activeScene())->container()->Resolve<Level>()->index, 7);
}

TEST_F(ContextRuns, ASceneLoadedWithoutTheLoaderRunsItsContextToo) {
    runtime->RegisterScene("Plain", [](Scene&) {
        auto* object = SceneObject::Create("SceneContext");
        object->AddComponent<SceneContext>();
    });
    // The load and the context's run both finish inside this call, so no frame is needed before
    // the checks.
    runtime->LoadSceneNow("Plain");
    SceneContext* context = ContextOf(runtime->activeScene());
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(context->hasRun());
    // This scene has no installer, so the trace can only come from the project container, the
    // parent of this one.
    EXPECT_EQ(context->container()->Resolve<Trace>(), trace);
    EXPECT_THROW(context->Run(), InvalidOperationException) << "a context runs once";
}
