#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Core/Asset.h"
#include "Game/LevelMasterAsset.h"
#include "Game/LevelMastersVO.h"

namespace Vortane {

/// The authored level catalogue: a JSON file under assets/ holding {"shuffleSeed": n (at least 1,
/// default 1), "levels": [{"master": {...}}, ...]} with at least one level. Also loadable through
/// engine::AssetDatabase. Game thread.
class LevelMastersAsset final : public engine::Asset {
public:
    /// Where the game's catalogue lives (an asset path).
    static constexpr const char* kDefaultPath = "Levels/LevelMasters";

    /// The catalogue, built from the authored entries on first use and kept.
    std::shared_ptr<const LevelMastersVO> masters() const;

    /// Writes one log message with a line "Level{n} -> {position}" for every level number
    /// n = 1 .. `upto`, after dropping the kept catalogue so that it is rebuilt.
    void OutputIndexes(std::int32_t upto);

    /// Loads the asset at `assetPath`; throws engine::DataFileException naming the file and the
    /// field when the file is missing, malformed, holds a bad value or no level.
    static std::shared_ptr<LevelMastersAsset> Load(const std::string& assetPath = kDefaultPath);
    /// The asset authored in `json`, read from `file` (named in errors).
    static std::shared_ptr<LevelMastersAsset> FromJson(const nlohmann::json& json, const std::string& file);

private:
    std::vector<LevelMasterAsset> _levels;
    std::int32_t _shuffleSeed = 1;
    mutable std::shared_ptr<const LevelMastersVO> _masters;
};

} // namespace Vortane
