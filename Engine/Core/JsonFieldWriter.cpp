/*
 * Turns a walk over an object's fields into a JSON tree. Values of each kind end in Put, which
 * stores them under the field's name. Lists and records first fill a local JSON value through a
 * nested writer that carries the same id lookup, and the finished value then goes to Put.
 */
#include "Engine/Core/JsonFieldWriter.h"

#include "Engine/Core/Asset.h"

namespace engine {

JsonFieldWriter::JsonFieldWriter(nlohmann::json& out, IdOf idOf) : _out(out), _idOf(std::move(idOf)) {
    if (_out.is_null()) _out = nlohmann::json::object();
}

// `name` must not be null, since its first character is read. An unnamed write replaces whatever
// `_out` held.
void JsonFieldWriter::Put(const char* name, nlohmann::json value) {
    if (name[0] == '\0') _out = std::move(value); // a list element is the value itself
    else _out[name] = std::move(value);
}

void JsonFieldWriter::VisitReference(const char* name, const std::function<Object*()>& get,
                                     const std::function<bool(Object*)>&) {
    const Object* target = get();
    const int id = target && _idOf ? _idOf(target) : 0;
    Put(name, id ? nlohmann::json(id) : nlohmann::json(nullptr));
}

void JsonFieldWriter::VisitAsset(const char* name, const std::function<std::shared_ptr<Asset>()>& get,
                                 const std::function<void(std::shared_ptr<Asset>)>&,
                                 const std::function<std::shared_ptr<Asset>(const std::string&)>&) {
    auto asset = get();
    Put(name, asset && !asset->assetPath.empty() ? nlohmann::json(asset->assetPath) : nlohmann::json(nullptr));
}

void JsonFieldWriter::VisitList(const char* name, std::size_t& count, const std::function<void(std::size_t)>&,
                                const std::function<void(std::size_t, FieldVisitor&)>& element) {
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 0; i < count; ++i) {
        nlohmann::json item;
        JsonFieldWriter inner(item, _idOf);
        // The inner constructor has just turned `item` into an object; without this reset an
        // element that writes nothing would be stored as {} instead of null.
        item = nullptr; // an element writes itself in place (scalars) or as an object (records)
        element(i, inner);
        list.push_back(std::move(item));
    }
    Put(name, std::move(list));
}

void JsonFieldWriter::VisitRecord(const char* name, const std::function<void(FieldVisitor&)>& fields) {
    nlohmann::json record = nlohmann::json::object();
    JsonFieldWriter inner(record, _idOf);
    fields(inner);
    Put(name, std::move(record));
}

} // namespace engine
