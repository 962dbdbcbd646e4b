/*
 * Connects asset types to the code that loads them. A path with '#' is split by ModelOf into a
 * model and a part name; the model comes through the AssetDatabase, and Part looks the name up in
 * it. The loading code throws on failure, and Logged wraps it so that the log gets the reason and
 * the database gets null. Register puts all of this in place and has to run before content is
 * loaded by path.
 */
#include "Engine/Content/ContentAssets.h"

#include <mutex>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Content/GltfLoader.h"
#include "Engine/Core/ComponentRegistry.h"
#include "Engine/Core/JsonFieldReader.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Resources.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/SceneTemplate.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "Engine/Render/Texture.h"

namespace engine {
namespace {

// "Models/Player#Run" -> the model "Models/Player" and the part "Run".
std::shared_ptr<Model> ModelOf(const std::string& path, std::string& part) {
    // Splits at the first '#'. A path without one, or with nothing after it such as
    // "Models/Player#", is refused.
    const auto hash = path.find('#');
    if (hash == std::string::npos || hash + 1 >= path.size())
        throw DataFileException(path, "", "expected '<model path>#<name>'");
    part = path.substr(hash + 1);
    auto model = AssetDatabase::Load<Model>(path.substr(0, hash));
    if (!model) throw DataFileException(path.substr(0, hash), "", "the model cannot be loaded");
    return model;
}

// `find` points to one of Model's lookup methods, from which T is deduced, so this one function
// serves meshes, clips and materials. `what` is only the word used in the error.
template <class T>
std::shared_ptr<Asset> Part(const std::string& path, const char* what, std::shared_ptr<T> (Model::*find)(const std::string&) const) {
    std::string part;
    auto model = ModelOf(path, part);
    auto found = ((*model).*find)(part);
    if (!found) throw DataFileException(path, "", std::string("the model has no ") + what + " named '" + part + "'");
    return found;
}
// The database's contract: a loader that cannot load logs why (naming the file) and answers null.
AssetDatabase::Loader Logged(std::function<std::shared_ptr<Asset>(const std::string&)> load) {
    // The load function is moved into the returned lambda, which outlives this call. Exceptions
    // not derived from std::exception pass through.
    return [load = std::move(load)](const std::string& path) -> std::shared_ptr<Asset> {
        try {
            return load(path);
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
            return nullptr;
        }
    };
}
} // namespace

std::shared_ptr<Material> ContentAssets::LoadMaterialFile(const std::string& assetPath) {
    // Checked before the path is joined to the root, so a path that leaves the assets folder is
    // never opened.
    if (!Resources::IsInsideAssets(assetPath))
        throw DataFileException(assetPath, "", "asset paths are relative and stay inside the assets folder");
    const auto file = Resources::AssetsRoot() / (assetPath + ".json");
    const auto json = JsonFieldReader::ParseFile(file);
    JsonFieldReader fields(json, file.string());
    auto material = std::make_shared<Material>();
    material->name = std::filesystem::path(assetPath).filename().string();
    fields.Visit("color", material->color);
    fields.Visit("emission", material->emission);
    fields.Read("shader", material->shader);
    fields.Read("unlit", material->unlit);
    Field(fields, "texture", material->mainTexture);
    fields.RefuseUnknownFields();
    return material;
}

void ContentAssets::Register() {
    static std::once_flag once;
    // The loaders are registered once per process. The component checks after this block run on
    // each call, so a component that is absent from the registry by then is added, and one
    // registered elsewhere first is kept.
    std::call_once(once, [] {
        AssetDatabase::RegisterLoader<Model>(Logged([](const std::string& path) -> std::shared_ptr<Asset> { return GltfLoader::Load(path); }));
        AssetDatabase::RegisterLoader<Mesh>(Logged([](const std::string& path) { return Part(path, "mesh", &Model::FindMesh); }));
        AssetDatabase::RegisterLoader<AnimationClip>(Logged([](const std::string& path) { return Part(path, "clip", &Model::FindClip); }));
        AssetDatabase::RegisterLoader<Material>(Logged([](const std::string& path) -> std::shared_ptr<Asset> {
            // A '#' picks a material inside a model; any other path names a JSON file of its own.
            if (path.find('#') != std::string::npos) return Part(path, "material", &Model::FindMaterial);
            return LoadMaterialFile(path);
        }));
        AssetDatabase::RegisterLoader<Texture>(Logged([](const std::string& path) -> std::shared_ptr<Asset> {
            if (!Resources::IsInsideAssets(path))
                throw DataFileException(path, "", "asset paths are relative and stay inside the assets folder");
            return Texture::LoadFromFile(Resources::AssetsRoot() / (path + ".png"));
        }));
        SceneTemplate::RegisterNestedSource("model", [](const std::string& path, Transform* parent) -> SceneObject* {
            if (auto model = AssetDatabase::Load<Model>(path)) return model->Instantiate(parent);
            // Reached when the database gave null. This calls the loader directly, outside Logged,
            // so its exception reaches whoever is building the template instead of ending in the
            // log.
            return GltfLoader::Load(path)->Instantiate(parent); // not cached: loading again names why
        });
        SceneTemplate::RegisterLoader();
    });
    if (!ComponentRegistry::Contains("MeshFilter")) ComponentRegistry::Register<MeshFilter>();
    if (!ComponentRegistry::Contains("MeshRenderer")) ComponentRegistry::Register<MeshRenderer>();
    if (!ComponentRegistry::Contains("SkinnedMeshRenderer")) ComponentRegistry::Register<SkinnedMeshRenderer>();
}

} // namespace engine
