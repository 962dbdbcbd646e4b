#include "Engine/Core/JsonFieldReader.h"

#include "Engine/Errors/Exceptions.h"

namespace engine {

JsonFieldReader::JsonFieldReader(const nlohmann::json& fields, std::string file, std::string path, Resolve resolve)
    : _fields(fields), _file(std::move(file)), _path(std::move(path)), _resolve(std::move(resolve)) {}

const nlohmann::json* JsonFieldReader::Find(const char* name) const {
    if (name[0] == '\0') return &_fields; // list elements are visited under an empty name
    if (!_fields.is_object()) return nullptr;
    auto it = _fields.find(name);
    return it == _fields.end() ? nullptr : &*it;
}

std::string JsonFieldReader::PathOf(const char* name) const {
    if (name[0] == '\0') return _path;
    return _path.empty() ? std::string(name) : _path + "." + name;
}

void JsonFieldReader::Fail(const char* name, const std::string& message) const {
    throw DataFileException(_file, PathOf(name), message);
}

std::vector<float> JsonFieldReader::Floats(const char* name, const nlohmann::json& value, std::size_t count) const {
    if (!value.is_array() || value.size() != count) Fail(name, "expected an array of " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (auto& v : value) {
        if (!v.is_number()) Fail(name, "expected numbers");
        out.push_back(v.get<float>());
    }
    return out;
}

void JsonFieldReader::Visit(const char* name, bool& value) {
    if (auto* v = Find(name)) {
        if (!v->is_boolean()) Fail(name, "expected true or false");
        value = v->get<bool>();
    }
}
void JsonFieldReader::Visit(const char* name, int& value) {
    if (auto* v = Find(name)) {
        if (!v->is_number_integer()) Fail(name, "expected an integer");
        value = v->get<int>();
    }
}
void JsonFieldReader::Visit(const char* name, float& value) {
    if (auto* v = Find(name)) {
        if (!v->is_number()) Fail(name, "expected a number");
        value = v->get<float>();
    }
}
void JsonFieldReader::Visit(const char* name, double& value) {
    if (auto* v = Find(name)) {
        if (!v->is_number()) Fail(name, "expected a number");
        value = v->get<double>();
    }
}
void JsonFieldReader::Visit(const char* name, std::string& value) {
    if (auto* v = Find(name)) {
        if (!v->is_string()) Fail(name, "expected a string");
        value = v->get<std::string>();
    }
}
void JsonFieldReader::Visit(const char* name, Vector2& value) {
    if (auto* v = Find(name)) {
        auto f = Floats(name, *v, 2);
        value = Vector2(f[0], f[1]);
    }
}
void JsonFieldReader::Visit(const char* name, Vector3& value) {
    if (auto* v = Find(name)) {
        auto f = Floats(name, *v, 3);
        value = Vector3(f[0], f[1], f[2]);
    }
}
void JsonFieldReader::Visit(const char* name, Vector4& value) {
    if (auto* v = Find(name)) {
        auto f = Floats(name, *v, 4);
        value = Vector4(f[0], f[1], f[2], f[3]);
    }
}
void JsonFieldReader::Visit(const char* name, Quaternion& value) {
    if (auto* v = Find(name)) {
        if (v->is_array() && v->size() == 3) {
            auto f = Floats(name, *v, 3); // Euler angles in degrees
            value = Quaternion::Euler(f[0], f[1], f[2]);
        } else {
            auto f = Floats(name, *v, 4);
            value = Quaternion(f[0], f[1], f[2], f[3]);
        }
    }
}
void JsonFieldReader::Visit(const char* name, Color& value) {
    if (auto* v = Find(name)) {
        if (v->is_array() && v->size() == 3) {
            auto f = Floats(name, *v, 3);
            value = Color(f[0], f[1], f[2], 1.0f);
        } else {
            auto f = Floats(name, *v, 4);
            value = Color(f[0], f[1], f[2], f[3]);
        }
    }
}

void JsonFieldReader::VisitReference(const char* name, const std::function<Object*()>&,
                                     const std::function<bool(Object*)>& set) {
    auto* v = Find(name);
    if (!v) return;
    if (v->is_null()) {
        set(nullptr);
        return;
    }
    if (!v->is_number_integer()) Fail(name, "expected the local id of an object or component");
    Object* target = _resolve ? _resolve(v->get<int>()) : nullptr;
    if (!target) Fail(name, "no object or component with local id " + std::to_string(v->get<int>()));
    if (!set(target)) Fail(name, "local id " + std::to_string(v->get<int>()) + " has the wrong type");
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
    if (!v->is_string()) Fail(name, "expected an asset path");
    auto asset = load(v->get<std::string>());
    if (!asset) Fail(name, "cannot load asset '" + v->get<std::string>() + "'");
    set(std::move(asset));
}

void JsonFieldReader::VisitList(const char* name, std::size_t& count, const std::function<void(std::size_t)>& resize,
                                const std::function<void(std::size_t, FieldVisitor&)>& element) {
    auto* v = Find(name);
    if (!v) return;
    if (!v->is_array()) Fail(name, "expected an array");
    count = v->size();
    resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        JsonFieldReader inner((*v)[i], _file, PathOf(name) + "[" + std::to_string(i) + "]", _resolve);
        element(i, inner);
    }
}

void JsonFieldReader::VisitRecord(const char* name, const std::function<void(FieldVisitor&)>& fields) {
    auto* v = Find(name);
    if (!v) return;
    if (!v->is_object()) Fail(name, "expected an object");
    JsonFieldReader inner(*v, _file, PathOf(name), _resolve);
    fields(inner);
}

} // namespace engine
