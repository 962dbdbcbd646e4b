#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Torvask {

/// Reads the fields of one JSON object of a configuration resource into a record. A field that is
/// absent keeps its code default; a field of the wrong type logs an error naming the resource and
/// the field (never its value) and keeps its code default too.
class ConfigReader {
public:
    /// A reader over `node` of `resource`; `path` is the node's place in the resource ("" at the top).
    ConfigReader(std::string resource, const nlohmann::json& node, std::string path = {});

    /// Reads a JSON boolean.
    void Read(const char* field, bool& value) const;
    /// Reads a JSON integer that fits 32 bits.
    void Read(const char* field, std::int32_t& value) const;
    /// Reads a JSON string.
    void Read(const char* field, std::string& value) const;
    /// Reads a list of JSON strings; a bad element becomes "" (positions are kept).
    void Read(const char* field, std::vector<std::string>& value) const;
    /// Reads an enumeration stored by member name (exact case); `members` lists every member.
    template <class E>
    void ReadEnum(const char* field, E& value, std::initializer_list<std::pair<std::string_view, E>> members) const {
        const nlohmann::json* node = Find(field);
        if (!node) return;
        if (node->is_string()) {
            const auto& name = node->get_ref<const std::string&>();
            for (const auto& [memberName, member] : members)
                if (memberName == name) {
                    value = member;
                    return;
                }
        }
        std::string expected;
        for (const auto& member : members) expected += (expected.empty() ? "" : ", ") + std::string(member.first);
        Fail(field, "expected one of " + expected);
    }
    /// Reads a nested record: `read` gets a reader over the field's object.
    void ReadRecord(const char* field, const std::function<void(const ConfigReader&)>& read) const;
    /// Reads a list of records: the list gets one default element per JSON element, each filled by
    /// `read` (an element that is no object keeps its defaults).
    template <class R>
    void ReadList(const char* field, std::vector<R>& list, const std::function<void(const ConfigReader&, R&)>& read) const {
        const nlohmann::json* node = Find(field);
        if (!node) return;
        if (!node->is_array()) return Fail(field, "expected a list");
        list.assign(node->size(), R{});
        for (std::size_t i = 0; i < node->size(); ++i) {
            const std::string element = std::string(field) + "[" + std::to_string(i) + "]";
            if (!(*node)[i].is_object()) {
                Fail(element.c_str(), "expected an object");
                continue;
            }
            read(ConfigReader(_resource, (*node)[i], Join(element)), list[i]);
        }
    }

    /// Logs an error about `field` of this node, naming the resource.
    void Fail(const char* field, const std::string& message) const;
    /// The resource being read.
    const std::string& resource() const noexcept { return _resource; }

private:
    const nlohmann::json* Find(const char* field) const;
    std::string Join(const std::string& field) const;

    std::string _resource;
    const nlohmann::json& _node;
    std::string _path;
};

} // namespace Torvask
