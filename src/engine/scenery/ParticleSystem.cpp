/*
 * Simulates particles in the space of their node and draws them as squares turned to the camera. A
 * step ages the present particles, drops those past their lifetime, emits the ones that came due
 * and then rebuilds the bounds from the positions. The renderer finds the system on its own node,
 * reads its particles and bounds, and takes both to the world when it draws.
 */
#include "engine/scenery/ParticleSystem.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

/// Evenly among those within `spread` degrees of the y axis.
Vec3 RandomDirection(float spread) {
    Random& random = The<Random>();
    // Drawing the height evenly, not the angle, spreads the directions evenly over the cap of the
    // sphere. A spread of 25 gives heights from about 0.906 to 1, and 180 gives the whole sphere.
    const float up = random.Range(std::cos(spread * DegreesToRadians), 1.0f);
    const float across = std::sqrt(Clamp01(1 - up * up));
    const float turn = random.Range(0.0f, 2 * Pi);
    return {across * std::cos(turn), up, across * std::sin(turn)};
}

}  // namespace

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Base<Component>()
        .Field("startColor", &ParticleSystem::startColor)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("rate", &ParticleSystem::rate)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("speed", &ParticleSystem::speed)
        .Field("spread", &ParticleSystem::spread)
        .Field("size", &ParticleSystem::size)
        .Field("gravity", &ParticleSystem::gravity);
}

template <class F>
void ParticleSystem::ForFamily(F act) {
    Owner().Visit(Search::All, [&](Node& node) {
        if (const Ref<ParticleSystem> system = node.Get<ParticleSystem>())
            act(*system);
    });
}

void ParticleSystem::Play() {
    ForFamily([](ParticleSystem& system) { system._paused = false; });
}

void ParticleSystem::Pause() {
    ForFamily([](ParticleSystem& system) { system._paused = true; });
}

void ParticleSystem::Simulate(float seconds) {
    ForFamily([seconds](ParticleSystem& system) { system.Advance(seconds); });
}

// `_paused` is left as it is, so a paused system is still paused when it is enabled again.
void ParticleSystem::OnDisable() {
    _particles.clear();
    _bounds = {Vec3(), Vec3()};
    _owed = 0;
}

void ParticleSystem::OnUpdate() {
    if (!_paused)
        Advance(The<Time>().Delta());
}

void ParticleSystem::Advance(float seconds) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!IsActiveAndEnabled() || !(seconds > 0))
        return;
    for (Particle& particle : _particles)
        Age(particle, seconds);
    // Erasing keeps the order of the rest, and newcomers are appended, which keeps the oldest
    // first.
    std::erase_if(_particles, [this](const Particle& particle) { return particle.age >= lifetime; });
    // What was born earlier than a lifetime ago would be gone by now.
    if (rate > 0 && lifetime > 0)
        Emit(std::min(seconds, lifetime));

    // Starts as a point at the node's origin, so the node is inside even when there are no
    // particles.
    _bounds = {Vec3(), Vec3()};
    for (const Particle& particle : _particles)
        _bounds.Include(particle.position);
}

void ParticleSystem::Emit(float seconds) {
    const double due = _owed + static_cast<double>(rate) * seconds;
    // Negative when `maxParticles` was lowered below the present count. Nothing is born then, and
    // the surplus dies of age.
    const int room = std::max(maxParticles, 0) - static_cast<int>(_particles.size());
    for (int born = 0, count = std::min(FloorToInt(due), room); born < count; ++born) {
        Particle& particle = _particles.emplace_back(Particle{{}, RandomDirection(spread) * speed, startColor});
        Age(particle, static_cast<float>((due - born - 1) / rate));
    }
    // Carries over the fraction alone. Particles that found no room are dropped, so they do not
    // burst out later.
    _owed = due - std::floor(due);
}

void ParticleSystem::Age(Particle& particle, float seconds) const {
    // Exact under constant gravity, so one long step ends where many short ones do. From rest with
    // gravity -10, two steps of 1 second move by -5 and -15, and one of 2 seconds by -20. The
    // position goes first because it needs the velocity from before the step.
    particle.position += (particle.velocity + gravity * (seconds / 2)) * seconds;
    particle.velocity += gravity * seconds;
    particle.age += seconds;
}

void ParticleRenderer::Describe(TypeBuilder<ParticleRenderer>& type) {
    type.Base<SceneryRenderer>().Field("sprite", &ParticleRenderer::sprite);
}

const ParticleSystem* ParticleRenderer::FindSystem() const {
    if (!_system)
        _system = Owner().Get<ParticleSystem>();
    return _system.Get();
}

float ParticleRenderer::HalfSize() const {
    // The length of the matrix's first column is the node's scale along x, which is applied to
    // both sides of the square. Needs `_system` to have been found.
    return std::abs(_system->size) * glm::length(Owner().LocalToWorld()[0]) / 2;
}

Bounds ParticleRenderer::WorldBounds() const {
    if (!FindSystem())
        return {};
    const Bounds centers = _system->LocalBounds().Transformed(Owner().LocalToWorld());
    // The bounds hold only the centres. A square turned to any angle reaches half its diagonal
    // from there, so a half size of 0.1 adds about 0.141.
    const float reach = HalfSize() * std::numbers::sqrt2_v<float>;
    return {centers.min - reach, centers.max + reach};
}

// Uses `_system` without a lookup: the scenery asks for `WorldBounds` earlier in the same pass,
// and that finds it.
void ParticleRenderer::Draw(DrawList& list, const DrawList::State& state, const Camera& camera) const {
    const Vec3 right = camera.Owner().Rotation() * Vec3(HalfSize(), 0, 0);
    const Vec3 up = camera.Owner().Rotation() * Vec3(0, HalfSize(), 0);
    const Rect uv = sprite ? sprite->OuterUv() : Rect{0, 0, 1, 1};
    for (const ParticleSystem::Particle& particle : _system->Particles()) {
        const Vec3 at = Owner().ToWorld(particle.position);
        // The fade is slow at first: at half its lifetime a particle still has three quarters of
        // its alpha.
        const float spent = InverseLerp(0, _system->lifetime, particle.age);
        AddQuad(list, state, {at - right - up, at - right + up, at + right + up, at + right - up}, uv,
                particle.color.WithAlpha(particle.color.a * (1 - spent * spent)));
    }
}

}  // namespace engine
