#include <algorithm>
#include <cmath>

#include "Engine/Math/Mathf.h"
#include "tests/Engine/Content/ContentFixture.h"

using namespace engine;
using content_tests::ContentTest;

using Clips = ContentTest;

// Each attack clip sweeps the blade through the space in front of the body: followed over the
// clip, the blade's tip turns through at least 90 degrees about the body's vertical axis while it
// stays in the front half (positive z of the figure's root).
TEST_F(Clips, EveryAttackSweepsTheBladeThroughTheFrontOfTheBody) {
    auto model = LoadModel("Models/Player");
    SceneObject* player = model->Instantiate();
    SceneObject* blade = player->Find("Hips/Spine/Chest/UpperArmR/LowerArmR/HandR/Sword/Blade");
    ASSERT_NE(blade, nullptr);
    for (const char* name : {"RunAttackRight", "RunAttackLeft", "Whirlslash", "Combo1", "Combo2", "Combo3"}) {
        SCOPED_TRACE(name);
        auto clip = model->FindClip(name);
        ASSERT_NE(clip, nullptr);
        float best = 0.0f, run = 0.0f, low = 0.0f, high = 0.0f, previous = 0.0f;
        bool inFront = false;
        for (int i = 0; i <= 200; ++i) {
            content_tests::Pose(*player, *clip, clip->length * static_cast<float>(i) / 200.0f);
            const Vector3 tip = player->transform().InverseTransformPoint(
                blade->transform().TransformPoint(Vector3(0.0f, 0.0f, 0.42f)));
            const float yaw = std::atan2(tip.x, tip.z) * Mathf::Rad2Deg;
            if (tip.z <= 0.0f) {
                inFront = false;
                continue;
            }
            // The turn so far within this stay in front, unwrapped; its range is the sweep.
            run = inFront ? run + (yaw - previous) : 0.0f;
            low = inFront ? std::min(low, run) : 0.0f;
            high = inFront ? std::max(high, run) : 0.0f;
            best = std::max(best, high - low);
            previous = yaw;
            inFront = true;
        }
        EXPECT_GE(best, 90.0f);
    }
}

// A motion that is no attack keeps the blade from sweeping wildly through the front: the idle and
// the run hold it (a broken arm aim would spin it there too).
TEST_F(Clips, IdleAndRunHoldTheBladeForward) {
    auto model = LoadModel("Models/Player");
    SceneObject* player = model->Instantiate();
    SceneObject* blade = player->Find("Hips/Spine/Chest/UpperArmR/LowerArmR/HandR/Sword/Blade");
    for (const char* name : {"Idle", "Run"}) {
        auto clip = model->FindClip(name);
        for (int i = 0; i <= 20; ++i) {
            content_tests::Pose(*player, *clip, clip->length * static_cast<float>(i) / 20.0f);
            const Vector3 tip = player->transform().InverseTransformPoint(blade->transform().TransformPoint(Vector3(0, 0, 0.42f)));
            EXPECT_GT(tip.z, 0.0f) << name << " at step " << i;
        }
    }
}
