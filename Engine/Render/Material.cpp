/*
 * Copies a material; the texture pointer is copied, so both share one texture.
 */
#include "Engine/Render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->assetPath.clear();
    return copy;
}

} // namespace engine
