/*
 * Steps the runtime by hand and compares the order in which callbacks ran with the expected order.
 * Behaviours and phase handlers append to one shared list of strings, so their relative order can
 * be checked exactly. Further tests cover the number of fixed steps, application pause and quit
 * events, and handler lists that change while a phase is running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {
// Points at the running test's trace; behaviours are created by the engine and have no other way
// to reach it.
std::vector<std::string>* g_trace = nullptr;

class Recorder : public Behaviour {
    ENGINE_COMPONENT(Recorder)
public:
    std::string label = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void EarlyUpdate() override { Note("EarlyUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (g_trace) g_trace->push_back(label + ":" + what);
    }
};

class FrameLoopTest : public testing_support::RuntimeTest {
protected:
    FrameLoopTest() { g_trace = &trace; }
    // Cleared here because the trace member is destroyed right after this body, while the base
    // class is torn down later; a Recorder called back during that teardown would otherwise write
    // into a dead vector.
    ~FrameLoopTest() override { g_trace = nullptr; }
    std::vector<std::string> trace;
};
} // namespace

TEST_F(FrameLoopTest, PhasesRunInOrderWithLifecycleFirst) {
    auto* object = SceneObject::Create("A");
    object->AddComponent<Recorder>();
    for (auto phase : {FramePhase::Input, FramePhase::EarlyUpdate, FramePhase::FixedUpdate, FramePhase::Update,
                       FramePhase::Animation, FramePhase::LateUpdate, FramePhase::Render, FramePhase::EndOfFrame,
                       FramePhase::Destruction, FramePhase::SceneLoad}) {
        runtime->AddPhaseHandler(phase, [this, phase] { trace.push_back("phase:" + std::to_string(static_cast<int>(phase))); });
    }
    Frame(0.02f); // exactly one fixed step
    // Within a phase the behaviours go before the handlers: r:Update precedes phase:3. Start is
    // the exception to reading it as one block, since it comes after the Input handlers (phase:0)
    // and before the first EarlyUpdate. The numbers are the enum values, so reordering FramePhase
    // changes this list.
    std::vector<std::string> expected = {"r:Awake", "r:OnEnable", "phase:0", "r:Start", "r:EarlyUpdate", "phase:1",
                                         "r:FixedUpdate", "phase:2", "r:Update", "phase:3", "phase:4", "r:LateUpdate",
                                         "phase:5", "phase:6", "phase:7", "phase:8", "phase:9"};
    EXPECT_EQ(trace, expected);
}

TEST_F(FrameLoopTest, FixedStepsFollowScaledTime) {
    auto* object = SceneObject::Create("A");
    object->AddComponent<Recorder>();
    Frame(0.05f); // 2 steps, 0.01 left over
    Frame(0.01f); // 1 more
    runtime->time().timeScale = 0.0f;
    Frame(0.05f); // none while paused
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "r:FixedUpdate"), 3);
}

TEST_F(FrameLoopTest, ApplicationEventsReachBehavioursBeforeTheirFirstFrame) {
    struct Listener : Behaviour {
        std::vector<std::string>* events = nullptr;
        void OnApplicationPause(bool paused) override { events->push_back(paused ? "pause" : "resume"); }
        void OnApplicationQuit() override { events->push_back("quit"); }
    };
    auto* listener = SceneObject::Create("host")->AddComponent<Listener>();
    listener->events = &trace;
    runtime->SetApplicationPaused(true); // before any frame, so before Start
    // Repeating the current state sends nothing, which is why a single pause is expected below.
    runtime->SetApplicationPaused(true);
    Frame();
    runtime->SetApplicationPaused(false);
    runtime->Quit();
    EXPECT_EQ(trace, (std::vector<std::string>{"pause", "resume", "quit"}));
}

// Handlers A, B, C, D run in one phase; on the first frame B changes the handler list. Every other
// handler runs exactly once a frame; one removed before its turn does not run, one added during the
// run starts in the next.
TEST_F(FrameLoopTest, HandlersChangedDuringARunNeitherSkipNorRepeatOthers) {
    struct Case {
        const char* change;
        std::function<void(Runtime&, std::map<char, int>&, std::string&)> atB;
        std::string firstFrame, secondFrame;
    };
    const std::vector<Case> cases = {
        {"B removes itself", [](Runtime& r, auto& ids, auto&) { r.RemovePhaseHandler(ids['B']); }, "ABCD", "ACD"},
        {"B removes A", [](Runtime& r, auto& ids, auto&) { r.RemovePhaseHandler(ids['A']); }, "ABCD", "BCD"},
        {"B removes itself and A",
         [](Runtime& r, auto& ids, auto&) {
             r.RemovePhaseHandler(ids['B']);
             r.RemovePhaseHandler(ids['A']);
         },
         "ABCD", "CD"},
        {"B removes D", [](Runtime& r, auto& ids, auto&) { r.RemovePhaseHandler(ids['D']); }, "ABC", "ABC"},
        {"B adds E",
         [](Runtime& r, auto&, std::string& ran) { r.AddPhaseHandler(FramePhase::Update, [&ran] { ran += 'E'; }); },
         "ABCD", "ABCDE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case gets its own runtime, so handlers left by one case do not run in the next.
        Runtime local(testing_support::OptionsFor(data.path()));
        std::map<char, int> ids;
        std::string ran;
        bool changed = false;
        for (char name : std::string("ABCD")) {
            // The name is captured by value because the loop variable changes; the rest is shared
            // by reference so that B sees the ids of handlers added after it.
            ids[name] = local.AddPhaseHandler(FramePhase::Update, [&, name] {
                ran += name;
                // B runs again in the second frame in some cases; without this flag the "B adds E"
                // case would add another E there.
                if (name == 'B' && !changed) {
                    changed = true;
                    c.atB(local, ids, ran);
                }
            });
        }
        local.Step(1.0f / 60.0f);
        EXPECT_EQ(ran, c.firstFrame);
        ran.clear();
        local.Step(1.0f / 60.0f);
        EXPECT_EQ(ran, c.secondFrame);
    }
}

TEST_F(FrameLoopTest, AHandlerAddedByABehaviourOfItsPhaseStartsInTheNextRun) {
    struct Adder : Behaviour {
        std::function<void()> once;
        void Update() override {
            // The member is emptied before the call, so the function runs in one Update only, and
            // the moved-out temporary keeps it alive until the call returns.
            if (once) std::exchange(once, nullptr)();
        }
    };
    auto* adder = SceneObject::Create("adder")->AddComponent<Adder>();
    Frame(); // Start
    std::vector<long> runs;
    adder->once = [&] {
        runtime->AddPhaseHandler(FramePhase::Update, [&] { runs.push_back(runtime->time().frameCount); });
    };
    Frame();
    EXPECT_TRUE(runs.empty());
    Frame();
    // One entry is expected: the handler was added in the second frame and first ran in the third.
    // The counter has moved on by one since the handler read it, hence the minus 1.
    EXPECT_EQ(runs, (std::vector<long>{runtime->time().frameCount - 1}));
}
