#pragma once
#include <memory>
#include <string>

#include "Engine/Core/Asset.h"
#include "Engine/Math/Color.h"

namespace engine {

/// How a surface is drawn: a shader name and its main colour. Held by std::shared_ptr and shared
/// between renderers unless a renderer asks for its own copies (Renderer::materials()). Game thread.
class Material : public Asset {
public:
    /// Main colour (opaque white by default).
    Color color = Color::white();
    /// Name of the shader the drawing back end uses ("Standard" by default).
    std::string shader = "Standard";

    /// A copy with the same name, colour and shader and no asset path.
    std::shared_ptr<Material> Clone() const;
};

} // namespace engine
