/*
 * Checks when a coroutine awaiting UpdateAsync on a behaviour is resumed. CountUpdates waits in an
 * endless loop and appends one entry per resume, so the tests step frames and compare the vector's
 * size. The vector is held by reference and therefore has to be declared before the task that
 * writes to it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Async/Async.h"
#include "Engine/Async/BehaviourUpdate.h"
#include "Engine/Core/Cancellation.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/SceneObject.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {
class Walker final : public Behaviour {
    ENGINE_COMPONENT(Walker)
};

using BehaviourUpdates = testing_support::RuntimeTest;

/// Counts the frames (by the runtime's frame count) in which the awaited update resumed.
Task<> CountUpdates(Walker& walker, std::vector<int>& frames, CancellationToken ct) {
    // The loop has no exit of its own; it ends when a cancelled wait throws out of it.
    for (;;) {
        co_await UpdateAsync(walker, ct);
        frames.push_back(static_cast<int>(frames.size()));
    }
}
} // namespace

TEST_F(BehaviourUpdates, ResumesOnlyInFramesWhereTheObjectIsActiveAndTheBehaviourEnabled) {
    auto* object = SceneObject::Create("Walker");
    auto* walker = object->AddComponent<Walker>();
    std::vector<int> resumed;
    CancellationTokenSource stop;
    auto task = CountUpdates(*walker, resumed, stop.Token());
    EXPECT_TRUE(resumed.empty()) << "the first update comes in the next frame";

    // Each row: what the frame changes first, then how many resumes that frame adds.
    struct Row { const char* what; bool active; bool enabled; std::size_t added; };
    // The fourth row shows the object again while the behaviour stays disabled, so it proves that
    // both conditions are needed at once.
    const Row rows[] = {
        {"active and enabled", true, true, 1},
        {"object hidden", false, true, 0},
        {"hidden and disabled", false, false, 0},
        {"shown but disabled", true, false, 0},
        {"shown and enabled again", true, true, 1},
    };
    for (const Row& row : rows) {
        object->SetActive(row.active);
        walker->SetEnabled(row.enabled);
        // Taking the size before the frame makes each row count its own resumes, independent of
        // earlier rows.
        const std::size_t before = resumed.size();
        Frame();
        EXPECT_EQ(resumed.size() - before, row.added) << row.what;
    }
    stop.Cancel();
    Frame();
    EXPECT_TRUE(task.IsCompleted()) << "cancelling the token ends the wait";
}

TEST_F(BehaviourUpdates, AFreedBehaviourNeverResumesTheWait) {
    auto* object = SceneObject::Create("Walker");
    auto* walker = object->AddComponent<Walker>();
    std::vector<int> resumed;
    auto task = CountUpdates(*walker, resumed, {});
    Frame();
    ASSERT_EQ(resumed.size(), 1u);
    Object::Destroy(object);
    Frame(); // the object goes in this frame's destruction phase
    // Counted after the destruction frame, so the test does not depend on whether that frame's
    // update still resumed the wait.
    const std::size_t atFree = resumed.size();
    Frames(3);
    EXPECT_EQ(resumed.size(), atFree);
    EXPECT_FALSE(task.IsCompleted()) << "without a token bound to the destruction the wait just stays";
}
