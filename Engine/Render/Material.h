#pragma once
#include <memory>
#include <string>

#include "Engine/Core/Asset.h"
#include "Engine/Math/Color.h"
#include "Engine/Render/Texture.h"

namespace engine {

/// How a surface is drawn: a shader name, its base colour, an optional texture and whether the
/// light shades it. Held by std::shared_ptr and shared between renderers unless a renderer asks
/// for its own copies (Renderer::materials()). The renderer batches draws by material, so
/// objects that share one material (not equal copies) are drawn together. Game thread.
class Material : public Asset {
public:
    /// Main (base) colour (opaque white by default); multiplies the texture. Alpha below 1 draws
    /// the surface blended over what lies behind it.
    Color color = Color::white();
    /// Name of the shader the drawing back end uses ("Standard" by default; "Unlit" draws as
    /// `unlit` does).
    std::string shader = "Standard";
    /// Texture sampled with the mesh's first texture coordinates, times `color`; null: `color`
    /// alone. A texture that failed to load is Texture::Placeholder().
    std::shared_ptr<Texture> mainTexture;
    /// Drawn at its colour whatever the light and shadow (blades, effects): the emissive look.
    bool unlit = false;
    /// Light the surface gives off itself, added to the lit colour (black: none).
    Color emission = Color::black();

    /// A copy with the same name, colour, shader, texture and flags and no asset path.
    std::shared_ptr<Material> Clone() const;
};

} // namespace engine
