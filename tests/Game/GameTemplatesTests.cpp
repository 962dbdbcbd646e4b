// Every scene and template file of the game (the levels, the game's player, enemies and props,
// which carry the game's components) loads with all its fields and references once the boot has
// registered every component type. The trees are built below an inactive holder, so no behaviour
// runs without the injection a level would give it; the engine's own asset walk covers the rest.
#include <filesystem>

#include <gtest/gtest.h>

#include "Engine/Core/AssetDatabaseTesting.h"
#include "Engine/Core/JsonFieldReader.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/SceneTemplate.h"
#include "Game/Bootstrap.h"
#include "Support/RuntimeFixture.h"

namespace fs = std::filesystem;

namespace {
class GameTemplates : public testing_support::RuntimeTest {
protected:
    GameTemplates() {
        engine::AssetDatabaseTesting::ClearCache();
        Vortane::RegisterComponents();
    }
    ~GameTemplates() override { engine::AssetDatabaseTesting::ClearCache(); }
};
} // namespace

TEST_F(GameTemplates, EveryTemplateAndLevelLoadsWithItsFieldsAndReferences) {
    const fs::path root = testing_support::AssetsPath();
    int built = 0;
    for (const auto& folder : {"Templates", "Levels", "Scenes"}) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            const std::string asset = fs::relative(entry.path(), root).replace_extension().generic_string();
            SCOPED_TRACE(asset);
            if (!engine::JsonFieldReader::ParseFile(entry.path()).contains("objects")) continue;
            auto* holder = engine::SceneObject::Create("Holder");
            holder->SetActive(false);
            try {
                engine::SceneTemplate::Load(asset)->InstantiateAll(&holder->transform());
                ++built;
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            engine::Object::Destroy(holder);
            Frame();
        }
    }
    EXPECT_GE(built, 20);
}
