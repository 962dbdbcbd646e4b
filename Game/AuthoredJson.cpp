/*
 * Puts the game's rules on top of the engine's field reader: asset paths become files, key names
 * become key codes and list elements become readers of this type. A load goes through FileOf and
 * Parse, then a reader over the parsed JSON.
 */
#include "Game/AuthoredJson.h"

#include "Engine/Core/Resources.h"
#include "Engine/Errors/Exceptions.h"

namespace Vortane {

std::filesystem::path AuthoredJson::FileOf(const std::string& assetPath) {
    // Checked before joining, because an absolute right-hand path would replace the assets root in
    // operator/.
    if (!engine::Resources::IsInsideAssets(assetPath))
        throw engine::DataFileException(assetPath, "", "asset paths are relative and stay inside the assets folder");
    return engine::Resources::AssetsRoot() / (assetPath + ".json");
}

nlohmann::json AuthoredJson::Parse(const std::filesystem::path& file) { return engine::JsonFieldReader::ParseFile(file); }

AuthoredJson::AuthoredJson(const nlohmann::json& object, std::string file, std::string path)
    : _reader(object, std::move(file), std::move(path)) {}

void AuthoredJson::Fail(const char* field, const std::string& message) const {
    throw engine::DataFileException(file(), PathOf(field), message);
}

void AuthoredJson::Read(const char* field, engine::KeyCode& value) const {
    const nlohmann::json* node = _reader.Raw(field);
    if (!node) return;
    // None marks both a non-string and an unknown name, so a file cannot choose None itself.
    const engine::KeyCode key = node->is_string() ? engine::KeyCodeFromName(node->get<std::string>()) : engine::KeyCode::None;
    if (key == engine::KeyCode::None) Fail(field, "expected a key name such as \"R\" or \"Space\"");
    // Assigned last, so a refused key leaves the caller's value as it was.
    value = key;
}

std::vector<AuthoredJson> AuthoredJson::List(const char* field) const {
    std::vector<AuthoredJson> elements;
    for (auto& element : _reader.List(field)) elements.push_back(AuthoredJson(std::move(element)));
    return elements;
}

} // namespace Vortane
