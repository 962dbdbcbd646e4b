/*
 * Simulates bursts of particles on the CPU. Play appends particles with randomised direction,
 * speed and lifetime; Update ages and moves them and drops the expired ones. ColorOf and SizeOf
 * derive the look from age over lifetime, so neither is stored per particle.
 */
#include "Engine/Render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"

namespace engine {

float ParticleSystem::Random01() {
    // xorshift32: cheap, and each effect stays reproducible in tests.
    _seed ^= _seed << 13;
    _seed ^= _seed >> 17;
    _seed ^= _seed << 5;
    // Keeps 24 bits, which a float holds exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(_seed & 0xffffff) / static_cast<float>(0x1000000);
}

void ParticleSystem::Play() {
    const Vector3 origin = transform().position();
    const Vector3 up = transform().up();
    const int count = std::max(0, burstCount);
    // The floor keeps particle lifetimes above zero, since ColorOf and SizeOf divide by them.
    const float life = std::max(lifetime, 1e-3f);
    for (int i = 0; i < count; ++i) {
        // A uniform direction on the sphere, pulled toward `up` as spread falls.
        const float z = 2.0f * Random01() - 1.0f;
        const float angle = 6.2831853f * Random01();
        // Radius of the unit sphere's circle at height z; a uniform z with a uniform angle covers
        // the sphere evenly.
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        Vector3 direction(r * std::cos(angle), z, r * std::sin(angle));
        direction = (direction * spread + up * (1.0f - spread)).normalized();
        Particle p;
        p.position = origin;
        // Speed varies from 60% to 100%: a startSpeed of 4 gives 2.4 to 4.
        p.velocity = direction * (startSpeed * (0.6f + 0.4f * Random01()));
        p.lifetime = life * (0.8f + 0.2f * Random01());
        _particles.push_back(p);
    }
}

void ParticleSystem::Stop() { _particles.clear(); }

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    if (dt <= 0.0f || _particles.empty()) return;
    for (Particle& p : _particles) {
        p.age += dt;
        // Velocity changes before position, so the step already uses the new speed.
        p.velocity.y -= gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    // Expired particles go in the same update that ages them, so survivors have age below
    // lifetime.
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     _particles.end());
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    return Color::Lerp(startColor, endColor, particle.age / particle.lifetime);
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    return startSize + (endSize - startSize) * t;
}

void ParticleSystem::VisitFields(FieldVisitor& visitor) {
    Field(visitor, "burstCount", burstCount);
    Field(visitor, "lifetime", lifetime);
    Field(visitor, "startSpeed", startSpeed);
    Field(visitor, "gravity", gravity);
    Field(visitor, "startSize", startSize);
    Field(visitor, "endSize", endSize);
    Field(visitor, "startColor", startColor);
    Field(visitor, "endColor", endColor);
    Field(visitor, "spread", spread);
}

} // namespace engine
