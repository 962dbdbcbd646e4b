/*
 * Checks the level catalogue against the templates it names. One test walks the real catalogue in
 * order, building its levels in a running scene and counting goals and enemies; the other hands
 * ProjectInstaller::ValidateTemplates small catalogues made by hand and looks at which it refuses.
 * Both rely on the fixture, which empties the asset cache and registers the components before a
 * test body runs.
 */
#include <string>

#include <gtest/gtest.h>

#include "Engine/Core/AssetDatabaseTesting.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/SceneTemplate.h"
#include "Game/Bootstrap.h"
#include "Game/LevelMastersAsset.h"
#include "Game/ProjectInstaller.h"
#include "Game/Scenes/Game/Enemy/Enemy.h"
#include "Game/Scenes/Game/Enemy/StandingEnemy.h"
#include "Game/Scenes/Game/GoalTrigger.h"
#include "Game/Scenes/Game/Level.h"
#include "Support/RuntimeFixture.h"

using namespace Vortane;
using Vortane::Scenes::Game::GoalTrigger;
using Vortane::Scenes::Game::Level;

namespace {
class LevelTemplates : public testing_support::RuntimeTest {
protected:
    LevelTemplates() {
        engine::AssetDatabaseTesting::ClearCache();
        RegisterComponents();
    }
    ~LevelTemplates() override { engine::AssetDatabaseTesting::ClearCache(); }
};
} // namespace

TEST_F(LevelTemplates, EveryCatalogueEntryBuildsALevelWithOneGoalAndMoreEnemiesLaterOn) {
    const auto masters = LevelMastersAsset::Load()->masters();
    ASSERT_EQ(masters->Count(), 10);
    EXPECT_NO_THROW(ProjectInstaller::ValidateTemplates(*masters));
    // Starts at zero and is compared strictly, so the first level needs at least one enemy and two
    // neighbouring levels with equal counts fail.
    std::size_t previousEnemies = 0;
    for (std::int32_t i = 0; i < masters->Count(); ++i) {
        const std::string path = (*masters)[i]->template_();
        SCOPED_TRACE(path);
        engine::SceneObject* root = engine::SceneTemplate::Load(path)->Instantiate();
        ASSERT_NE(root, nullptr);
        EXPECT_NE(root->GetComponent<Level>(), nullptr);
        EXPECT_EQ(root->GetComponentsInChildren<GoalTrigger>(true).size(), 1u);
        const std::size_t enemies = root->GetComponentsInChildren<Scenes::Game::Enemy>(true).size() +
                                    root->GetComponentsInChildren<Scenes::Game::StandingEnemy>(true).size();
        EXPECT_GT(enemies, previousEnemies) << "each level has more enemies than the one before";
        previousEnemies = enemies;
        // The frame after the destroy lets the old level go before the next is built, so levels do
        // not pile up in the scene.
        engine::Object::Destroy(root);
        Frame();
    }
    EXPECT_TRUE((*masters)[0]->showHowToControl()) << "the tutorial comes with the first level";
}

TEST_F(LevelTemplates, ACatalogueEntryWithoutItsTemplateIsRefusedNamingTheEntry) {
    std::vector<std::shared_ptr<const LevelMasterVO>> entries{
        std::make_shared<const LevelMasterVO>("Levels/Level01"), std::make_shared<const LevelMasterVO>("Levels/Level99"),
        std::make_shared<const LevelMasterVO>("../outside")};
    try {
        ProjectInstaller::ValidateTemplates(LevelMastersVO(entries, 1));
        FAIL() << "a missing template was accepted";
    } catch (const engine::DataFileException& e) {
        // Entries count from zero: Level99 sits at index 1, so the message has to say entry 1, not
        // entry 2.
        EXPECT_NE(std::string(e.what()).find("Levels/Level99"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("entry 1"), std::string::npos) << e.what();
    }
    // Level99 is left out here, so the outside path alone must cause the throw; the last check
    // shows that Level01 by itself passes.
    EXPECT_THROW(ProjectInstaller::ValidateTemplates(LevelMastersVO({entries[0], entries[2]}, 1)),
                 engine::DataFileException)
        << "a path out of the assets folder";
    EXPECT_NO_THROW(ProjectInstaller::ValidateTemplates(LevelMastersVO({entries[0]}, 1)));
}
