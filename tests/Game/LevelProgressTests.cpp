/*
 * Tests how the level progress is held in memory and stored on disk. One shared instance is read
 * from the store when it is first asked for and kept until ForgetInstance. Update and Reset change
 * it in memory, and Save writes it. The tests plant files, restart the runtime over the same data
 * folder and compare the instance with the file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/SaveStore.h"
#include "Game/LevelProgressSaveData.h"
#include "Support/RuntimeFixture.h"

using namespace Vortane;

namespace {

class LevelProgressTest : public testing_support::RuntimeTest {
protected:
    // The shared instance outlives a fixture, so it is dropped at both ends. Otherwise a test
    // would start with the index left by the one before.
    LevelProgressTest() { LevelProgressSaveData::ForgetInstance(); }
    ~LevelProgressTest() override { LevelProgressSaveData::ForgetInstance(); }

    std::filesystem::path File() const { return engine::SaveStore::Current().FileOf(LevelProgressSaveData::Key); }
    // A file that is not there reads as an empty string.
    std::string Stored() const {
        std::ifstream in(File());
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // The folder may not exist before a first save, so it is made here. The temporary stream
    // closes at the end of the statement, so the text is complete when the next load reads it.
    void Store(const std::string& text) {
        std::filesystem::create_directories(File().parent_path());
        std::ofstream(File()) << text;
    }
    // A new run of the program over the same data folder.
    void Restart() {
        LevelProgressSaveData::ForgetInstance();
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>(testing_support::OptionsFor(data.path()));
    }
};

} // namespace

TEST_F(LevelProgressTest, ASavedIndexSurvivesARestart) {
    auto progress = LevelProgressSaveData::Instance();
    EXPECT_EQ(progress->index(), 0);
    EXPECT_FALSE(std::filesystem::exists(File())) << "nothing is stored until a level is cleared";

    progress->Update(5);
    EXPECT_FALSE(std::filesystem::exists(File())) << "Update alone writes nothing";
    EXPECT_TRUE(progress->Save());

    Restart();
    EXPECT_EQ(LevelProgressSaveData::Instance()->index(), 5);
    // The test still holds the old instance, so its address cannot be reused and the pointers
    // differ only if a new one was loaded.
    EXPECT_NE(LevelProgressSaveData::Instance(), progress);
}

TEST_F(LevelProgressTest, TheInstanceIsLoadedOnceAndKept) {
    Store(R"({"_index": 7})");
    auto first = LevelProgressSaveData::Instance();
    EXPECT_EQ(first->index(), 7);
    Store(R"({"_index": 9})");
    EXPECT_EQ(LevelProgressSaveData::Instance(), first);
    EXPECT_EQ(LevelProgressSaveData::Instance()->index(), 7) << "the store is not read again";
}

TEST_F(LevelProgressTest, ANegativeIndexIsRefusedAndNothingChanges) {
    auto progress = LevelProgressSaveData::Instance();
    progress->Update(4);
    ASSERT_TRUE(progress->Save());
    const std::string before = Stored();
    for (std::int32_t index : {-1, std::numeric_limits<std::int32_t>::min()}) {
        try {
            progress->Update(index);
            ADD_FAILURE() << "accepted " << index;
        } catch (const engine::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "index");
        }
        EXPECT_EQ(progress->index(), 4);
        EXPECT_EQ(Stored(), before);
    }
    // Zero is the lowest index accepted, so progress may also go back to the start.
    progress->Update(0);
    EXPECT_EQ(progress->index(), 0);
    progress->Update(6);
    progress->Reset();
    EXPECT_EQ(progress->index(), 0);
    EXPECT_EQ(Stored(), before) << "neither Update nor Reset writes";
}

TEST_F(LevelProgressTest, AnUnreadableSaveStartsAtZeroWithAWarningAndIsKeptAside) {
    // The rows cover text cut short, a number given as text, a fraction, a negative index, one
    // beyond 32 bits, a missing field and a list in place of an object.
    const char* bad[] = {"", R"({"_ind)", R"({"_index": 12)", R"({"_index": "12"})", R"({"_index": 1.5})",
                         R"({"_index": -3})", R"({"_index": 99999999999})", R"({"level": 3})", "[3]"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        Restart();
        // The folder is emptied for each row before anything is loaded. A file set aside by the
        // row before would otherwise still hold the name checked below.
        std::filesystem::remove_all(File().parent_path());
        Store(text);
        log.Clear();
        EXPECT_EQ(LevelProgressSaveData::Instance()->index(), 0);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, File().string()));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "LevelProgress"));
        EXPECT_FALSE(std::filesystem::exists(File())) << "nothing is written over it";
        auto aside = File();
        // Appending with += extends the file name itself, where / would add a folder level.
        aside += ".bad-1";
        std::ifstream in(aside);
        std::ostringstream kept;
        kept << in.rdbuf();
        EXPECT_EQ(kept.str(), text) << "the bad file is kept for inspection";
    }
}
