#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// Resources loaded by name from the assets folder: "AppConfig" is assets/Resources/AppConfig.json.
/// Names are relative paths without "..": anything else is refused with an error.
struct Resources {
    /// The assets folder of the current runtime (else $VORTANE_ASSETS, else ./assets).
    static std::filesystem::path AssetsRoot();
    /// Whether `relativePath` names something inside the assets folder: not empty, not absolute
    /// and without "..".
    static bool IsInsideAssets(const std::string& relativePath);
    /// The file a resource name maps to, or nullopt for a refused name.
    static std::optional<std::filesystem::path> PathOf(const std::string& name, const std::string& extension = ".json");
    /// The text of the resource, or nullopt with an error naming the file when it is missing.
    static std::optional<std::string> LoadText(const std::string& name, const std::string& extension = ".json");
    /// The parsed JSON of the resource, or nullopt with an error naming the file (missing or
    /// malformed; a malformed file is reported by the position of its first fault, never by its text).
    static std::optional<nlohmann::json> LoadJson(const std::string& name);
    /// Where malformed JSON `text` first goes wrong, as "line L, column C" (1-based), without
    /// quoting any of it: file content may hold secrets. Any thread.
    static std::string JsonErrorPosition(std::string_view text);
    /// Whether the resource file exists.
    static bool Exists(const std::string& name, const std::string& extension = ".json");
};

} // namespace engine
