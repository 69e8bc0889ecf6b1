#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scenery/SceneryRenderer.h"

namespace engine {

/// Sends out particles along its node's y axis while it is enabled. They live in the node's space.
class ParticleSystem final : public Component {
public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        Color color;
        float age = 0;
    };

    static void Describe(TypeBuilder<ParticleSystem>& type);

    /// These three also reach the systems of the nodes below.
    void Play();
    void Pause();
    /// Advances by hand, paused or not, in one step that costs no more for being long.
    void Simulate(float seconds);

    /// The oldest first.
    std::span<const Particle> Particles() const { return _particles; }
    /// Around the node and the particles.
    const Bounds& LocalBounds() const { return _bounds; }

    void OnDisable() override;
    void OnUpdate() override;

    Color startColor;
    int maxParticles = 1000;
    float rate = 10;  ///< particles a second
    float lifetime = 1;
    float speed = 1;
    float spread = 25;  ///< the greatest angle from the axis
    float size = 0.2f;
    Vec3 gravity;

private:
    template <class F>
    void ForFamily(F act);
    void Advance(float seconds);
    void Emit(float seconds);
    void Age(Particle& particle, float seconds) const;

    std::vector<Particle> _particles;
    Bounds _bounds{Vec3(), Vec3()};
    double _owed = 0;  ///< the fraction of the next particle that is due already
    bool _paused = false;
};

/// Draws the particles of its node's system as squares that face the camera and fade with age.
class ParticleRenderer final : public SceneryRenderer {
public:
    static void Describe(TypeBuilder<ParticleRenderer>& type);

    Bounds WorldBounds() const override;

    std::shared_ptr<Sprite> sprite;

private:
    const ParticleSystem* FindSystem() const;
    float HalfSize() const;
    const Texture* MainTexture() const override { return sprite ? sprite->texture.get() : nullptr; }
    void Draw(DrawList& list, const DrawList::State& state, const Camera& camera) const override;

    mutable Ref<ParticleSystem> _system;
};

}  // namespace engine
