#include "Engine/Core/Resources.h"

#include "Engine/Core/AtomicFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

namespace engine {
std::filesystem::path Resources::AssetsRoot() {
    if (auto* runtime = Runtime::TryCurrent()) return runtime->options().assetsPath;
    if (const char* env = std::getenv("VORTANE_ASSETS")) return env;
    return std::filesystem::current_path() / "assets";
}

bool Resources::IsInsideAssets(const std::string& relativePath) {
    std::filesystem::path relative(relativePath);
    if (relativePath.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    for (auto& part : relative)
        if (part == "..") return false;
    return true;
}

std::optional<std::filesystem::path> Resources::PathOf(const std::string& name, const std::string& extension) {
    if (!IsInsideAssets(name)) {
        Debug::LogError("Resource name '" + name + "' is refused: names are relative paths inside the assets folder.");
        return std::nullopt;
    }
    return AssetsRoot() / "Resources" / (name + extension);
}

std::optional<std::string> Resources::LoadText(const std::string& name, const std::string& extension) {
    auto path = PathOf(name, extension);
    if (!path) return std::nullopt;
    auto text = AtomicFile::Read(*path);
    if (!text) Debug::LogError("Resource '" + name + "' not found: '" + path->string() + "' does not exist or cannot be read.");
    return text;
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& name) {
    auto text = LoadText(name, ".json");
    if (!text) return std::nullopt;
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        Debug::LogError("Resource '" + name + "' (" + PathOf(name)->string() + ") is malformed JSON: " + e.what());
        return std::nullopt;
    }
}

bool Resources::Exists(const std::string& name, const std::string& extension) {
    auto path = PathOf(name, extension);
    std::error_code ec;
    return path && std::filesystem::exists(*path, ec);
}

} // namespace engine
