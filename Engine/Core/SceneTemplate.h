#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Core/Asset.h"

namespace engine {

class SceneObject;
class Transform;

/// A scene or template file: a JSON object tree, {"objects": [object, ...]}, one format for both (a
/// template holds exactly one root object). An object is
///   {"id": n, "name": "...", "active": true, "layer": 0, "tag": "Untagged",
///    "position": [x, y, z], "rotation": [x, y, z, w] or Euler degrees [x, y, z], "scale": [x, y, z],
///    "components": [{"id": n, "type": "TypeName", "enabled": true, "fields": {...}}, ...],
///    "children": [object, ...]}
/// where every key is optional. An object may instead be made by a nested source and then take the
/// keys above as overrides and additions: {"template": "Templates/Props/Crate"} (another template
/// file) or a source registered with RegisterNestedSource ({"model": "Models/Player"}); its
/// "parts" ([{"path": "Hips/Spine", "id": n, ...}]) give objects inside the nested instance ids,
/// layers, tags, active flags, poses, components and children of their own. Authored
/// fields are read through the component's field visitor; references are local ids of objects and
/// components of the same file (an integer, or {"id": n, "path": "Child/Grandchild", "component":
/// "Type"} to reach into a nested instance); assets are asset paths ("Models/Player#Body" names a
/// part of a model file). Unknown keys, component types and fields, missing or repeated ids and
/// template cycles are refused with DataFileException naming the file and the field. Immutable once
/// loaded; instantiate on the game thread.
class SceneTemplate final : public Asset {
public:
    /// Makes the object of a nested source below `parent` from `path`; throws on failure.
    using NestedSource = std::function<SceneObject*(const std::string& path, Transform* parent)>;

    /// The template at `assetPath` (relative to the assets folder, without ".json"), parsed now and
    /// checked when instantiated; throws DataFileException naming the file when the path leaves the
    /// assets folder or the file is missing, malformed, too large or too deep. Not cached: use
    /// AssetDatabase::Load<SceneTemplate> for the shared copy.
    static std::shared_ptr<SceneTemplate> Load(const std::string& assetPath);
    /// A template over parsed JSON; `file` names it in errors.
    static std::shared_ptr<SceneTemplate> FromJson(nlohmann::json json, std::string file);
    /// Registers the asset loader for SceneTemplate (idempotent; done by Load too).
    static void RegisterLoader();
    /// Registers `source` for the object key `key` ("model"); replaces an earlier one. Game thread.
    static void RegisterNestedSource(const std::string& key, NestedSource source);

    /// Builds the template's one root object, with its whole tree, below `parent` (null: a root of
    /// the active scene), and returns it. Objects are built inactive, their fields loaded and
    /// references resolved, then the root takes its authored active flag, so Awake and OnEnable run
    /// once everything is in place. The caller hands the tree to its injection container
    /// (DiContainer::InjectHierarchy). Throws DataFileException naming the file and the field; the
    /// partly built tree is then destroyed.
    SceneObject* Instantiate(Transform* parent = nullptr) const;
    /// Builds every root object of a scene file, in order (see Instantiate).
    std::vector<SceneObject*> InstantiateAll(Transform* parent = nullptr) const;

    /// The file this template was read from, as errors name it.
    const std::string& file() const noexcept { return _file; }
    /// The parsed file.
    const nlohmann::json& json() const noexcept { return _json; }

    /// The tree of `root` in this format, every object and component with a local id (1, 2, ... in
    /// walk order: an object, its components, then its children); references to objects outside the
    /// tree are written as null.
    static nlohmann::json Dump(const SceneObject& root);

private:
    std::vector<SceneObject*> Build(Transform* parent, bool single) const;

    nlohmann::json _json;
    std::string _file;
};

} // namespace engine
