/*
 * Tests that a JSON list of layer pairs decides which physics layers pass through each other. The
 * tests on authored files load a table directly, so parsing and refusals show without a start-up.
 * The start-up tests run Bootstrap, load the initialize scene and compare the answers of the
 * physics with the table, or check that a bad table keeps the game in that first scene. The
 * collision flags are reached through static Physics calls and not through the table, so the two
 * can disagree until the start-up has applied it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Game/Bootstrap.h"
#include "Game/LayerCollisionTable.h"
#include "StartupFixture.h"
#include "Support/RuntimeFixture.h"

using namespace Vortane;

namespace {

using LayerCollisionFileTest = testing_support::AuthoredAssetsTest;
using LayerCollisionStartup = game_testing::StartupTest;

// Without a Rigidbody the box stays where it is put, so the helper serves for the floors as it is
// and for the debris once the caller adds a body.
engine::SceneObject* Box(const char* name, engine::Vector3 position, engine::Vector3 size, int layer) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->SetLayer(layer);
    o->transform().SetPosition(position);
    o->AddComponent<engine::BoxCollider>()->SetSize(size);
    return o;
}

} // namespace

TEST_F(LayerCollisionFileTest, PairsAreReadByLayerNameInEitherOrder) {
    Author("Settings/Table", R"({"passThrough": [{"layer1": "Water", "layer2": "Ignore Raycast"},
                                                  {"layer1": "Victim", "layer2": "Victim"}]})");
    const auto table = LayerCollisionTable::Load("Settings/Table");
    ASSERT_EQ(table->passThrough().size(), 2u);
    EXPECT_EQ(table->passThrough()[0].first.index, 4);
    EXPECT_EQ(table->passThrough()[0].second.index, 2) << "names as the layer table spells them, blank included";
    // The file lists this pair as 4 then 2 and the question is put as 2 then 4, so the lookup must
    // not depend on the order.
    EXPECT_TRUE(table->PassesThrough(2, 4));
    EXPECT_TRUE(table->PassesThrough(26, 26));
    // Both layers occur in the file but never together. A table that remembered single layers
    // instead of pairs would fail here.
    EXPECT_FALSE(table->PassesThrough(4, 26));
    Author("Settings/Empty", "{}");
    EXPECT_TRUE(LayerCollisionTable::Load("Settings/Empty")->passThrough().empty()) << "every pair meets";
}

TEST_F(LayerCollisionFileTest, BadFilesAreRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* what;
        const char* json; // null: no file at all
        const char* field;
    };
    // The field is empty where the file as a whole is at fault. In the row with a layer given by
    // number the first pair is sound, so the expected path must carry index 1.
    const Case cases[] = {
        {"missing file", nullptr, ""},
        {"malformed", R"({"passThrough": [)", ""},
        {"not a list", R"({"passThrough": {"layer1": "Stage"}})", "passThrough"},
        {"unknown layer", R"({"passThrough": [{"layer1": "Stage", "layer2": "Lava"}]})", "passThrough[0].layer2"},
        {"layer by number", R"({"passThrough": [{"layer1": "Stage", "layer2": "Victim"}, {"layer1": 24, "layer2": "Victim"}]})",
         "passThrough[1].layer1"},
        {"layer left out", R"({"passThrough": [{"layer2": "Victim"}]})", "passThrough[0].layer1"},
        {"name in another case", R"({"passThrough": [{"layer1": "stage", "layer2": "Victim"}]})", "passThrough[0].layer1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The loop variable is a reference into the array, so the subtraction gives the row number
        // and each row gets its own path, such as Settings/Case2. With a copy the subtraction
        // would mean nothing.
        const std::string path = std::string("Settings/Case") + std::to_string(&c - cases);
        if (c.json) Author(path, c.json);
        ExpectRefused(path, [](const std::string& p) { LayerCollisionTable::Load(p); }, c.field);
    }
    EXPECT_THROW(LayerCollisionTable::Load("../Outside"), engine::DataFileException);
}

// The real start-up applies the game's own table before the first scene loads, and it holds in the
// game scene that follows: the physics answers for every pair as the file says, and bodies show it.
TEST_F(LayerCollisionStartup, TheGamesTableIsAppliedAtStartUp) {
    const auto table = LayerCollisionTable::Load();
    // These checks are fatal because the drops at the end rely on them: debris must meet the stage
    // and pass through water. A changed table then stops here with the reason.
    ASSERT_TRUE(table->PassesThrough(Layer::HitTrigger, Layer::Stage)) << "the blade has no business with the ground";
    ASSERT_TRUE(table->PassesThrough(Layer::Water, Layer::Victim)) << "debris sinks";
    ASSERT_TRUE(table->PassesThrough(Layer::Water, Layer::Default)) << "the player falls into water";
    ASSERT_FALSE(table->PassesThrough(Layer::Victim, Layer::Stage)) << "debris lands on the course";
    ASSERT_FALSE(table->PassesThrough(Layer::HitTrigger, Layer::LivingEnemy)) << "the blade hits enemies";
    ASSERT_FALSE(table->PassesThrough(Layer::HitTrigger, Layer::Default)) << "and props";
    ASSERT_FALSE(table->PassesThrough(Layer::LivingEnemy, Layer::Default)) << "enemies bump into the player's sensor";

    // A stale separation of a pair the table joins is put right as well.
    engine::Physics::IgnoreLayerCollision(Layer::Victim, Layer::Stage);
    Bootstrap(*runtime);
    runtime->LoadSceneNow(InitializeSceneName);
    android->WaitForIdle();
    Frame();
    ASSERT_EQ(runtime->activeScene().name(), "Game");
    // All 1024 ordered pairs are compared, including a layer with itself and numbers that have no
    // named layer. An ignored pair in the physics is one that passes through, so the two answers
    // are equal and not opposite.
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            ASSERT_EQ(engine::Physics::GetIgnoreLayerCollision(a, b), table->PassesThrough(a, b)) << a << " with " << b;

    // Far from the course: a body of debris comes to rest on a stage floor, and one over water sinks.
    Box("Stage floor", {500, -0.5f, 0}, {4, 1, 4}, Layer::Stage);
    // Both slabs are 1 high and centred at -0.5, so their tops lie at y = 0. Debris 1 high starts
    // with its centre at 1 and comes to rest with it at 0.5. The slabs span x 498 to 502 and 508
    // to 512, so neither body can touch the other's slab.
    Box("Water surface", {510, -0.5f, 0}, {4, 1, 4}, Layer::Water);
    auto* onStage = Box("Debris over the stage", {500, 1, 0}, {1, 1, 1}, Layer::Victim)->AddComponent<engine::Rigidbody>();
    auto* onWater = Box("Debris over water", {510, 1, 0}, {1, 1, 1}, Layer::Victim)->AddComponent<engine::Rigidbody>();
    Frames(90);
    EXPECT_NEAR(onStage->transform().position().y, 0.5f, 0.05f) << "a pair the table joins meets";
    // The slab ends at y = -1. With its centre below -2 the body's upper face is below -1.5, so it
    // is right through and not merely sunk in.
    EXPECT_LT(onWater->transform().position().y, -2.0f) << "a pair the table separates passes through";
}

TEST_F(LayerCollisionStartup, ABadTableStopsTheStartNamingTheFileAndTheField) {
    // The whole assets folder is copied so that the table is the only file that differs from the
    // game's own.
    testing_support::TempFolder assets;
    std::filesystem::copy(testing_support::AssetsPath(), assets.path(), std::filesystem::copy_options::recursive);
    // Opening the stream empties the copied file, and the temporary closes at the end of the
    // statement, so the text is on disk before the new runtime starts.
    std::ofstream(assets.path() / "Settings/LayerCollisions.json")
        << R"({"passThrough": [{"layer1": "HitTrigger", "layer2": "Lava"}]})";
    auto options = testing_support::OptionsFor(data.path());
    options.assetsPath = assets.path();
    // The old runtime is destroyed first. Assigning directly would build the second one while the
    // first was still alive.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>(options);

    Bootstrap(*runtime);
    runtime->LoadSceneNow(InitializeSceneName);
    Frames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LayerCollisions.json: field 'passThrough[0].layer2'"));
    EXPECT_EQ(runtime->activeScene().name(), InitializeSceneName) << "no level is loaded";
    // The game's own table separates this pair, as the test above asserts, so a pair that still
    // meets shows that no table took effect.
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(Layer::HitTrigger, Layer::Stage)) << "nothing of it was applied";
}
