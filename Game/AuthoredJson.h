#pragma once
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Core/Input.h"
#include "Engine/Core/JsonFieldReader.h"

namespace Vortane {

/// Reads one JSON object of an authored asset file (settings, level catalogue) into a record,
/// through the engine's one authored-file reader with the refusing policy. An absent field keeps
/// the record's code default; a field of the wrong type, out of its authoring bounds or naming an
/// unknown member throws engine::DataFileException naming the file and the field's path
/// ("levels[2].master.template"). The JSON must outlive the reader.
class AuthoredJson {
public:
    /// The file of the asset at `assetPath` (relative to the assets folder, without ".json"); an
    /// absolute path or one with ".." throws DataFileException.
    static std::filesystem::path FileOf(const std::string& assetPath);
    /// The parsed contents of `file`; throws DataFileException when it is missing, malformed, too
    /// large or too deeply nested.
    static nlohmann::json Parse(const std::filesystem::path& file);

    /// A reader over `object` of `file`; `path` is the object's place in the file ("" at the top).
    AuthoredJson(const nlohmann::json& object, std::string file, std::string path = {});

    /// Reads a JSON number at least `minimum`.
    void Read(const char* field, float& value, float minimum = std::numeric_limits<float>::lowest()) const {
        _reader.Read(field, value, minimum);
    }
    /// Reads a JSON integer that fits 32 bits and is at least `minimum`.
    void Read(const char* field, std::int32_t& value,
              std::int32_t minimum = std::numeric_limits<std::int32_t>::min()) const {
        _reader.Read(field, value, minimum);
    }
    /// Reads a JSON boolean.
    void Read(const char* field, bool& value) const { _reader.Read(field, value); }
    /// Reads a JSON string.
    void Read(const char* field, std::string& value) const { _reader.Read(field, value); }
    /// Reads a key by its name ("R", "Space", "Alpha1").
    void Read(const char* field, engine::KeyCode& value) const;
    /// Reads an enumeration stored by member name (exact case); `members` lists every member.
    template <class E>
    void ReadEnum(const char* field, E& value, std::initializer_list<std::pair<std::string_view, E>> members) const {
        _reader.ReadEnum(field, value, members);
    }

    /// A reader over the nested object `field` (an empty object when absent).
    AuthoredJson Record(const char* field) const { return AuthoredJson(_reader.Record(field)); }
    /// Readers over the objects of the list `field` (none when absent).
    std::vector<AuthoredJson> List(const char* field) const;

    /// Throws DataFileException about `field` of this object.
    [[noreturn]] void Fail(const char* field, const std::string& message) const;
    /// The path of `field` of this object within the file.
    std::string PathOf(const char* field) const { return _reader.PathOf(field); }
    /// The file being read.
    const std::string& file() const noexcept { return _reader.file(); }
    /// The engine reader underneath, for fields read through the field visitor.
    const engine::JsonFieldReader& reader() const noexcept { return _reader; }

private:
    explicit AuthoredJson(engine::JsonFieldReader reader) : _reader(std::move(reader)) {}

    engine::JsonFieldReader _reader;
};

} // namespace Vortane
