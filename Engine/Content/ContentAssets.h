#pragma once
#include <memory>
#include <string>

#include "Engine/Render/Material.h"

namespace engine {

/// Makes authored content loadable by path: registers the AssetDatabase loaders for models
/// ("Models/Player"), their parts by name ("Models/Player#PlayerBody" for a mesh, material or
/// clip), textures ("Textures/StageTiles", a PNG) and material files ("Materials/CutFace", JSON:
/// {"color": [r, g, b, a], "shader": "Standard", "texture": "Textures/...", "unlit": false,
/// "emission": [r, g, b, a]}); the template source {"model": "Models/Player"}, which builds the
/// model's node hierarchy inside a template; and the render components templates name
/// (MeshFilter, MeshRenderer, SkinnedMeshRenderer) with the ComponentRegistry when nothing has
/// registered them yet. Start-up, game thread; calling again does no harm.
struct ContentAssets {
    static void Register();
    /// The material file at `assetPath` (without ".json"); throws DataFileException naming the
    /// file and the field.
    static std::shared_ptr<Material> LoadMaterialFile(const std::string& assetPath);
};

} // namespace engine
