#pragma once
#include <cstdint>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"

namespace engine {

/// A particle effect played on demand: Play() emits a burst of camera-facing square quads from
/// the object's position, each with its own direction, that fly at `startSpeed`, fall with
/// `gravity`, shrink toward `endSize` and fade from `startColor` to `endColor` over `lifetime`
/// seconds of scaled time, then vanish. Drawn unlit and blended by the scene renderer.
/// Simulated in the per-frame update. Game thread.
class ParticleSystem final : public Behaviour {
    ENGINE_COMPONENT(ParticleSystem)
public:
    /// One live particle, in world space.
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    /// Emits a new burst of `burstCount` particles (live ones go on).
    void Play();
    /// Removes every live particle at once.
    void Stop();
    /// Whether some particle is alive.
    bool isPlaying() const noexcept { return !_particles.empty(); }
    /// The live particles.
    const std::vector<Particle>& particles() const noexcept { return _particles; }
    /// Colour of a particle (start to end colour over its life).
    Color ColorOf(const Particle& particle) const;
    /// Edge length in world units of a particle (start to end size over its life).
    float SizeOf(const Particle& particle) const;

    /// Particles per burst (24 by default), >= 0.
    int burstCount = 24;
    /// Seconds a particle lives (0.6 by default), > 0.
    float lifetime = 0.6f;
    /// World units per second at emission (4 by default).
    float startSpeed = 4.0f;
    /// Downward acceleration in world units per second squared (9.81 by default).
    float gravity = 9.81f;
    /// Edge lengths at birth and at death (0.25 and 0.05 by default).
    float startSize = 0.25f;
    float endSize = 0.05f;
    /// Colours at birth and at death (opaque orange-white to transparent red by default).
    Color startColor{1.0f, 0.85f, 0.4f, 1.0f};
    Color endColor{1.0f, 0.2f, 0.1f, 0.0f};
    /// Share of the burst's directions spread over the whole sphere (1) or held to the object's
    /// up axis (0); 1 by default.
    float spread = 1.0f;

    void Update() override;
    void VisitFields(FieldVisitor& visitor) override;

private:
    float Random01();

    std::vector<Particle> _particles;
    std::uint32_t _seed = 0x9e3779b9u;
};

} // namespace engine
