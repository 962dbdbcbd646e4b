/*
 * Parses JSON under size and depth limits, then copies its fields into code values. Field lookups
 * go through Find, which also notes the name asked for, so that RefuseUnknownFields can later
 * report the names nobody wanted. A value is checked before it is assigned, and a bad one goes to
 * Fail, which throws or logs according to the policy; after a log the caller returns with the old
 * value in place. Nested records and list elements get readers of their own that point into the
 * same JSON tree, with a longer path and a fresh set of seen names.
 */
#include "Engine/Core/JsonFieldReader.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "Engine/Core/Log.h"
#include "Engine/Core/Resources.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Errors/Exceptions.h"

namespace engine {
namespace {
// Static because readers keep a pointer to their node; a temporary empty object would leave that
// pointer dangling.
const nlohmann::json& EmptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

// Tests the value as a double, before any narrowing: 1e39 is a valid double but is refused here.
// Integers pass too.
bool IsFloat(const nlohmann::json& v) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && std::abs(d) <= std::numeric_limits<float>::max();
}

bool FitsInt32(const nlohmann::json& v) {
    if (!v.is_number_integer()) return false;
    // The unsigned case comes first because a large unsigned value could turn negative when read
    // as int64. 3000000000 is refused here, and 1.0 was already refused above as it is not stored
    // as an integer.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    const auto wide = v.get<std::int64_t>();
    return wide >= std::numeric_limits<std::int32_t>::min() && wide <= std::numeric_limits<std::int32_t>::max();
}
} // namespace

JsonFieldReader::JsonFieldReader(const nlohmann::json& fields, std::string file, std::string path, Resolve resolve,
                                 JsonFieldPolicy policy)
    : _fields(&fields), _file(std::move(file)), _path(std::move(path)), _resolve(std::move(resolve)),
      _policy(std::move(policy)) {}

nlohmann::json JsonFieldReader::ParseText(const std::string& text, const std::string& displayName) {
    if (text.size() > kMaxFileBytes)
        throw DataFileException(displayName, "", "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    bool tooDeep = false;
    // Returning false makes the parser discard values without raising an error, so the flag is
    // what tells a cut-down result from a complete one. Syntax errors still throw from parse and
    // are reported first.
    nlohmann::json::parser_callback_t limit = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text, limit);
    } catch (const nlohmann::json::exception&) {
        throw DataFileException(displayName, "", "malformed JSON at " + Resources::JsonErrorPosition(text));
    }
    if (tooDeep) throw DataFileException(displayName, "", "nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (!json.is_object()) throw DataFileException(displayName, "", "expected a JSON object");
    return json;
}

nlohmann::json JsonFieldReader::ParseFile(const std::filesystem::path& file, const std::string& displayName) {
    const std::string name = displayName.empty() ? file.string() : displayName;
    std::error_code error;
    // The error_code overload reports failure without throwing. The error has to be tested before
    // the size, because a failed call returns the largest possible value and would read as an
    // oversized file.
    const auto size = std::filesystem::file_size(file, error);
    if (error || !std::filesystem::is_regular_file(file, error))
        throw DataFileException(name, "", "the file is missing or cannot be read");
    // Checked before reading so that an oversized file is not loaded into memory; ParseText checks
    // again on the bytes actually read.
    if (size > kMaxFileBytes)
        throw DataFileException(name, "", "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataFileException(name, "", "the file is missing or cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseText(text.str(), name);
}

const nlohmann::json* JsonFieldReader::Find(const char* name) const {
    if (name[0] == '\0') return _fields; // list elements are visited under an empty name
    // A list element can be a bare number or string, which has no named fields to find.
    if (!_fields->is_object()) return nullptr;
    // Recorded before the lookup, and through a pointer, so const reads count as well.
    _seen->insert(name);
    auto it = _fields->find(name);
    return it == _fields->end() ? nullptr : &*it;
}

// Within "levels[2]", the name "master" gives "levels[2].master"; at the root it gives just
// "master", and an empty name gives the reader's own path.
std::string JsonFieldReader::PathOf(const char* name) const {
    if (name[0] == '\0') return _path;
    return _path.empty() ? std::string(name) : _path + "." + name;
}

// Does not return under Refuse. Under the log policy it does, so callers must leave at once
// without touching the value; hence the "return Fail(...)" form used throughout.
void JsonFieldReader::Fail(const char* name, const std::string& message) const {
    if (_policy.kind == JsonFieldPolicy::Kind::Refuse) throw DataFileException(_file, PathOf(name), message);
    Debug::LogError(_policy.subject + " '" + _file + "', field '" + PathOf(name) + "': " + message +
                    "; the code default applies.");
}

JsonFieldReader JsonFieldReader::Nested(const nlohmann::json& node, std::string path) const {
    JsonFieldReader inner(node, _file, std::move(path), _resolve, _policy);
    // The constructor does not take this resolver, so it is copied separately; without it,
    // references in object form inside nested records and lists would not resolve.
    inner._resolvePath = _resolvePath;
    return inner;
}

// May leave `out` partly written: [1, 2, "x"] fails at the third element after two were stored.
// Callers therefore use the buffer only when this returns true.
bool JsonFieldReader::Floats(const char* name, const nlohmann::json& value, std::size_t count, float* out) const {
    if (!value.is_array() || value.size() != count) {
        Fail(name, "expected an array of " + std::to_string(count) + " numbers");
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!IsFloat(value[i])) {
            Fail(name, "expected numbers within the range of a 32-bit float");
            return false;
        }
        out[i] = value[i].get<float>();
    }
    return true;
}

void JsonFieldReader::Visit(const char* name, bool& value) {
    if (auto* v = Find(name)) {
        if (!v->is_boolean()) return Fail(name, "expected true or false");
        value = v->get<bool>();
    }
}
void JsonFieldReader::Visit(const char* name, int& value) {
    if (auto* v = Find(name)) {
        if (!FitsInt32(*v)) return Fail(name, "expected a 32-bit integer");
        value = static_cast<int>(v->get<std::int64_t>());
    }
}
void JsonFieldReader::Visit(const char* name, float& value) {
    if (auto* v = Find(name)) {
        if (!IsFloat(*v)) return Fail(name, "expected a number within the range of a 32-bit float");
        value = v->get<float>();
    }
}
void JsonFieldReader::Visit(const char* name, double& value) {
    if (auto* v = Find(name)) {
        if (!v->is_number() || !std::isfinite(v->get<double>())) return Fail(name, "expected a number");
        value = v->get<double>();
    }
}
void JsonFieldReader::Visit(const char* name, std::string& value) {
    if (auto* v = Find(name)) {
        if (!v->is_string()) return Fail(name, "expected a string");
        value = v->get<std::string>();
    }
}
void JsonFieldReader::Visit(const char* name, Vector2& value) {
    float f[2];
    if (auto* v = Find(name); v && Floats(name, *v, 2, f)) value = Vector2(f[0], f[1]);
}
void JsonFieldReader::Visit(const char* name, Vector3& value) {
    float f[3];
    if (auto* v = Find(name); v && Floats(name, *v, 3, f)) value = Vector3(f[0], f[1], f[2]);
}
void JsonFieldReader::Visit(const char* name, Vector4& value) {
    float f[4];
    if (auto* v = Find(name); v && Floats(name, *v, 4, f)) value = Vector4(f[0], f[1], f[2], f[3]);
}
// The array length selects the form: [0, 90, 0] is read as Euler angles, four numbers as the raw
// components in constructor order. Anything else falls through to the four-number check and fails
// there.
void JsonFieldReader::Visit(const char* name, Quaternion& value) {
    auto* v = Find(name);
    if (!v) return;
    float f[4];
    if (v->is_array() && v->size() == 3) {
        if (Floats(name, *v, 3, f)) value = Quaternion::Euler(f[0], f[1], f[2]); // Euler angles in degrees
    } else if (Floats(name, *v, 4, f)) {
        value = Quaternion(f[0], f[1], f[2], f[3]);
    }
}
// Three numbers give a colour whose fourth component is 1; any other shape must be exactly four
// numbers.
void JsonFieldReader::Visit(const char* name, Color& value) {
    auto* v = Find(name);
    if (!v) return;
    float f[4] = {0, 0, 0, 1};
    if (v->is_array() && v->size() == 3) {
        if (Floats(name, *v, 3, f)) value = Color(f[0], f[1], f[2], 1.0f);
    } else if (Floats(name, *v, 4, f)) {
        value = Color(f[0], f[1], f[2], f[3]);
    }
}

// Null clears the reference, an integer goes through _resolve and an object through _resolvePath.
// `set` returns false when the target does not fit the field's type, which is what drives the
// fallback to components at the end.
void JsonFieldReader::VisitReference(const char* name, const std::function<Object*()>&,
                                     const std::function<bool(Object*)>& set) {
    auto* v = Find(name);
    if (!v) return;
    if (v->is_null()) {
        set(nullptr);
        return;
    }
    Object* target = nullptr;
    std::string what;
    if (v->is_object()) {
        const auto id = v->find("id");
        const auto path = v->find("path");
        const auto component = v->find("component");
        // Extra keys are refused first, so a misspelt "path" is named in the message instead of
        // silently resolving to the object itself.
        for (auto it = v->begin(); it != v->end(); ++it)
            if (it.key() != "id" && it.key() != "path" && it.key() != "component")
                return Fail(name, "a reference holds only \"id\", \"path\" and \"component\", not \"" + it.key() + "\"");
        // Relies on short-circuiting: each iterator is compared with end() before it is
        // dereferenced. Only "id" is required.
        if (id == v->end() || !FitsInt32(*id) || (path != v->end() && !path->is_string()) ||
            (component != v->end() && !component->is_string()))
            return Fail(name, "expected {\"id\": local id, \"path\": child path, \"component\": type name}");
        const std::string p = path == v->end() ? "" : path->get<std::string>();
        const std::string c = component == v->end() ? "" : component->get<std::string>();
        // Describes the target for the messages below, for example "local id 7 path 'Arm/Hand'
        // component Door".
        what = "local id " + std::to_string(id->get<int>()) + (p.empty() ? "" : " path '" + p + "'") +
               (c.empty() ? "" : " component " + c);
        // A resolver that was not set counts as a target that was not found.
        target = _resolvePath ? _resolvePath(id->get<int>(), p, c) : nullptr;
    } else if (FitsInt32(*v)) {
        what = "local id " + std::to_string(v->get<int>());
        target = _resolve ? _resolve(v->get<int>()) : nullptr;
    } else {
        return Fail(name, "expected the local id of an object or component");
    }
    if (!target) return Fail(name, "no object or component with " + what);
    // If the target itself does not fit, a SceneObject offers its components in order and the
    // first one accepted wins; those already marked for destruction are passed over.
    if (set(target)) return;
    // An object stands for its transform or its first component of the field's type.
    if (auto* object = dynamic_cast<SceneObject*>(target))
        for (auto& component : object->components())
            if (!component->IsDestroyRequested() && set(component.get())) return;
    Fail(name, what + " has the wrong type");
}

void JsonFieldReader::VisitAsset(const char* name, const std::function<std::shared_ptr<Asset>()>&,
                                 const std::function<void(std::shared_ptr<Asset>)>& set,
                                 const std::function<std::shared_ptr<Asset>(const std::string&)>& load) {
    auto* v = Find(name);
    if (!v) return;
    if (v->is_null()) {
        set(nullptr);
        return;
    }
    if (!v->is_string()) return Fail(name, "expected an asset path");
    std::shared_ptr<Asset> asset;
    std::string why;
    // A loader's exception becomes the reason in the field's error, so under the log policy one
    // bad asset does not stop the rest of the read.
    try {
        asset = load(v->get<std::string>());
    } catch (const std::exception& e) {
        why = std::string(": ") + e.what();
    }
    if (!asset) return Fail(name, "cannot load asset '" + v->get<std::string>() + "'" + why);
    set(std::move(asset));
}

void JsonFieldReader::VisitList(const char* name, std::size_t& count, const std::function<void(std::size_t)>& resize,
                                const std::function<void(std::size_t, FieldVisitor&)>& element) {
    auto* v = Find(name);
    if (!v) return;
    if (!v->is_array()) return Fail(name, "expected an array");
    count = v->size();
    // Must precede the loop, as the element callback fills slots that have to exist. A bad element
    // under the log policy keeps its slot with whatever resize left there.
    resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The element is read by visiting this reader under an empty name, which makes Find return
        // the node itself. Errors then carry a path such as "items[2]".
        JsonFieldReader inner = Nested((*v)[i], PathOf(name) + "[" + std::to_string(i) + "]");
        element(i, inner);
    }
}

void JsonFieldReader::VisitRecord(const char* name, const std::function<void(FieldVisitor&)>& fields) {
    auto* v = Find(name);
    if (!v) return;
    if (!v->is_object()) return Fail(name, "expected an object");
    JsonFieldReader inner = Nested(*v, PathOf(name));
    fields(inner);
    // Has to follow the callback, since names become known only as the callback visits them.
    inner.RefuseUnknownFields();
}

void JsonFieldReader::Read(const char* field, float& value, float minimum) const {
    const nlohmann::json* node = Find(field);
    if (!node) return;
    if (!IsFloat(*node)) return Fail(field, "expected a number within the range of a 32-bit float");
    const double read = node->get<double>();
    // Compared as a double, before narrowing could round a value just below the minimum up to it.
    if (read < minimum) return Fail(field, "must be at least " + nlohmann::json(minimum).dump());
    value = static_cast<float>(read);
}

void JsonFieldReader::Read(const char* field, std::int32_t& value, std::int32_t minimum) const {
    const nlohmann::json* node = Find(field);
    if (!node) return;
    if (!FitsInt32(*node)) return Fail(field, "expected a 32-bit integer");
    const auto read = static_cast<std::int32_t>(node->get<std::int64_t>());
    if (read < minimum) return Fail(field, "must be at least " + std::to_string(minimum));
    value = read;
}

void JsonFieldReader::Read(const char* field, bool& value) const {
    const nlohmann::json* node = Find(field);
    if (!node) return;
    if (!node->is_boolean()) return Fail(field, "expected true or false");
    value = node->get<bool>();
}

void JsonFieldReader::Read(const char* field, std::string& value) const {
    const nlohmann::json* node = Find(field);
    if (!node) return;
    if (!node->is_string()) return Fail(field, "expected a string");
    value = node->get<std::string>();
}

void JsonFieldReader::Read(const char* field, std::vector<std::string>& value) const {
    const nlohmann::json* node = Find(field);
    if (!node) return;
    if (!node->is_array()) return Fail(field, "expected a list of strings");
    // Collected in a temporary, so under Refuse a bad element throws before `value` changes. Under
    // the log policy ["a", 5, "c"] becomes "a", "", "c".
    std::vector<std::string> read(node->size());
    for (std::size_t i = 0; i < node->size(); ++i) {
        if ((*node)[i].is_string()) read[i] = (*node)[i].get<std::string>();
        else Fail((std::string(field) + "[" + std::to_string(i) + "]").c_str(), "expected a string");
    }
    value = std::move(read);
}

JsonFieldReader JsonFieldReader::Record(const char* field) const {
    const nlohmann::json* node = Find(field);
    // Reads on the empty object find nothing, so callers can read an absent record without
    // checking and keep their defaults. Absence itself is not reported.
    if (!node) return Nested(EmptyObject(), PathOf(field));
    if (!node->is_object()) {
        Fail(field, "expected an object");
        return Nested(EmptyObject(), PathOf(field));
    }
    return Nested(*node, PathOf(field));
}

std::vector<JsonFieldReader> JsonFieldReader::List(const char* field) const {
    std::vector<JsonFieldReader> elements;
    const nlohmann::json* node = Find(field);
    if (!node) return elements;
    if (!node->is_array()) {
        Fail(field, "expected a list");
        return elements;
    }
    for (std::size_t i = 0; i < node->size(); ++i) {
        const std::string element = PathOf(field) + "[" + std::to_string(i) + "]";
        if (!(*node)[i].is_object()) {
            // The policy is applied here directly because `element` already holds the full path;
            // Fail would put this reader's path in front of it a second time.
            if (_policy.kind == JsonFieldPolicy::Kind::Refuse) throw DataFileException(_file, element, "expected an object");
            Debug::LogError(_policy.subject + " '" + _file + "', field '" + element +
                            "': expected an object; the code default applies.");
            elements.push_back(Nested(EmptyObject(), element));
            continue;
        }
        elements.push_back(Nested((*node)[i], element));
    }
    return elements;
}

// Covers this level only, as nested readers track their own names. Refuse throws at the first
// unknown field, while the log policy reports each one.
void JsonFieldReader::RefuseUnknownFields() const {
    if (!_fields->is_object()) return;
    for (auto it = _fields->begin(); it != _fields->end(); ++it)
        if (!_seen->count(it.key())) Fail(it.key().c_str(), "unknown field");
}

} // namespace engine
