#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {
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
    runtime->SetApplicationPaused(true);
    Frame();
    runtime->SetApplicationPaused(false);
    runtime->Quit();
    EXPECT_EQ(trace, (std::vector<std::string>{"pause", "resume", "quit"}));
}
