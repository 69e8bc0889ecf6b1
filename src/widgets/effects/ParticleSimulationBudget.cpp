/*
 * Shares a limited slice of each frame among many particle systems. A controller pauses its system
 * and registers a shared record of it with the single manager, then refreshes its priority in
 * OnUpdate. In OnLateUpdate the manager copies those priorities into the records, advances the
 * forced systems, and then the others in order of priority until the time is spent. The records
 * belong to both sides, so a system goes on after its controller is destroyed, and leaves the list
 * once a step finds it gone.
 */
#include "widgets/effects/ParticleSimulationBudget.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scenery/ParticleSystem.h"
#include "host/base/ScriptLog.h"

namespace widgets::ParticleSimulationBudget {

using namespace engine;

namespace {

using Manager = ParticleSimulationBudgetManager;

struct LiveManager {
    Ref<Manager> instance;
};

}  // namespace

void ParticleSystemController::Describe(TypeBuilder<ParticleSystemController>& type) {
    type.Base<Component>()
        .Field("_priorityPreset", &ParticleSystemController::_priorityPreset)
        .Field("_basePriority", &ParticleSystemController::_basePriority)
        .Field("_distanceFactor", &ParticleSystemController::_distanceFactor)
        .Field("_maxParticles", &ParticleSystemController::_maxParticles);
}

float ManagedSystem::RequiredSimulationTime() const {
    // Subtracted as doubles and narrowed afterwards, so that a small gap survives late in a long
    // session. Before the first step `_lastSimulatedTime` is 0, and the result is the whole of
    // Now().
    return static_cast<float>(The<Time>().Now() - _lastSimulatedTime);
}

bool ManagedSystem::Simulate(float deltaTime) {
    // Nothing to advance counts as success, so a record is not dropped while game time stands
    // still. This comes before the test for a missing system, which is then noticed at the next
    // positive step.
    if (deltaTime <= 0)
        return true;
    if (!_ps)
        return false;
    _ps->Simulate(deltaTime);
    _lastSimulatedTime = The<Time>().Now();
    return true;
}

void ParticleSystemController::OnWake() {
    _managed->controller = this;
    _managed->_ps = Owner().Get<ParticleSystem>();
    _renderer = Owner().Get<SceneryRenderer>();
    if (_managed->_ps)
        _managed->_ps->maxParticles = _maxParticles;
}

void ParticleSystemController::OnStart() {
    Manager::CreateInstanceIfNeeded();
    // Instance() is used at once, which relies on the manager's OnWake having run while its
    // component was added.
    Manager::Instance()->RegisterSystem(*this);
    if (_managed->_ps)
        _managed->_ps->Pause();
}

void ParticleSystemController::OnDestroy() {
    // From now on the manager finds no controller to copy from, so the record needs the final
    // values. It stays registered on purpose.
    _managed->preset = _priorityPreset;
    _managed->priority = CalculatedPriority;
}

void ParticleSystemController::OnUpdate() {
    // Visibility goes first, since the priority is scaled by it. Without a renderer `_isVisible`
    // stays false.
    UpdateVisibility();
    CalculatePriority();
}

float ParticleSystemController::RequiredSimulationTime() const {
    return _managed->RequiredSimulationTime();
}

void ParticleSystemController::UpdateVisibility() {
    if (_renderer)
        _isVisible = _renderer->IsVisible();
}

void ParticleSystemController::CalculatePriority() {
    constexpr float OutOfViewShare = 0.3f;
    if (_priorityPreset == ParticlePriorityPreset::ForceUpdate) {
        CalculatedPriority = std::numeric_limits<float>::max();
        return;
    }
    // The logarithm lets urgency grow ever more slowly with the time missed. With the default
    // factors and Normal, 1 second missed gives 0.693, and a distance of 10 gives 1 / (0.1 * 100 +
    // 1) = 0.091. The priority is then 1 + 0.063 = 1.063 in view, and 0.319 out of view.
    const float urgency =
        std::log1p(RequiredSimulationTime()) * (_priorityPreset == ParticlePriorityPreset::High ? 2.0f : 1.0f);
    const Ref<Camera> camera = Camera::Main();
    const Vec3 way = camera ? Owner().Position() - camera->Owner().Position() : Vec3();
    const float nearness = 1 / (0.1f * glm::dot(way, way) + 1);
    CalculatedPriority = (_basePriority + urgency * nearness * _distanceFactor) * (_isVisible ? 1 : OutOfViewShare);
    if (std::isnan(CalculatedPriority))  // which could not be sorted
        CalculatedPriority = 0;
}

void ParticleSystemController::Simulate(float deltaTime) {
    if (!_managed->Simulate(deltaTime))
        Unregister();
}

void ParticleSystemController::Destroy() {
    host::CLuaFunction::Log("销毁粒子系统");
    Unregister();
}

void ParticleSystemController::Unregister() {
    if (const Ref<Manager> manager = Manager::Instance())
        manager->UnregisterSystem(*this);
}

void ParticleSimulationBudgetManager::Describe(TypeBuilder<Manager>& type) {
    type.Base<Component>().Field("_maxFrameBudgetMS", &Manager::_maxFrameBudgetMS);
}

Ref<Manager> ParticleSimulationBudgetManager::Instance() {
    return The<LiveManager>().instance;
}

void ParticleSimulationBudgetManager::CreateInstanceIfNeeded() {
    if (!Instance())
        Node::Create("ParticleSimulationBudgetManager")->Add<Manager>();
}

void ParticleSimulationBudgetManager::OnWake() {
    // A second manager removes its whole node and must return before it replaces the live one.
    if (Instance())
        return Destroy(Owner());
    The<LiveManager>().instance = this;
    _mainCamera = Camera::Main();
}

void ParticleSimulationBudgetManager::RegisterSystem(ParticleSystemController& controller) {
    // A record is listed once at most, or a forced system would advance twice in a frame.
    if (std::ranges::find(_managedSystems, controller._managed) == _managedSystems.end())
        _managedSystems.push_back(controller._managed);
}

void ParticleSimulationBudgetManager::UnregisterSystem(const ParticleSystemController& controller) {
    std::erase(_managedSystems, controller._managed);
}

void ParticleSimulationBudgetManager::Simulate(const std::shared_ptr<ManagedSystem>& system, float deltaTime) {
    // The caller walks `_forced` or `_normal`, so erasing from `_managedSystems` here upsets
    // neither its loop nor the `system` reference.
    if (!system->Simulate(deltaTime))
        std::erase(_managedSystems, system);
}

void ParticleSimulationBudgetManager::OnLateUpdate() {
    if (!_mainCamera)
        return;
    _forced.clear();
    _normal.clear();
    for (const std::shared_ptr<ManagedSystem>& system : _managedSystems) {
        if (const Ref<ParticleSystemController> controller = system->controller) {
            system->preset = controller->CurrentPreset();
            system->priority = controller->CalculatedPriority;
        }
        (system->preset == ParticlePriorityPreset::ForceUpdate ? _forced : _normal).push_back(system);
    }
    std::ranges::sort(_normal, std::greater(), [](const auto& system) { return system->priority; });

    // The clock starts here, after the sorting, and the forced systems below use up the same
    // budget.
    const auto isSpent = [this, start = stopwatch()] {
        return std::chrono::duration<float, std::milli>(stopwatch() - start).count() >= _maxFrameBudgetMS;
    };
    for (const std::shared_ptr<ManagedSystem>& system : _forced)
        Simulate(system, The<Time>().UnscaledDelta());
    // When the forced systems have used it all, the others wait, and the count of the last frame
    // that reached them is kept.
    if (isSpent())
        return;
    _updatedNormalParticles = 0;
    for (const std::shared_ptr<ManagedSystem>& system : _normal) {
        Simulate(system, system->RequiredSimulationTime());
        ++_updatedNormalParticles;
        // Tested after a step, so at least one system advances once this loop is reached, and the
        // last step may overrun the budget.
        if (isSpent())
            break;
    }
}

}  // namespace widgets::ParticleSimulationBudget
