#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Core/FieldVisitor.h"

namespace engine {

/// What a reader does with a bad field: refuse the file (throw DataFileException naming the file
/// and the field) or log an error naming both and keep the field's code default.
struct JsonFieldPolicy {
    enum class Kind { Refuse, LogAndKeepDefault };
    Kind kind = Kind::Refuse;
    /// What the log line calls the file ("Configuration" gives "Configuration 'AppConfig', field ...").
    std::string subject = "File";

    /// Bad fields throw DataFileException.
    static JsonFieldPolicy Refuse() { return {}; }
    /// Bad fields log an error "<subject> '<file>', field '<path>': <why>; the code default applies."
    static JsonFieldPolicy LogAndKeepDefault(std::string subject = "File") {
        return {Kind::LogAndKeepDefault, std::move(subject)};
    }
};

/// The one reader of authored JSON (templates, scenes, settings, catalogues, configuration): reads a
/// JSON object's fields into code values, as a FieldVisitor (components, records) or by direct
/// Read calls. An absent field keeps its code default; a field of the wrong type, out of range or
/// out of its bounds is handled by the policy, naming the file and the field's path
/// ("levels[2].master.template"). References are local ids resolved through `resolve` (an integer,
/// or {"id": n, "path": "Child/Grandchild", "component": "Type"}); assets are path strings.
/// The JSON must outlive the reader. Game thread.
class JsonFieldReader final : public FieldVisitor {
public:
    /// Resolves a reference: the local id, then the slash-separated child path below it ("" for the
    /// object itself) and the component type name ("" for the object or its first fitting part).
    using Resolve = std::function<Object*(int localId)>;
    using ResolvePath = std::function<Object*(int localId, const std::string& path, const std::string& component)>;

    JsonFieldReader(const nlohmann::json& fields, std::string file, std::string path = {}, Resolve resolve = {},
                    JsonFieldPolicy policy = JsonFieldPolicy::Refuse());

    /// Largest nesting depth and file size a file may have; deeper or larger files are refused.
    static constexpr int kMaxDepth = 64;
    static constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;
    /// The JSON object in `file`; throws DataFileException naming `displayName` (default: the file)
    /// when it is missing, unreadable, larger than kMaxFileBytes, malformed, nested deeper than
    /// kMaxDepth or not an object.
    static nlohmann::json ParseFile(const std::filesystem::path& file, const std::string& displayName = {});
    /// The same for text held in memory.
    static nlohmann::json ParseText(const std::string& text, const std::string& displayName);

    /// Sets the resolver used for references given as {"id", "path", "component"} objects.
    void SetResolvePath(ResolvePath resolvePath) { _resolvePath = std::move(resolvePath); }

    // FieldVisitor: one member per field kind.
    void Visit(const char* name, bool& value) override;
    void Visit(const char* name, int& value) override;
    void Visit(const char* name, float& value) override;
    void Visit(const char* name, double& value) override;
    void Visit(const char* name, std::string& value) override;
    void Visit(const char* name, Vector2& value) override;
    void Visit(const char* name, Vector3& value) override;
    void Visit(const char* name, Vector4& value) override;
    void Visit(const char* name, Quaternion& value) override;
    void Visit(const char* name, Color& value) override;
    void VisitReference(const char* name, const std::function<Object*()>& get,
                        const std::function<bool(Object*)>& set) override;
    void VisitAsset(const char* name, const std::function<std::shared_ptr<Asset>()>& get,
                    const std::function<void(std::shared_ptr<Asset>)>& set,
                    const std::function<std::shared_ptr<Asset>(const std::string&)>& load) override;
    void VisitList(const char* name, std::size_t& count, const std::function<void(std::size_t)>& resize,
                   const std::function<void(std::size_t, FieldVisitor&)>& element) override;
    void VisitRecord(const char* name, const std::function<void(FieldVisitor&)>& fields) override;

    // Direct reads, for records that are not components.
    /// Reads a JSON number within the range of a 32-bit float and at least `minimum`.
    void Read(const char* field, float& value, float minimum = std::numeric_limits<float>::lowest()) const;
    /// Reads a JSON integer that fits 32 bits and is at least `minimum`.
    void Read(const char* field, std::int32_t& value,
              std::int32_t minimum = std::numeric_limits<std::int32_t>::min()) const;
    /// Reads a JSON boolean.
    void Read(const char* field, bool& value) const;
    /// Reads a JSON string.
    void Read(const char* field, std::string& value) const;
    /// Reads a list of JSON strings; under the log policy a bad element becomes "" (positions stay).
    void Read(const char* field, std::vector<std::string>& value) const;
    /// Reads an enumeration stored by member name (exact case); `members` lists every member.
    template <class E>
    void ReadEnum(const char* field, E& value, std::initializer_list<std::pair<std::string_view, E>> members) const {
        const nlohmann::json* node = Find(field);
        if (!node) return;
        std::string expected;
        for (const auto& [memberName, member] : members) {
            if (node->is_string() && node->get_ref<const std::string&>() == memberName) {
                value = member;
                return;
            }
            expected += (expected.empty() ? "" : ", ") + std::string(memberName);
        }
        Fail(field, "expected one of " + expected);
    }
    /// Whether `field` is present.
    bool Has(const char* field) const { return Find(field) != nullptr; }
    /// The JSON of `field`, or null when absent (marks it as read).
    const nlohmann::json* Raw(const char* field) const { return Find(field); }
    /// A reader over the nested object `field` (over an empty object when absent or, under the log
    /// policy, not an object).
    JsonFieldReader Record(const char* field) const;
    /// Readers over the objects of the list `field` (none when absent); an element that is no
    /// object is refused (or, under the log policy, logged and skipped as an empty object).
    std::vector<JsonFieldReader> List(const char* field) const;

    /// Treats every field of this object that no Visit, Read or Has has asked for as bad ("unknown
    /// field"), through the policy. Call after the fields have been read.
    void RefuseUnknownFields() const;

    /// Reports a bad `field` of this object through the policy: throws under Refuse, logs under
    /// LogAndKeepDefault (the caller then keeps the code default).
    void Fail(const char* field, const std::string& message) const;
    /// The path of `field` of this object within the file.
    std::string PathOf(const char* field) const;
    /// The file being read.
    const std::string& file() const noexcept { return _file; }
    /// The policy for bad fields.
    const JsonFieldPolicy& policy() const noexcept { return _policy; }

private:
    const nlohmann::json* Find(const char* name) const;
    bool Floats(const char* name, const nlohmann::json& value, std::size_t count, float* out) const;
    JsonFieldReader Nested(const nlohmann::json& node, std::string path) const;

    const nlohmann::json* _fields;
    std::string _file;
    std::string _path;
    Resolve _resolve;
    ResolvePath _resolvePath;
    JsonFieldPolicy _policy;
    std::shared_ptr<std::set<std::string>> _seen = std::make_shared<std::set<std::string>>();
};

} // namespace engine
