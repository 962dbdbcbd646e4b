#include "Game/AuthoredJson.h"

#include <cmath>

#include "Engine/Core/AtomicFile.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Resources.h"

namespace Vortane {
namespace {
const nlohmann::json& EmptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}
} // namespace

std::filesystem::path AuthoredJson::FileOf(const std::string& assetPath) {
    if (!engine::Resources::IsInsideAssets(assetPath))
        throw engine::DataFileException(assetPath, "", "asset paths are relative and stay inside the assets folder");
    return engine::Resources::AssetsRoot() / (assetPath + ".json");
}

nlohmann::json AuthoredJson::Parse(const std::filesystem::path& file) {
    auto text = engine::AtomicFile::Read(file);
    if (!text) throw engine::DataFileException(file.string(), "", "the file is missing or cannot be read");
    try {
        auto json = nlohmann::json::parse(*text);
        if (!json.is_object()) throw engine::DataFileException(file.string(), "", "expected a JSON object");
        return json;
    } catch (const nlohmann::json::exception& e) {
        throw engine::DataFileException(file.string(), "", std::string("malformed JSON: ") + e.what());
    }
}

AuthoredJson::AuthoredJson(const nlohmann::json& object, std::string file, std::string path)
    : _object(&object), _file(std::move(file)), _path(std::move(path)) {}

const nlohmann::json* AuthoredJson::Find(const char* field) const {
    auto it = _object->find(field);
    return it == _object->end() ? nullptr : &*it;
}

std::string AuthoredJson::PathOf(const char* field) const { return _path.empty() ? field : _path + "." + field; }

void AuthoredJson::Fail(const char* field, const std::string& message) const {
    throw engine::DataFileException(_file, PathOf(field), message);
}

void AuthoredJson::Read(const char* field, float& value, float minimum) const {
    const nlohmann::json* node = Find(field);
    if (!node) return;
    if (!node->is_number() || !std::isfinite(node->get<double>()) ||
        std::abs(node->get<double>()) > std::numeric_limits<float>::max())
        Fail(field, "expected a number within the range of a 32-bit float");
    const double read = node->get<double>();
    if (read < minimum) Fail(field, "must be at least " + nlohmann::json(minimum).dump());
    value = static_cast<float>(read);
}

void AuthoredJson::Read(const char* field, std::int32_t& value, std::int32_t minimum) const {
    const nlohmann::json* node = Find(field);
    if (!node) return;
    const bool fits = node->is_number_integer() &&
                      (node->is_number_unsigned() ? node->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                                                  : node->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                                        node->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
    if (!fits) Fail(field, "expected a 32-bit integer");
    const auto read = static_cast<std::int32_t>(node->get<std::int64_t>());
    if (read < minimum) Fail(field, "must be at least " + std::to_string(minimum));
    value = read;
}

void AuthoredJson::Read(const char* field, bool& value) const {
    const nlohmann::json* node = Find(field);
    if (!node) return;
    if (!node->is_boolean()) Fail(field, "expected true or false");
    value = node->get<bool>();
}

void AuthoredJson::Read(const char* field, std::string& value) const {
    const nlohmann::json* node = Find(field);
    if (!node) return;
    if (!node->is_string()) Fail(field, "expected a string");
    value = node->get<std::string>();
}

void AuthoredJson::Read(const char* field, engine::KeyCode& value) const {
    const nlohmann::json* node = Find(field);
    if (!node) return;
    const engine::KeyCode key = node->is_string() ? engine::KeyCodeFromName(node->get<std::string>()) : engine::KeyCode::None;
    if (key == engine::KeyCode::None) Fail(field, "expected a key name such as \"R\" or \"Space\"");
    value = key;
}

AuthoredJson AuthoredJson::Record(const char* field) const {
    const nlohmann::json* node = Find(field);
    if (!node) return AuthoredJson(EmptyObject(), _file, PathOf(field));
    if (!node->is_object()) Fail(field, "expected an object");
    return AuthoredJson(*node, _file, PathOf(field));
}

std::vector<AuthoredJson> AuthoredJson::List(const char* field) const {
    std::vector<AuthoredJson> elements;
    const nlohmann::json* node = Find(field);
    if (!node) return elements;
    if (!node->is_array()) Fail(field, "expected a list");
    for (std::size_t i = 0; i < node->size(); ++i) {
        const std::string element = PathOf(field) + "[" + std::to_string(i) + "]";
        if (!(*node)[i].is_object()) throw engine::DataFileException(_file, element, "expected an object");
        elements.emplace_back((*node)[i], _file, element);
    }
    return elements;
}

} // namespace Vortane
