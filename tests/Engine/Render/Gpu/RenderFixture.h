#pragma once
#include <memory>
#include <string>

#include "Engine/Core/SceneObject.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/OffscreenContext.h"
#include "Engine/Render/SceneRenderer.h"
#include "Engine/Render/Texture.h"
#include "Support/RuntimeFixture.h"

namespace render_tests {

/// An 8-bit pixel read back from a frame.
struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
    int brightness() const { return r + g + b; }
};

/// A box of `size` centred on the origin: 24 vertices (flat normals), faces outward.
std::shared_ptr<engine::Mesh> BoxMesh(engine::Vector3 size = engine::Vector3::one());
/// A flat square of `size` x `size` in the xz plane facing +y.
std::shared_ptr<engine::Mesh> FloorMesh(float size);
/// A material of `color`, lit unless `unlit`.
std::shared_ptr<engine::Material> Colored(engine::Color color, bool unlit = false);

/// A render test: a runtime, an offscreen context of 160 x 240 pixels (portrait) and a renderer.
/// The screen size follows the context, so cameras keep its aspect.
class RenderTest : public testing_support::RuntimeTest {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 240;

    RenderTest();
    ~RenderTest() override;

    /// A camera tagged "MainCamera" at `position` looking at `target`.
    engine::Camera* MainCamera(engine::Vector3 position, engine::Vector3 target);
    /// A root object with a MeshFilter of `mesh` and a MeshRenderer with `materials`.
    engine::SceneObject* MeshObject(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                    std::vector<std::shared_ptr<engine::Material>> materials,
                                    engine::Vector3 position = engine::Vector3::zero());
    /// Draws one frame and reads it back; with VORTANE_RENDER_OUT set, also writes it there as
    /// `<test name>-<label>.png` for a person to look at.
    std::shared_ptr<engine::Texture> Draw(const std::string& label = "frame");
    /// The frame's pixel at column x, row y (row 0 at the top).
    static Pixel At(const engine::Texture& frame, int x, int y);
    /// Where the main camera shows the world point `world`: (column, row from the top).
    engine::Vector2 ToPixel(engine::Vector3 world) const;
    /// The pixel showing `world`.
    static Pixel AtWorld(const engine::Texture& frame, const RenderTest& test, engine::Vector3 world);
    /// Number of pixels within `tolerance` (per channel, 0-255) of `color`.
    static int CountNear(const engine::Texture& frame, engine::Color color, int tolerance = 12);

    std::unique_ptr<engine::OffscreenContext> context;
    std::unique_ptr<engine::SceneRenderer> renderer;
    engine::Camera* camera = nullptr;
};

} // namespace render_tests
