/*
 * Checks the path of a pointer from screen rectangles through raycasting to clicks, drags and
 * awaited clicks. Tests place graphics on a canvas, set the simulated pointer and run frames, in
 * which the event system turns input into events. Recorder components write clicks to the shared
 * events list, while the observable triggers deliver theirs to subscribers or to a waiting task.
 * Input has to be set before the frame that should see it, and press and release usually get a
 * frame each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/IPointerClickHandler.h"
#include "Engine/UI/ObservableDragTrigger.h"
#include "Engine/UI/ObservablePointerClickTrigger.h"
#include "Engine/UI/RectTransformUtility.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {

// Cases fill this by position, so the order of the fields matters: anchors, pivot, position, then
// size.
struct Layout {
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
};

RectTransform& Place(SceneObject& object, const Layout& layout) {
    auto* rect = object.GetComponent<RectTransform>();
    // An existing rectangle is reused, which lets a test lay out the canvas again without adding a
    // second component.
    if (!rect) rect = object.AddComponent<RectTransform>();
    rect->anchorMin = layout.anchorMin;
    rect->anchorMax = layout.anchorMax;
    rect->pivot = layout.pivot;
    rect->anchoredPosition = layout.anchoredPosition;
    rect->sizeDelta = layout.sizeDelta;
    return *rect;
}

const Layout kFullScreen{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

// Records what reaches one object, in order.
class Recorder final : public Behaviour, public IPointerClickHandler {
    ENGINE_COMPONENT(Recorder)
public:
    // Not owned; Listen has to set it before a click arrives.
    std::vector<std::string>* events = nullptr;
    void OnPointerClick(const PointerEventData&) override { events->push_back("click " + name()); }
};

class PointerEvents : public testing_support::RuntimeTest {
protected:
    PointerEvents() {
        // Width and height differ so that a mix-up of the axes shows in the results.
        Screen::SetSize(1000, 2000);
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
    }

    // A graphic under `parent` covering the screen box from `min` of size `size`.
    SceneObject* Box(const char* name, Vector2 min, Vector2 size, SceneObject* parent = nullptr) {
        auto* object = SceneObject::Create(name, &(parent ? parent : canvas)->transform());
        // With anchors and pivot all at the lower left, the position is the box's corner and
        // sizeDelta its full size. Under a parent, min counts from the parent's corner: a box at
        // (0, 0) in one at (100, 100) starts at (100, 100) on screen.
        Place(*object, {{0, 0}, {0, 0}, {0, 0}, min, size});
        object->AddComponent<Graphic>();
        return object;
    }
    void Listen(SceneObject* object) {
        auto* recorder = object->AddComponent<Recorder>();
        recorder->events = &events;
    }
    void PointerAt(float x, float y) { runtime->input().SetPointerPosition(Vector3(x, y, 0)); }
    void Tap(float x, float y) {
        PointerAt(x, y);
        runtime->input().PressPointer();
        Frame();
        runtime->input().ReleasePointer();
        Frame();
    }

    SceneObject* canvas = nullptr;
    std::vector<std::string> events;
};

} // namespace

TEST_F(PointerEvents, RectanglesAreLaidOutFromAnchorsPivotAndSize) {
    auto* parent = SceneObject::Create("Parent", &canvas->transform());
    Place(*parent, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 400}});
    // With stretched anchors sizeDelta is added to the parent's size: 1000 - 100 = 900 wide and
    // 2000 - 200 = 1800 high. The centred pivot splits the difference, which leaves margins of 50
    // and 100.
    const Layout margins{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}};
    // With both anchors on one point sizeDelta is the size itself. On the screen the corner is 500
    // - 50 = 450 and 1000 - 25 = 975.
    const Layout centred{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}};
    struct Case {
        const char* what;
        SceneObject* parent;
        Layout layout;
        Rect expected;
    };
    // Expected rectangles are given as x, y, width and height in screen pixels. In the parent,
    // which starts at (100, 100) and is 200 by 400, the centred box begins at 100 + 100 - 50 = 150
    // and 100 + 200 - 25 = 275. For the top-right box, 1000 - 5 - 100 = 895 and 2000 - 5 - 100 =
    // 1895.
    const Case cases[] = {
        {"stretched over the screen", canvas, kFullScreen, {0, 0, 1000, 2000}},
        {"stretched with margins", canvas, margins, {50, 100, 900, 1800}},
        {"centred box", canvas, centred, {450, 975, 100, 50}},
        {"bottom-left box moved from its pivot", canvas, {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}}, {10, 20, 30, 40}},
        {"top-right box, pivot at its top right", canvas, {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {100, 100}}, {895, 1895, 100, 100}},
        {"bottom strip", canvas, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150}}, {0, 0, 1000, 150}},
        {"stretched with margins in a parent", parent, margins, {150, 200, 100, 200}},
        {"centred box in a parent", parent, centred, {150, 275, 100, 50}},
        {"no rectangle above: the screen", nullptr, centred, {450, 975, 100, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* object = SceneObject::Create("box", c.parent ? &c.parent->transform() : nullptr);
        const Rect onScreen = RectTransformUtility::ScreenRect(Place(*object, c.layout));
        EXPECT_EQ(onScreen.min(), c.expected.min());
        EXPECT_EQ(onScreen.size(), c.expected.size());
    }
    // The canvas is given a layout of 100 by 50, which must have no effect on its screen
    // rectangle.
    Place(*canvas, centred);
    EXPECT_EQ(RectTransformUtility::ScreenRect(*canvas->GetComponent<RectTransform>()).size(), Vector2(1000, 2000))
        << "a canvas covers the screen whatever its own layout";
}

TEST_F(PointerEvents, ThePressGoesToTheTopmostRaycastTarget) {
    // Later siblings lie on top of earlier ones, so the order of these calls sets the stacking.
    // The glass would catch each tap if its raycast target were left on.
    auto* back = Box("back", {0, 0}, {500, 500});
    auto* front = Box("front", {100, 100}, {100, 100});
    auto* glass = Box("glass", {0, 0}, {1000, 2000});
    glass->GetComponent<Graphic>()->SetRaycastTarget(false);
    auto* child = Box("child", {0, 0}, {50, 50}, front); // no handler: the click goes up to front
    Listen(back);
    Listen(front);

    Tap(300, 300);
    Tap(150, 150);
    // The child covers 100 to 150 on both axes, so this press hits it first and the click is
    // handed up to its parent.
    Tap(110, 110);
    Tap(700, 700); // over nothing that catches the pointer
    EXPECT_EQ(events, (std::vector<std::string>{"click back", "click front", "click front"}));
    // The raycast returns the graphic that was hit, not the ancestor that handles the click.
    EXPECT_EQ(EventSystem::RaycastTopmost({110, 110}), child->GetComponent<Graphic>());

    events.clear();
    auto* overlay = SceneObject::Create("Overlay");
    overlay->AddComponent<Canvas>()->SetSortingOrder(1);
    Box("blocker", {0, 0}, {200, 200}, overlay); // on top of everything, catches without handling
    // The blocker has no handler on itself or above it. The click ends there and is not passed to
    // the lower canvas.
    Tap(150, 150);
    EXPECT_TRUE(events.empty()) << "a higher canvas blocks the click";
    overlay->SetActive(false);
    // Disabling the graphic is enough to take the front box out, although its recorder stays
    // enabled. The child has to go too, or it could still be hit and pass the click up.
    front->GetComponent<Graphic>()->SetEnabled(false);
    child->SetActive(false);
    Tap(150, 150);
    EXPECT_EQ(events, (std::vector<std::string>{"click back"})) << "inactive and disabled graphics are not hit";
}

TEST_F(PointerEvents, DragsBeginPastTheThresholdAndCarryPressAndCurrentPositions) {
    auto* pad = Box("pad", {0, 0}, {1000, 2000});
    Listen(pad);
    auto& trigger = ObservableDragTrigger::Of(*pad);
    // Asking twice for the same object gives the same trigger, so subscribers share one source.
    EXPECT_EQ(&ObservableDragTrigger::Of(*pad), &trigger);
    std::vector<std::string> seen;
    auto record = [&](const char* kind) {
        // The list is captured by reference and the label by value, because the returned callback
        // outlives the call that made it.
        return [&seen, kind](const PointerEventData& e) {
            seen.push_back(std::string(kind) + " " + std::to_string(int(e.position.x)) + "," +
                           std::to_string(int(e.position.y)) + " from " + std::to_string(int(e.pressPosition.x)) +
                           "," + std::to_string(int(e.pressPosition.y)));
        };
    };
    trigger.OnBeginDragAsObservable().Subscribe(record("begin"));
    trigger.OnDragAsObservable().Subscribe(record("drag"));
    trigger.OnEndDragAsObservable().Subscribe(record("end"));
    std::size_t seenAtUpdate = 0;
    // Notes how many events had arrived when the frame reached Update, which shows that begin and
    // the first drag were both sent earlier in that frame.
    runtime->AddPhaseHandler(FramePhase::Update, [&] { seenAtUpdate = seen.size(); });

    PointerAt(100, 100);
    runtime->input().PressPointer();
    Frame();
    PointerAt(100, 109); // under the 10-pixel threshold
    Frame();
    EXPECT_TRUE(seen.empty());
    // The pointer is now 200 pixels from the press. Begin reports this position, not the point
    // where the threshold was crossed, and a first drag follows in the same frame.
    PointerAt(100, 300);
    Frame();
    EXPECT_EQ(seenAtUpdate, 2u) << "events are out before the regular update of the frame";
    Frame(); // holding still sends nothing
    PointerAt(300, 100);
    Frame();
    runtime->input().ReleasePointer();
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"begin 100,300 from 100,100", "drag 100,300 from 100,100",
                                              "drag 300,100 from 100,100", "end 300,100 from 100,100"}));
    EXPECT_TRUE(events.empty()) << "a press that became a drag is no click";

    seen.clear();
    Tap(500, 500);
    EXPECT_TRUE(seen.empty()) << "a tap is no drag";
    EXPECT_EQ(events, (std::vector<std::string>{"click pad"}));
}

TEST_F(PointerEvents, AClickNeedsPressAndReleaseOverTheSameHandler) {
    auto* a = Box("a", {0, 0}, {100, 100});
    auto* b = Box("b", {200, 0}, {100, 100});
    Listen(a);
    Listen(b);
    PointerAt(50, 50);
    runtime->input().PressPointer();
    Frame();
    PointerAt(250, 50);
    Frame();
    // Released over the other box, this gesture clicks neither of them.
    runtime->input().ReleasePointer();
    Frame();
    PointerAt(55, 50);
    runtime->input().PressPointer();
    Frame();
    // The pointer moved 3 across and 2 up, about 3.6 pixels, well below the drag threshold. Move
    // and release are seen in the same frame.
    PointerAt(52, 52); // a small wobble stays a click
    runtime->input().ReleasePointer();
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"click a"}));

    events.clear();
    // If both event systems handled input, the single tap below would be logged twice.
    SceneObject::Create("Second")->AddComponent<EventSystem>();
    Tap(50, 50);
    EXPECT_EQ(events, (std::vector<std::string>{"click a"})) << "only one event system acts";
}

TEST_F(PointerEvents, AnAwaitedClickIsTheFirstAfterTheWaitBegan) {
    auto* button = Box("button", {0, 0}, {100, 100});
    auto& trigger = ObservablePointerClickTrigger::Of(*button);
    int streamed = 0;
    trigger.OnPointerClickAsObservable().Subscribe([&](const PointerEventData&) { ++streamed; });

    Tap(50, 50);
    // The wait begins after the first tap is over, so it has to stay pending through an idle
    // frame.
    auto wait = trigger.OnPointerClickAsync();
    Frame();
    EXPECT_FALSE(wait.IsCompleted()) << "an earlier click does not count";
    Tap(60, 40);
    // ASSERT leaves the test here on failure, so the result is not read from an unfinished task.
    ASSERT_TRUE(wait.IsCompleted());
    EXPECT_EQ(wait.GetResult().position, Vector2(60, 40));
    // The stream counts both taps: waiting for a click does not take it away from subscribers.
    EXPECT_EQ(streamed, 2);

    CancellationTokenSource cancel;
    auto cancelled = trigger.OnPointerClickAsync(cancel.Token());
    // The wait is cancelled at once, without a frame.
    cancel.Cancel();
    EXPECT_TRUE(cancelled.IsCanceled());

    auto orphaned = trigger.OnPointerClickAsync();
    Object::Destroy(&trigger);
    Frame();
    EXPECT_TRUE(orphaned.IsCanceled()) << "the wait ends quietly when the trigger goes";
}
