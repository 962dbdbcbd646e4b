/*
 * Builds every level of the game's catalogue and measures it against what a level must contain.
 * Read reduces one instance to a Course of counts and rounded positions. ReadAll does this level
 * by level and destroys each instance before it builds the next, so the comparisons at the end
 * work on plain values and hold no pointers into a scene.
 */
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Core/AssetDatabaseTesting.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/SceneTemplate.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/Collider.h"
#include "Game/Bootstrap.h"
#include "Game/Layer.h"
#include "Game/LevelMastersAsset.h"
#include "Game/Scenes/Game/CutTarget/RecursiveCutterTarget.h"
#include "Game/Scenes/Game/Enemy/Enemy.h"
#include "Game/Scenes/Game/Enemy/EnemyController.h"
#include "Game/Scenes/Game/Enemy/EnemyGroup.h"
#include "Game/Scenes/Game/Enemy/StandingEnemy.h"
#include "Game/Scenes/Game/PlayerAutoAttackTarget.h"
#include "Support/RuntimeFixture.h"

using namespace Vortane;
using namespace Vortane::Scenes::Game;

namespace {

/// What a level template holds, read from one instance of it.
struct Course {
    std::set<std::tuple<long, long, long>> stage; // stage piece positions, in centimetres
    std::set<long> columns;                       // distinct x of the stage pieces on the floor
    // An enemy counts as walking or as standing, and once more as grouped if it sits under a
    // group. The last number counts the groups themselves.
    int walking = 0, standing = 0, grouped = 0, groups = 0;
    int unmarked = 0;                             // enemies whose collider lacks the slash marker
    int oneGeneration = 0, moreGenerations = 0;   // sliceable props
};

// Rounding to the nearest centimetre absorbs float noise: 1.999999 and 2.0 both become 200, where
// cutting off the fraction would give 199 and 200.
long Centimetres(float metres) { return std::lround(metres * 100.0f); }

Course Read(engine::SceneObject& root) {
    Course course;
    // An explicit stack walks the tree, root included. The order of the visit does not matter,
    // because the results are only counts and sets.
    std::vector<engine::SceneObject*> open{&root};
    while (!open.empty()) {
        engine::SceneObject* object = open.back();
        open.pop_back();
        // Children are taken without a look at their active state, so enemies that a group keeps
        // hidden can be counted too.
        for (std::size_t i = 0; i < object->transform().childCount(); ++i)
            open.push_back(&object->transform().GetChild(i).sceneObject());
        if (object->layer() == Layer::Stage && object->GetComponent<engine::Collider>()) {
            const engine::Vector3 p = object->transform().position();
            course.stage.insert({Centimetres(p.x), Centimetres(p.y), Centimetres(p.z)});
            // Only pieces within a centimetre of y = 0 count towards the columns. Raised pieces at
            // another x therefore do not pass for a turn of the course.
            if (std::abs(p.y) < 0.01f) course.columns.insert(Centimetres(p.x));
        }
        if (object->GetComponent<EnemyGroup>()) ++course.groups;
        const bool walking = object->GetComponent<Enemy>() != nullptr;
        const bool standing = object->GetComponent<StandingEnemy>() != nullptr;
        if (walking || standing) {
            (walking ? course.walking : course.standing)++;
            if (object->GetComponentInParent<EnemyGroup>()) ++course.grouped;
            // The marker is looked for on the object that carries the collider, which need not be
            // the enemy's own. An enemy without a controller or a collider counts as unmarked too.
            auto* controller = object->GetComponent<EnemyController>();
            auto* collider = controller ? controller->collider() : nullptr;
            if (!collider || !collider->sceneObject().GetComponent<PlayerAutoAttackTarget>()) ++course.unmarked;
        }
        if (auto* prop = object->GetComponent<RecursiveCutterTarget>()) (prop->count() > 1 ? course.moreGenerations : course.oneGeneration)++;
    }
    return course;
}

class LevelCourses : public testing_support::RuntimeTest {
protected:
    // The cache is emptied before and after, so no template loaded under another test is reused
    // here or left behind. The component types are registered before any template is loaded.
    LevelCourses() {
        engine::AssetDatabaseTesting::ClearCache();
        RegisterComponents();
    }
    ~LevelCourses() override { engine::AssetDatabaseTesting::ClearCache(); }

    std::vector<Course> ReadAll() {
        std::vector<Course> courses;
        const auto masters = LevelMastersAsset::Load()->masters();
        for (std::int32_t i = 0; i < masters->Count(); ++i) {
            engine::SceneObject* root = engine::SceneTemplate::Load((*masters)[i]->template_())->Instantiate();
            courses.push_back(Read(*root));
            engine::Object::Destroy(root);
            // A frame runs after Destroy so that the engine can finish the removal before the next
            // level is built.
            Frame();
        }
        return courses;
    }
};

} // namespace

// Every level is a runner course: walking and standing enemies, a group revealed on approach and
// every enemy a target of the automatic slash; from level 2 on a course of its own with turns,
// sliceable props of one generation and of more.
TEST_F(LevelCourses, EveryLevelHasACourseOfItsOwnWithTheGamesIngredients) {
    const std::vector<Course> courses = ReadAll();
    // The number of levels is fixed here and has to change with the catalogue. The fatal check
    // also keeps the last-level check below from reading an empty list.
    ASSERT_EQ(courses.size(), 10u);
    for (std::size_t i = 0; i < courses.size(); ++i) {
        const Course& c = courses[i];
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_EQ(c.unmarked, 0) << "every enemy is slashed automatically when in reach";
        EXPECT_GT(c.walking, 0);
        EXPECT_GT(c.standing, 0);
        if (i == 0) continue; // the tutorial level keeps its straight course
        EXPECT_GE(c.groups, 1);
        EXPECT_GE(c.grouped, 2) << "a group reveals more than one enemy";
        EXPECT_GE(c.columns.size(), 2u) << "the course turns";
        EXPECT_GT(c.oneGeneration, 0);
        EXPECT_GT(c.moreGenerations, 0);
        // Level 1 is left out of the comparison, so level 3 is compared with level 2 alone. Whole
        // sets are compared, so a single piece moved by a centimetre already makes another course.
        for (std::size_t j = 1; j < i; ++j) EXPECT_NE(c.stage, courses[j].stage) << "the same course as level " << j + 1;
    }
    EXPECT_GE(courses.back().groups, 2) << "the last level hides two groups";
}
