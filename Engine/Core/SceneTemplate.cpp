/*
 * Turns JSON object descriptions into live scene objects, and live objects back into JSON.
 * FromJson checks only the outer shape and keeps the JSON; Build then gives each root entry a
 * Builder that works in two passes, first creating objects and components and recording their ids,
 * then reading component fields, so references may point forward. This happens under an inactive
 * holder, so that Awake waits until fields are read. Nested templates re-enter Build, and a
 * per-thread stack of open files stops cycles. Dump makes the reverse trip with freshly numbered
 * ids.
 */
#include "Engine/Core/SceneTemplate.h"

#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

#include "Engine/Core/ComponentRegistry.h"
#include "Engine/Core/JsonFieldReader.h"
#include "Engine/Core/JsonFieldWriter.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Resources.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Errors/Exceptions.h"

namespace engine {
namespace {

// The function-local static exists from the first call, so sources can be registered during static
// initialisation elsewhere. The map is sorted, which fixes the order in which BuildObject tries
// the keys.
std::map<std::string, SceneTemplate::NestedSource>& Sources() {
    static std::map<std::string, SceneTemplate::NestedSource> sources;
    return sources;
}

// The files being instantiated on this thread, outermost first: a nested template already on the
// stack is a cycle.
thread_local std::vector<std::string> instantiating;

const std::set<std::string>& ObjectKeys() {
    static const std::set<std::string> keys = {"id",       "name",     "active",     "layer",   "tag",
                                               "position", "rotation", "scale",      "components",
                                               "children", "template", "parts"};
    return keys;
}

// Narrower than ObjectKeys: a part addresses an object that already exists, so name, template and
// parts are refused.
const std::set<std::string>& PartKeys() {
    static const std::set<std::string> keys = {"path",  "id",       "active", "layer",      "tag",
                                               "position", "rotation", "scale", "components", "children"};
    return keys;
}

// A component's "fields" value, set aside until the ids are known. `fields` points into the JSON
// kept by the template, which must outlive the builder.
struct PendingFields {
    Component* component;
    const nlohmann::json* fields;
    std::string path;
};

// One instantiation of one file: builds the objects, then reads the fields with every id known.
class Builder {
public:
    Builder(const std::string& file) : _file(file) {}

    // Makes the object from the first registered source key present, else from "template", else
    // empty, then lays this node's own keys over it. Recurses through Apply for children; `path`
    // grows along the way, as in "objects[0].children[2]", so errors can name the spot.
    SceneObject* BuildObject(const nlohmann::json& node, Transform* parent, const std::string& path) {
        if (!node.is_object()) throw DataFileException(_file, path, "expected an object");
        JsonFieldReader object(node, _file, path);
        SceneObject* made = nullptr;
        for (auto& [key, source] : Sources()) {
            if (const auto* src = object.Raw(key.c_str())) {
                if (!src->is_string()) object.Fail(key.c_str(), "expected an asset path");
                try {
                    made = source(src->get<std::string>(), parent);
                } catch (const DataFileException& e) {
                    // Rethrown under this file and key, so the message leads from the outer file
                    // to the inner cause.
                    throw DataFileException(_file, object.PathOf(key.c_str()), e.what());
                }
                if (!made) object.Fail(key.c_str(), "cannot load '" + src->get<std::string>() + "'");
                break;
            }
        }
        if (!made) {
            if (const auto* nested = object.Raw("template")) {
                if (!nested->is_string()) object.Fail("template", "expected an asset path");
                made = Nested(nested->get<std::string>(), parent, object.PathOf("template"));
            }
        }
        if (!made) made = SceneObject::Create("New Object", parent);

        // Starts from the name the instance already has, so a nested template keeps its own unless
        // the node gives one.
        std::string name = made->name();
        object.Read("name", name);
        made->SetName(name);
        Apply(object, *made);
        // Parts come after Apply, so a part's path can also reach children this node has just
        // added.
        if (const auto* parts = object.Raw("parts")) {
            if (!parts->is_array()) object.Fail("parts", "expected a list of parts");
            for (std::size_t i = 0; i < parts->size(); ++i) {
                const std::string partPath = object.PathOf("parts") + "[" + std::to_string(i) + "]";
                if (!(*parts)[i].is_object()) throw DataFileException(_file, partPath, "expected an object");
                JsonFieldReader part((*parts)[i], _file, partPath);
                std::string path;
                part.Read("path", path);
                // Find answers an empty path with the starting object itself, so a missing or
                // empty path is turned into an error here.
                SceneObject* target = path.empty() ? nullptr : made->Find(path);
                if (!target) part.Fail("path", "no object '" + path + "' below this one");
                Apply(part, *target);
                for (auto it = (*parts)[i].begin(); it != (*parts)[i].end(); ++it)
                    if (!PartKeys().count(it.key())) part.Fail(it.key().c_str(), "unknown field");
            }
        }
        for (auto it = node.begin(); it != node.end(); ++it)
            if (!ObjectKeys().count(it.key()) && !Sources().count(it.key())) object.Fail(it.key().c_str(), "unknown field");
        return made;
    }

    // The keys an object and a part of a nested instance share.
    void Apply(JsonFieldReader& object, SceneObject& made) {
        // Each value is read over the current one, so an absent key leaves a nested instance as
        // its template made it: layer 8 stays 8 unless this node says otherwise.
        std::int32_t layer = made.layer();
        object.Read("layer", layer);
        // Checked ahead of SetLayer so that the failure is reported against the file's key, not as
        // a bare argument error.
        if (layer < 0 || layer > 31) object.Fail("layer", "a layer lies in 0..31");
        made.SetLayer(layer);
        std::string tag = made.tag();
        object.Read("tag", tag);
        made.SetTag(tag);
        bool active = made.activeSelf();
        object.Read("active", active);
        made.SetActive(active); // below an inactive holder: no callbacks yet
        // The transform reads through the object's own reader, so its keys sit beside "name" and
        // "layer" and not in a "components" entry.
        made.transform().VisitFields(object);
        Register(object, "id", &made);
        for (auto& component : object.List("components")) AddComponent(made, component);
        if (const auto* children = object.Raw("children")) {
            if (!children->is_array()) object.Fail("children", "expected a list of objects");
            for (std::size_t i = 0; i < children->size(); ++i)
                BuildObject((*children)[i], &made.transform(), object.PathOf("children") + "[" + std::to_string(i) + "]");
        }
    }

    // Second pass, to be run after BuildObject has recorded the ids: two components may then refer
    // to each other whichever comes first in the file.
    void ReadFields() {
        for (auto& pending : _pending) {
            JsonFieldReader reader(*pending.fields, _file, pending.path, [this](int id) { return Find(id); });
            reader.SetResolvePath([this](int id, const std::string& path, const std::string& type) {
                return FindPath(id, path, type);
            });
            pending.component->VisitFields(reader);
            reader.RefuseUnknownFields();
        }
    }

private:
    SceneObject* Nested(const std::string& assetPath, Transform* parent, const std::string& path) {
        std::shared_ptr<SceneTemplate> nested;
        try {
            nested = AssetDatabase::Load<SceneTemplate>(assetPath);
            // The registered loader logs a failure and answers null, which loses the reason;
            // loading again directly throws it, and the catch below adds where the template was
            // used.
            if (!nested) nested = SceneTemplate::Load(assetPath); // throws why
        } catch (const DataFileException& e) {
            throw DataFileException(_file, path, std::string("cannot load template: ") + e.what());
        }
        if (!nested) throw DataFileException(_file, path, "cannot load template '" + assetPath + "'");
        // Example: A nests B and B nests A. While B is being built the stack holds A and B, so B's
        // request for A matches and throws before recursing.
        for (const auto& open : instantiating)
            if (open == nested->file())
                throw DataFileException(_file, path, "template '" + assetPath + "' contains itself");
        // The nested Build has its own Builder, so its ids cannot clash with this file's. `parent`
        // lies below the inactive holder, so its closing SetActive wakes nothing yet.
        return nested->Instantiate(parent);
    }

    // Objects and components share one id space, so an object and a component cannot both be 3.
    // The id is optional; when given it must lie in 1..2147483647, which leaves 0 free for Dump to
    // write for a target without an id.
    void Register(const JsonFieldReader& reader, const char* key, Object* object) {
        const nlohmann::json* id = reader.Raw(key);
        if (!id) return;
        if (!id->is_number_integer() || id->get<std::int64_t>() <= 0 || id->get<std::int64_t>() > 0x7fffffff)
            reader.Fail(key, "a local id is a positive 32-bit integer");
        const int value = id->get<int>();
        if (!_ids.emplace(value, object).second) reader.Fail(key, "local id " + std::to_string(value) + " is used twice");
    }

    void AddComponent(SceneObject& owner, const JsonFieldReader& component) {
        std::string type;
        component.Read("type", type);
        if (type.empty()) component.Fail("type", "every component names its type");
        auto made = ComponentRegistry::Create(type);
        if (!made) component.Fail("type", "unknown component type");
        Component* raw = owner.AddComponent(std::move(made));
        if (auto* behaviour = dynamic_cast<Behaviour*>(raw)) {
            bool enabled = true;
            component.Read("enabled", enabled);
            // Applied while the owner is still inactive, so a behaviour with "enabled" false gets
            // no OnEnable when the tree is activated.
            behaviour->SetEnabled(enabled);
        } else if (component.Has("enabled")) {
            component.Fail("enabled", "only behaviours have an enabled flag");
        }
        Register(component, "id", raw);
        if (const auto* fields = component.Raw("fields")) {
            if (!fields->is_object()) component.Fail("fields", "expected an object");
            _pending.push_back({raw, fields, component.PathOf("fields")});
        }
        component.RefuseUnknownFields();
    }

    Object* Find(int id) const {
        auto it = _ids.find(id);
        return it == _ids.end() ? nullptr : it->second;
    }

    // Resolves a reference as id, then child path, then component type. With id 1 naming an
    // object, path "Body/Hand" and no type give the Hand object; adding a type gives its first
    // component with exactly that TypeName. An id that names a component resolves only without
    // path and type; whatever is not found gives null.
    Object* FindPath(int id, const std::string& path, const std::string& type) const {
        Object* base = Find(id);
        auto* object = dynamic_cast<SceneObject*>(base);
        if (!object) return path.empty() && type.empty() ? base : nullptr;
        SceneObject* target = path.empty() ? object : object->Find(path);
        if (!target) return nullptr;
        if (type.empty()) return target;
        for (auto& component : target->components())
            if (type == component->TypeName()) return component.get();
        return nullptr;
    }

    const std::string& _file;
    std::unordered_map<int, Object*> _ids;
    std::vector<PendingFields> _pending;
};

// Pops the file on each way out of Build, exceptions included. A leftover entry would make later
// uses of that template on this thread look like cycles.
struct Unwind {
    ~Unwind() { instantiating.pop_back(); }
};

// Writes the layout that BuildObject reads, children included. `ids` must cover the whole subtree,
// since at() throws on a missing entry. Nested instances come out expanded, as plain objects.
void DumpObject(const SceneObject& object, const std::unordered_map<const Object*, int>& ids, nlohmann::json& out) {
    // Transforms get no id of their own, so a reference to one is written as its object's id. Null
    // and targets outside the dumped tree become 0.
    auto idOf = [&ids](const Object* target) -> int {
        if (auto* transform = dynamic_cast<const Transform*>(target)) target = &transform->sceneObject();
        auto it = ids.find(target);
        return it == ids.end() ? 0 : it->second;
    };
    out = nlohmann::json::object();
    out["id"] = ids.at(&object);
    out["name"] = object.name();
    out["active"] = object.activeSelf();
    out["layer"] = object.layer();
    out["tag"] = object.tag();
    JsonFieldWriter transform(out, idOf);
    object.transform().VisitFields(transform);
    nlohmann::json components = nlohmann::json::array();
    for (auto& component : object.components()) {
        if (dynamic_cast<Transform*>(component.get())) continue;
        nlohmann::json entry = nlohmann::json::object();
        entry["id"] = ids.at(component.get());
        entry["type"] = component->TypeName();
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) entry["enabled"] = behaviour->enabled();
        nlohmann::json fields = nlohmann::json::object();
        JsonFieldWriter writer(fields, idOf);
        component->VisitFields(writer);
        entry["fields"] = std::move(fields);
        components.push_back(std::move(entry));
    }
    out["components"] = std::move(components);
    nlohmann::json children = nlohmann::json::array();
    for (auto& child : object.children()) {
        nlohmann::json entry;
        DumpObject(*child, ids, entry);
        children.push_back(std::move(entry));
    }
    out["children"] = std::move(children);
}

// Numbers depth first from 1, an object before its components and those before its children: a
// root with two components and one child gives 1, 2 and 3, then 4 for the child. This needs
// C++17's rule that the right side of an assignment is evaluated first, so size() is read before
// operator[] inserts.
void AssignIds(const SceneObject& object, std::unordered_map<const Object*, int>& ids) {
    ids[&object] = static_cast<int>(ids.size()) + 1;
    for (auto& component : object.components())
        if (!dynamic_cast<Transform*>(component.get())) ids[component.get()] = static_cast<int>(ids.size()) + 1;
    for (auto& child : object.children()) AssignIds(*child, ids);
}

} // namespace

void SceneTemplate::RegisterLoader() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The database's contract: log why (naming the file) and answer null.
        AssetDatabase::RegisterLoader<SceneTemplate>([](const std::string& path) -> std::shared_ptr<Asset> {
            try {
                return SceneTemplate::Load(path);
            } catch (const DataFileException& e) {
                Debug::LogError(e.what());
                return nullptr;
            }
        });
    });
}

// Replaces the source already held for the key. From then on BuildObject accepts that key on
// object nodes, though not in parts.
void SceneTemplate::RegisterNestedSource(const std::string& key, NestedSource source) {
    Sources()[key] = std::move(source);
}

// Maps an asset path to a file by adding ".json" below the assets root, so "props/crate" reads
// props/crate.json. The full path becomes the template's file(), the string that cycle detection
// compares.
std::shared_ptr<SceneTemplate> SceneTemplate::Load(const std::string& assetPath) {
    RegisterLoader();
    if (!Resources::IsInsideAssets(assetPath))
        throw DataFileException(assetPath, "", "asset paths are relative and stay inside the assets folder");
    const auto path = Resources::AssetsRoot() / (assetPath + ".json");
    const std::string display = path.string();
    auto json = JsonFieldReader::ParseFile(path, display);
    auto loaded = FromJson(std::move(json), display);
    loaded->assetPath = assetPath;
    return loaded;
}

std::shared_ptr<SceneTemplate> SceneTemplate::FromJson(nlohmann::json json, std::string file) {
    RegisterLoader();
    if (!json.is_object()) throw DataFileException(file, "", "expected a JSON object");
    JsonFieldReader top(json, file);
    const auto* objects = top.Raw("objects");
    if (!objects || !objects->is_array()) top.Fail("objects", "expected a list of objects");
    top.RefuseUnknownFields();
    auto made = std::make_shared<SceneTemplate>();
    // Moved only after the last use of `top` and `objects`, which refer to the JSON being moved.
    made->_json = std::move(json);
    made->_file = std::move(file);
    made->name = made->_file;
    return made;
}

// Builds the root entries one after another, each fully activated before the next begins. If one
// fails, the roots already made are destroyed and the exception goes on, so the caller gets all of
// them or none.
std::vector<SceneObject*> SceneTemplate::Build(Transform* parent, bool single) const {
    const auto& objects = _json.at("objects");
    if (single && objects.size() != 1) throw DataFileException(_file, "objects", "a template holds exactly one root object");
    instantiating.push_back(_file);
    Unwind unwind;
    std::vector<SceneObject*> roots;
    try {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // A fresh builder for each entry keeps ids local to it: two roots may both use id 1,
            // and a reference resolves within its own root.
            Builder builder(_file);
            SceneObject* root = nullptr;
            {
                // Build under a temporary inactive holder so nothing wakes before its fields are read.
                SceneObject* holder = SceneObject::Create("~TemplateHolder", parent);
                holder->SetActive(false);
                try {
                    root = builder.BuildObject(objects[i], &holder->transform(), "objects[" + std::to_string(i) + "]");
                    builder.ReadFields();
                } catch (...) {
                    Object::Destroy(holder);
                    throw;
                }
                const bool rootActive = root->activeSelf();
                // Switched off before leaving the holder, so the move cannot activate it.
                // Restoring the flag at the end then wakes the whole subtree in one cascade, in
                // its final place and with its fields read.
                root->SetActive(false);
                root->transform().SetParent(parent, false);
                // The holder's end waits for the end of the frame: take it out of the parent now,
                // so the parent's children are the template's and nothing else.
                holder->transform().SetParent(nullptr, false);
                Object::Destroy(holder);
                root->SetActive(rootActive);
            }
            roots.push_back(root);
        }
    } catch (...) {
        for (auto* root : roots) Object::Destroy(root);
        throw;
    }
    return roots;
}

// front() is valid because `single` makes Build throw unless the list holds exactly one entry.
SceneObject* SceneTemplate::Instantiate(Transform* parent) const { return Build(parent, true).front(); }

std::vector<SceneObject*> SceneTemplate::InstantiateAll(Transform* parent) const { return Build(parent, false); }

// Ids are assigned over the whole tree before writing starts, so a reference to an object written
// later already has its number.
nlohmann::json SceneTemplate::Dump(const SceneObject& root) {
    std::unordered_map<const Object*, int> ids;
    AssignIds(root, ids);
    nlohmann::json object;
    DumpObject(root, ids, object);
    return nlohmann::json{{"objects", nlohmann::json::array({std::move(object)})}};
}

} // namespace engine
