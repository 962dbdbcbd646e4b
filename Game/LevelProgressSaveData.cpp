/*
 * Keeps one progress record for the process and converts it to and from JSON. Instance() loads it
 * on first use, Update changes it in memory, and nothing reaches the store until Save is called.
 * Reading goes through Update too, so a stored index obeys the same rule as one set by the game.
 */
#include "Game/LevelProgressSaveData.h"

#include <limits>
#include <stdexcept>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/SaveStore.h"

namespace Vortane {
namespace {
// Returns a reference so that Instance() can fill the pointer and ForgetInstance() can empty it.
std::shared_ptr<LevelProgressSaveData>& Kept() {
    static std::shared_ptr<LevelProgressSaveData> instance;
    return instance;
}
} // namespace

const std::shared_ptr<LevelProgressSaveData>& LevelProgressSaveData::Instance() {
    auto& instance = Kept();
    if (!instance) {
        const auto store = engine::SaveStore::Current();
        std::optional<LevelProgressSaveData> stored;
        if (store.HasKey(Key)) stored = store.Load<LevelProgressSaveData>(Key);
        // With no stored record the optional stays empty and a default one, at index 0, takes its
        // place.
        instance = std::make_shared<LevelProgressSaveData>(stored.value_or(LevelProgressSaveData()));
    }
    return instance;
}

// Empties the very pointer Instance() returns by reference; only callers that copied it keep the
// old object.
void LevelProgressSaveData::ForgetInstance() { Kept().reset(); }

void LevelProgressSaveData::Update(std::int32_t index) {
    if (index < 0) throw engine::ArgumentOutOfRangeException("index", "A level index cannot be negative.");
    _index = index;
}

bool LevelProgressSaveData::Save() const { return engine::SaveStore::Current().Save(Key, *this); }

void to_json(nlohmann::json& json, const LevelProgressSaveData& data) { json = {{"_index", data._index}}; }

void from_json(const nlohmann::json& json, LevelProgressSaveData& data) {
    const auto& value = json.at("_index");
    if (!value.is_number_integer()) throw std::invalid_argument("\"_index\" is not an integer");
    using Limits = std::numeric_limits<std::int32_t>;
    // Unsigned values are compared as such, because a huge one would turn negative as int64. For
    // example, 3000000000 is above 2147483647 and is refused.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max())
                          : value.get<std::int64_t>() >= Limits::min() && value.get<std::int64_t>() <= Limits::max();
    if (!fits) throw std::invalid_argument("\"_index\" is out of range");
    // Filled apart from data: a negative index such as -5 passes the range test but makes Update
    // throw, and data is then left unchanged.
    LevelProgressSaveData read;
    read.Update(static_cast<std::int32_t>(value.get<std::int64_t>()));
    data = read;
}

} // namespace Vortane
