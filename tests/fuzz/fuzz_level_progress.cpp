// The player's saved progress (SaveData/LevelProgress.json in the data folder) through the save
// store and the record's reader, as the game reads it on start-up. A record that loads must save
// and load back the same; one that does not is set aside unchanged, never lost.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/Core/AtomicFile.h"
#include "Engine/Core/SaveStore.h"
#include "Game/LevelProgressSaveData.h"
#include "tests/fuzz/FuzzSupport.h"

using engine::LogLevel;
using Vortane::LevelProgressSaveData;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::World::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& world = fuzzing::World::Get();
    world.ResetLog();
    const auto store = engine::SaveStore::Current();
    fuzzing::EmptyFolder(store.folder());
    const auto file = store.FileOf(LevelProgressSaveData::Key);
    fuzzing::WriteInput(file, data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);

    LevelProgressSaveData::ForgetInstance();
    const auto loaded = LevelProgressSaveData::Instance();
    FUZZ_CHECK(loaded && loaded->index() >= 0, "the progress is a level index");
    world.ExpectSecretKept(input);

    if (store.HasKey(LevelProgressSaveData::Key)) {
        // Read as a record: it saves and reads back the same.
        FUZZ_CHECK(world.Count(LogLevel::Warning) + world.Count(LogLevel::Error) == 0, "a readable record loads quietly");
        FUZZ_CHECK(loaded->Save(), "the record saves");
        LevelProgressSaveData::ForgetInstance();
        FUZZ_CHECK(LevelProgressSaveData::Instance()->index() == loaded->index(), "the saved record reads back");
    } else {
        // Refused: the progress starts at 0, with a warning, and the file is kept aside as it was.
        FUZZ_CHECK(loaded->index() == 0, "a refused record starts at 0");
        FUZZ_CHECK(world.Count(LogLevel::Warning) + world.Count(LogLevel::Error) > 0, "a refused record is reported");
        auto aside = file;
        aside += ".bad-1";
        const auto kept = engine::AtomicFile::Read(aside);
        FUZZ_CHECK(kept.has_value(), "the refused record is kept aside (folder holds: " + fuzzing::ListFolder(store.folder()) + ")");
        FUZZ_CHECK(*kept == input, "the refused record is kept unchanged");
    }
    LevelProgressSaveData::ForgetInstance();
    return 0;
}
