// The preferences file through PlayerPrefs' loader. A file that loads keeps every entry as written and saves
// to a file that loads to the same store; one that does not is set aside unchanged and the store
// starts empty.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Core/AtomicFile.h"
#include "Engine/Core/PlayerPrefs.h"
#include "tests/fuzz/FuzzSupport.h"

using engine::LogLevel;

namespace {
// The file's own reading of each entry: its key and, for a well-formed entry, the value.
struct Entry {
    std::string key;
    nlohmann::json value; // {"int": n}, {"float": x} or {"string": s}; anything else stays as written
};

std::vector<Entry> EntriesOf(const std::string& text) {
    std::vector<Entry> entries;
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_object())
        for (auto it = json.begin(); it != json.end(); ++it) entries.push_back({it.key(), it.value()});
    return entries;
}

// Whether the store holds exactly what `entry` wrote under its key.
bool Holds(const engine::PlayerPrefs& prefs, const Entry& entry) {
    if (!prefs.HasKeyValue(entry.key)) return false;
    const auto& value = entry.value;
    if (!value.is_object() || value.size() != 1) return true;
    if (value.contains("int") && value["int"].is_number_integer()) {
        const int stored = prefs.GetIntValue(entry.key, 0);
        return value["int"].is_number_unsigned() ? stored >= 0 && static_cast<std::uint64_t>(stored) == value["int"].get<std::uint64_t>()
                                                 : stored == value["int"].get<std::int64_t>();
    }
    if (value.contains("float") && value["float"].is_number())
        return prefs.GetFloatValue(entry.key, 0.0f) == static_cast<float>(value["float"].get<double>());
    if (value.contains("string") && value["string"].is_string())
        return prefs.GetStringValue(entry.key, "") == value["string"].get<std::string>();
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::World::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& world = fuzzing::World::Get();
    world.ResetLog();
    const auto folder = world.data() / "prefs";
    fuzzing::EmptyFolder(folder);
    const auto file = folder / "prefs.json";
    fuzzing::WriteInput(file, data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);

    engine::PlayerPrefs prefs(file);
    const auto entries = EntriesOf(input);
    // A bad entry is named by its key, so only a secret outside the keys must stay unshown.
    bool secretInKey = false;
    for (const auto& entry : entries) secretInKey = secretInKey || entry.key.find(fuzzing::kSecret) != std::string::npos;
    if (!secretInKey) world.ExpectSecretKept(input);
    if (engine::AtomicFile::Read(file)) {
        FUZZ_CHECK(world.Count(LogLevel::Error) == 0, "a file that loads is not reported");
        for (const auto& entry : entries) FUZZ_CHECK(Holds(prefs, entry), "entry '" + entry.key + "' is kept as written");
        // What it saves loads back to the same store, which saves the same file again.
        FUZZ_CHECK(prefs.SaveValues(), "the preferences save");
        const auto saved = engine::AtomicFile::Read(file);
        FUZZ_CHECK(saved.has_value(), "the saved file is there");
        engine::PlayerPrefs reloaded(file);
        FUZZ_CHECK(reloaded.SaveValues(), "the reloaded preferences save");
        FUZZ_CHECK(engine::AtomicFile::Read(file) == saved, "saving is stable across a reload");
    } else {
        FUZZ_CHECK(world.Count(LogLevel::Error) > 0, "a refused file is reported");
        for (const auto& entry : entries)
            FUZZ_CHECK(!prefs.HasKeyValue(entry.key), "a refused file leaves the store empty");
        auto aside = file;
        aside += ".bad-1";
        const auto kept = engine::AtomicFile::Read(aside);
        FUZZ_CHECK(kept.has_value(), "the refused file is kept aside (folder holds: " + fuzzing::ListFolder(folder) + ")");
        FUZZ_CHECK(*kept == input, "the refused file is kept unchanged");
    }
    return 0;
}
