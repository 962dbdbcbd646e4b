#pragma once
#include <memory>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Math/Matrix4x4.h"
#include "Engine/Render/Material.h"

namespace engine {

/// Base of the components that draw something: the material list and the world-space box that
/// visibility is decided on. Entry k of the material list draws sub-mesh k. Game thread.
class Renderer : public Behaviour {
public:
    /// The material list as authored, possibly shared with other renderers; entries may be null.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const noexcept { return _materials; }
    /// Replaces the material list; the renderer's own copies, if any, are let go.
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// The first material of the list, or null when the list is empty.
    std::shared_ptr<Material> sharedMaterial() const;
    /// This renderer's own copies of its materials: the first call (and the first after
    /// SetSharedMaterials) clones each entry as its name + " (Instance)" (null entries stay null)
    /// and makes the copies this renderer's material list; later calls return that list.
    const std::vector<std::shared_ptr<Material>>& materials();
    /// Makes `materials` this renderer's own list: materials() returns it without copying.
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);

    /// World-space axis-aligned box around what this renderer draws.
    virtual Bounds bounds() const = 0;
    /// Whether some enabled camera of the current runtime has `bounds()` in its view frustum, and
    /// this renderer is enabled on an active object. A conservative box-against-planes test on the
    /// CPU, so headless runs answer it too.
    bool isVisible() const;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    Renderer() = default;
    /// The world-space box around `localBounds` carried by the affine `localToWorld`.
    static Bounds TransformBounds(const Bounds& localBounds, const Matrix4x4& localToWorld);

private:
    std::vector<std::shared_ptr<Material>> _materials;
    bool _ownMaterials = false;
};

} // namespace engine
