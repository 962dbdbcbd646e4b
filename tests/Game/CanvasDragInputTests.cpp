/*
 * Checks that dragging on a canvas element yields a steering direction of length one, measured
 * from where the press began. The fixture builds an event system, a canvas and a pad carrying
 * CanvasDragInput, then injects the hierarchy, which the input needs before it reacts. Most checks
 * move a simulated pointer and step a frame; one calls the drag trigger directly to separate
 * begin, drag and end.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Application.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/ObservableDragTrigger.h"
#include "Game/CanvasDragInput.h"
#include "Support/RuntimeFixture.h"

using namespace engine;
using Vortane::CanvasDragInput;

namespace {

class CanvasDragInputTest : public testing_support::RuntimeTest {
protected:
    CanvasDragInputTest() {
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        auto* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        pad = SceneObject::Create("DragInput", &canvas->transform());
        auto* rect = pad->AddComponent<RectTransform>();
        // Anchors at opposite corners with no extra size stretch the pad over its parent, so
        // presses at (100, 100) and (500, 500) both land on it.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        pad->AddComponent<Graphic>();
        input = pad->AddComponent<CanvasDragInput>();
        // As the game scene does: the container injects the element, which starts its drag loop.
        container->Bind<Vortane::IInput>().FromInstance(input);
        container->InjectHierarchy(*canvas);
    }
    void PointerAt(float x, float y) {
        // The pointer state is set before the frame runs, so that this same frame processes it and
        // a check right after the call sees the result.
        runtime->input().SetPointerPosition(Vector3(x, y, 0));
        Frame();
    }
    void Press(float x, float y) {
        // The position is set before the button goes down, because it becomes the origin of the
        // axis.
        runtime->input().SetPointerPosition(Vector3(x, y, 0));
        runtime->input().PressPointer();
        Frame();
    }
    void Release() {
        runtime->input().ReleasePointer();
        Frame();
    }

    std::shared_ptr<DiContainer> container = std::make_shared<DiContainer>();
    SceneObject* pad = nullptr;
    CanvasDragInput* input = nullptr;
};

} // namespace

TEST_F(CanvasDragInputTest, TheAxisPointsFromThePressPositionToThePointer) {
    EXPECT_EQ(input->GetAxis(), Vector2::zero()) << "before any drag";
    EXPECT_TRUE(input->injected());
    EXPECT_EQ(input->rectTransform(), pad->GetComponent<RectTransform>());
    Vector2 seenAtUpdate;
    // Samples the axis inside the Update phase, which shows that the drag was handled earlier in
    // the same frame and not merely by its end.
    runtime->AddPhaseHandler(FramePhase::Update, [&] { seenAtUpdate = input->GetAxis(); });

    Press(100, 100);
    EXPECT_EQ(input->GetAxis(), Vector2::zero()) << "a press alone does not steer";
    PointerAt(100, 300);
    EXPECT_EQ(input->GetAxis(), Vector2(0, 1));
    EXPECT_EQ(container->ResolveComponent<Vortane::IInput>()->GetAxis(), Vector2(0, 1)) << "read through IInput";
    EXPECT_EQ(seenAtUpdate, Vector2(0, 1)) << "the regular update of the same frame sees it";
    // The offset from the press is (200, 0), hence (1, 0); the last motion alone was (200, -200)
    // and would point diagonally.
    PointerAt(300, 100);
    EXPECT_EQ(input->GetAxis(), Vector2(1, 0)) << "not the direction of the last motion";
    Frame();
    EXPECT_EQ(input->GetAxis(), Vector2(1, 0)) << "holding still keeps the direction";
    PointerAt(100, 100);
    EXPECT_EQ(input->GetAxis(), Vector2::zero()) << "back over the press position";
    // The offset (-3, 4) has length 5, which normalizes to (-0.6, 0.8).
    PointerAt(97, 104);
    EXPECT_EQ(input->GetAxis(), Vector2(-0.6f, 0.8f));
    Release();
    EXPECT_EQ(input->GetAxis(), Vector2::zero()) << "after the drag";

    Press(500, 500);
    PointerAt(505, 500); // under the drag threshold: no drag yet
    EXPECT_EQ(input->GetAxis(), Vector2::zero());
    // Measured from the press at (500, 500), not from (505, 500), so the result has no sideways
    // part.
    PointerAt(500, 900);
    EXPECT_EQ(input->GetAxis(), Vector2(0, 1)) << "a second drag steers again";
    Release();
}

TEST_F(CanvasDragInputTest, ABeginDragWithoutADragLeavesTheAxisZero) {
    auto& trigger = ObservableDragTrigger::Of(*pad);
    PointerEventData begin;
    begin.pressPosition = {100, 100};
    begin.position = {100, 400};
    // The pointer is already 300 units from the press, yet only a drag event updates the axis.
    trigger.OnBeginDrag(begin);
    EXPECT_EQ(input->GetAxis(), Vector2::zero());
    trigger.OnEndDrag(begin);
    trigger.OnDrag(begin); // a drag outside any begin-drag is not followed
    EXPECT_EQ(input->GetAxis(), Vector2::zero());
}

TEST_F(CanvasDragInputTest, TheLoopEndsQuietlyWithItsObject) {
    Press(100, 100);
    PointerAt(100, 300);
    // The pad is destroyed in mid-drag with the pointer still down, so the release below arrives
    // when its target is gone.
    Object::Destroy(pad);
    Frame();
    Release();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
