#include "Engine/UI/Image.h"

#include "Engine/Core/FieldVisitor.h"
// Only the type is needed here (to name the asset by path); drawing lives in the renderer.
#include "Engine/Render/Texture.h"

namespace engine {

void Image::VisitFields(FieldVisitor& visitor) {
    Graphic::VisitFields(visitor);
    Field(visitor, "texture", _texture);
}

} // namespace engine
