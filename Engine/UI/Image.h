#pragma once
#include <memory>

#include "Engine/UI/Graphic.h"

namespace engine {

class Texture;

/// A picture filling the rectangle of its object: `texture` (null: a plain rectangle) tinted by
/// `color` (times the effective opacity of its canvas groups). Drawing belongs to the renderer.
/// Game thread.
class Image final : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    void VisitFields(FieldVisitor& visitor) override;

    /// The picture (shared asset); null draws the rectangle in `color`.
    const std::shared_ptr<Texture>& texture() const noexcept { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }

private:
    std::shared_ptr<Texture> _texture;
};

} // namespace engine
