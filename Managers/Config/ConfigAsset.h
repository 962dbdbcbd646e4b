#pragma once
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Torvask {

/// The parsed JSON object of configuration resource `resource`, or nullopt with a log line naming
/// it when it is missing, malformed or no object (the code defaults then apply). Game thread.
std::optional<nlohmann::json> LoadConfigObject(const std::string& resource);

/// The load-and-cache behind a configuration record's Instance(): the record `T` (AppConfig,
/// AudioConfig) is read once from its resource with `T::FromJson(json, resource)` and then shared.
/// Game thread.
template <class T>
class ConfigAsset {
public:
    /// The record of `resource`, loaded on first use and then shared. Null when the resource is
    /// missing or is no JSON object (nothing is cached, so the next call tries again).
    static std::shared_ptr<const T> Instance(const std::string& resource) {
        auto& cached = Cached();
        if (cached) return cached;
        auto json = LoadConfigObject(resource);
        if (!json) return nullptr;
        cached = std::make_shared<const T>(T::FromJson(*json, resource));
        return cached;
    }

private:
    // Test hooks: ConfigAssetTesting.h.
    friend struct ConfigAssetTesting;
    static std::shared_ptr<const T>& Cached() {
        static std::shared_ptr<const T> cached;
        return cached;
    }
};

} // namespace Torvask
