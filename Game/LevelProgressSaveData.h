#pragma once
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

namespace Vortane {

/// The player's saved progress: the progression index of the level to play when the game next
/// starts. One instance for the process, loaded from the save store (engine::SaveStore, key
/// "LevelProgress", file SaveData/LevelProgress.json in the data folder, stored as
/// {"_index": n}) on first use. A stored record that cannot be read is set aside with a warning
/// and the progress starts at 0. Game thread.
class LevelProgressSaveData {
public:
    /// The save-store key of the record.
    static constexpr const char* Key = "LevelProgress";

    /// The one instance: on the first call, the stored record when there is a readable one, else
    /// a new record at index 0 (nothing is written then). Later calls return the same object.
    static const std::shared_ptr<LevelProgressSaveData>& Instance();
    /// Drops the kept instance, so that the next Instance() loads afresh, as in a new run of the
    /// program (tests). Holders of the old instance keep it.
    static void ForgetInstance();

    LevelProgressSaveData() = default;

    /// The zero-based progression index of the level to play (the same counting as LevelVO::index).
    std::int32_t index() const noexcept { return _index; }
    /// Sets the index without writing it. Throws engine::ArgumentOutOfRangeException("index")
    /// for a negative index; the kept value stays as it was then.
    void Update(std::int32_t index);
    /// Writes the record to the save store under Key, replacing the stored one. False when the
    /// write failed (logged; the previous record stays).
    bool Save() const;
    /// Sets the index to 0 without writing.
    void Reset() noexcept { _index = 0; }

    friend void to_json(nlohmann::json& json, const LevelProgressSaveData& data);
    /// Throws a JSON error for a missing or mistyped field and an argument error for a negative one.
    friend void from_json(const nlohmann::json& json, LevelProgressSaveData& data);

private:
    std::int32_t _index = 0;
};

} // namespace Vortane
