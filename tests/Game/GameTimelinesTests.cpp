#include <filesystem>

#include <gtest/gtest.h>

#include "Engine/Content/ContentAssets.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Foundation/FoundationTypes.h"
#include "Support/RuntimeFixture.h"

namespace fs = std::filesystem;

namespace {

class GameTimelines : public testing_support::RuntimeTest {};

// Every timeline under assets/Timelines loads with the track kinds the game registers at start-up
// (the engine's own walk leaves out those it does not know).
TEST_F(GameTimelines, EveryTimelineLoadsWithTheGamesTrackKinds) {
    engine::ContentAssets::Register();
    Vortane::FoundationTypes::Register();
    const fs::path root = testing_support::AssetsPath() / "Timelines";
    int loaded = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        try {
            EXPECT_FALSE(engine::TimelineAsset::LoadFromFile(entry.path())->tracks.empty());
            ++loaded;
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_GE(loaded, 11) << "the player's timelines, the hit-stop and the combo pop";
}

} // namespace
