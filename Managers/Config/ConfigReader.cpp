/*
 * Copies single fields of a JSON object into variables that already hold their defaults: each Read
 * looks the field up, checks its JSON type and leaves the variable alone when the check fails.
 * Nested readers carry the path so far, so an error deep in the resource names its full place.
 */
#include "Managers/Config/ConfigReader.h"

#include <limits>

#include "Engine/Core/Log.h"

namespace Torvask {

// The node is kept by reference, so the JSON must outlive this reader and those that ReadRecord
// and ReadList make from it.
ConfigReader::ConfigReader(std::string resource, const nlohmann::json& node, std::string path)
    : _resource(std::move(resource)), _node(node), _path(std::move(path)) {}

const nlohmann::json* ConfigReader::Find(const char* field) const {
    auto it = _node.find(field);
    return it == _node.end() ? nullptr : &*it;
}

// With path "MAXAds" and field "Android" this gives "MAXAds.Android".
std::string ConfigReader::Join(const std::string& field) const { return _path.empty() ? field : _path + "." + field; }

void ConfigReader::Fail(const char* field, const std::string& message) const {
    engine::Debug::LogError("Configuration '" + _resource + "', field '" + Join(field) + "': " + message +
                            "; the code default applies.");
}

void ConfigReader::Read(const char* field, bool& value) const {
    const nlohmann::json* node = Find(field);
    if (!node) return;
    if (!node->is_boolean()) return Fail(field, "expected true or false");
    value = node->get<bool>();
}

void ConfigReader::Read(const char* field, std::int32_t& value) const {
    const nlohmann::json* node = Find(field);
    if (!node) return;
    if (!node->is_number_integer()) return Fail(field, "expected a whole number");
    const auto wide = node->get<std::int64_t>();
    // Tested as unsigned first because a value above the 64-bit signed range wraps in the
    // conversion: 18446744073709551615 becomes -1 in wide and would pass the range check below.
    if (node->is_number_unsigned() && node->get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max())
        return Fail(field, "expected a 32-bit whole number");
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
        return Fail(field, "expected a 32-bit whole number");
    value = static_cast<std::int32_t>(wide);
}

void ConfigReader::Read(const char* field, std::string& value) const {
    const nlohmann::json* node = Find(field);
    if (!node) return;
    if (!node->is_string()) return Fail(field, "expected a text");
    value = node->get<std::string>();
}

void ConfigReader::Read(const char* field, std::vector<std::string>& value) const {
    const nlohmann::json* node = Find(field);
    if (!node) return;
    if (!node->is_array()) return Fail(field, "expected a list of texts");
    // Drops the default list even when elements are bad: ["a", 5, "b"] ends as "a", "", "b".
    value.assign(node->size(), std::string());
    for (std::size_t i = 0; i < node->size(); ++i) {
        if ((*node)[i].is_string()) value[i] = (*node)[i].get<std::string>();
        else Fail((std::string(field) + "[" + std::to_string(i) + "]").c_str(), "expected a text");
    }
}

void ConfigReader::ReadRecord(const char* field, const std::function<void(const ConfigReader&)>& read) const {
    const nlohmann::json* node = Find(field);
    if (!node) return;
    if (!node->is_object()) return Fail(field, "expected an object");
    read(ConfigReader(_resource, *node, Join(field)));
}

} // namespace Torvask
