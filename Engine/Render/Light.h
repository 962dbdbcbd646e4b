#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"

namespace engine {

/// The scene's directional light: it shines along its object's +z, from infinitely far, with a
/// shadow map, plus an ambient term that lights every surface evenly. The renderer uses the first
/// enabled light on an active object; without one it uses a default light from above and in
/// front. Game thread.
class Light final : public Behaviour {
    ENGINE_COMPONENT(Light)
public:
    /// Colour of the light (white by default).
    const Color& color() const noexcept { return _color; }
    void SetColor(const Color& color) { _color = color; }
    /// Brightness factor on `color` (1 by default), >= 0.
    float intensity() const noexcept { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    /// Whether the light casts shadows (true by default).
    bool shadows() const noexcept { return _shadows; }
    void SetShadows(bool on) { _shadows = on; }
    /// How dark shadows are: 0 none, 1 no direct light at all (0.75 by default).
    float shadowStrength() const noexcept { return _shadowStrength; }
    void SetShadowStrength(float strength) { _shadowStrength = strength; }
    /// Light reaching every surface from all around (a grey-blue by default).
    const Color& ambient() const noexcept { return _ambient; }
    void SetAmbient(const Color& color) { _ambient = color; }

    /// The world direction the light travels in (its object's forward).
    Vector3 direction() const;

    void VisitFields(FieldVisitor& visitor) override;

private:
    Color _color = Color::white();
    float _intensity = 1.0f;
    bool _shadows = true;
    float _shadowStrength = 0.75f;
    Color _ambient{0.38f, 0.40f, 0.46f, 1.0f};
};

} // namespace engine
