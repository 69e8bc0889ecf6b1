#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class ParticleSystem;
class SceneryRenderer;
}  // namespace engine

namespace widgets::ParticleSimulationBudget {

enum class ParticlePriorityPreset { ForceUpdate, High, Normal };
constexpr std::string_view EnumNames(ParticlePriorityPreset) {
    return "ForceUpdate High Normal";
}

class ParticleSystemController;

/// What the manager keeps of a controller: enough to go on advancing its particle system, with the last priority that
/// the controller computed, once the controller itself is destroyed.
struct ManagedSystem {
    engine::Ref<ParticleSystemController> controller;
    engine::Ref<engine::ParticleSystem> _ps;
    ParticlePriorityPreset preset = ParticlePriorityPreset::Normal;
    float priority = 0;
    double _lastSimulatedTime = 0;

    float RequiredSimulationTime() const;
    /// False when the particle system is gone.
    bool Simulate(float deltaTime);
};

/// Hands the particle system of its node over to the manager, and tells each frame how urgent its next step is.
class ParticleSystemController final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ParticleSystemController>& type);

    ParticlePriorityPreset PriorityPreset() const { return _priorityPreset; }
    ParticlePriorityPreset CurrentPreset() const { return _priorityPreset; }
    /// The game time that the system has missed.
    float RequiredSimulationTime() const;

    void Simulate(float deltaTime);
    void UpdateVisibility();
    /// It grows with the time missed, and shrinks with distance and out of view.
    void CalculatePriority();
    /// Only leaves the manager's list.
    void Destroy();

    void OnWake() override;
    void OnStart() override;
    void OnUpdate() override;
    /// The manager goes on with the particle system, at the priority last computed.
    void OnDestroy() override;

    float CalculatedPriority = 0;

private:
    friend class ParticleSimulationBudgetManager;

    void Unregister();

    ParticlePriorityPreset _priorityPreset = ParticlePriorityPreset::Normal;
    float _basePriority = 1;
    float _distanceFactor = 1;
    int _maxParticles = 10;
    engine::Ref<engine::SceneryRenderer> _renderer;
    bool _isVisible = false;
    std::shared_ptr<ManagedSystem> _managed = std::make_shared<ManagedSystem>();
};

/// Advances the controlled particle systems, the most urgent first, until the frame's budget of real time is spent.
/// One that is passed over catches up later, in a single step. Forced systems always advance, and by real time.
class ParticleSimulationBudgetManager final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ParticleSimulationBudgetManager>& type);
    static engine::Ref<ParticleSimulationBudgetManager> Instance();
    static void CreateInstanceIfNeeded();

    void RegisterSystem(ParticleSystemController& controller);
    void UnregisterSystem(const ParticleSystemController& controller);
    std::size_t SystemCount() const { return _managedSystems.size(); }
    /// As it was when the manager woke. Without one nothing advances.
    engine::Ref<engine::Camera> MainCamera() const { return _mainCamera; }
    int UpdatedNormalParticles() const { return _updatedNormalParticles; }

    void OnWake() override;
    void OnLateUpdate() override;

    /// Tests put their own in its place.
    std::function<std::chrono::steady_clock::time_point()> stopwatch = std::chrono::steady_clock::now;

private:
    float _maxFrameBudgetMS = 2.5f;
    void Simulate(const std::shared_ptr<ManagedSystem>& system, float deltaTime);

    std::vector<std::shared_ptr<ManagedSystem>> _managedSystems;
    engine::Ref<engine::Camera> _mainCamera;
    int _updatedNormalParticles = 0;
    // This frame's copies of the list, which a controller may leave during its turn.
    std::vector<std::shared_ptr<ManagedSystem>> _forced;
    std::vector<std::shared_ptr<ManagedSystem>> _normal;
};

}  // namespace widgets::ParticleSimulationBudget
