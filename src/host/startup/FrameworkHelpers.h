#pragma once

#include "framework/services/Core.h"
#include "framework/services/Entities.h"
#include "framework/services/Forms.h"
#include "framework/services/Sounds.h"
#include "framework/services/Transfers.h"

namespace engine {
struct WebRequest;
}
namespace framework {
class Resources;
}

/// The game's own choices, which the start scene plugs into the framework's services by type name.
namespace host {

class CustomEntityHelper final : public framework::EntityHelper {
public:
    engine::Value InstantiateEntity(const std::shared_ptr<engine::Asset>& asset) override;
    engine::Ref<framework::Entity> CreateEntity(const engine::Value& instance, framework::EntityGroup& group,
                                                const engine::Value& userData) override;
    void ReleaseEntity(const std::shared_ptr<engine::Asset>& asset, const engine::Value& instance) override;

    void OnStart() override;

private:
    engine::Ref<framework::Resources> m_ResourceComponent;
};

/// Gives each form what it lacks of a script-table base and a canvas that is scaled against 1080 x 2400.
class CustomUIFormHelper final : public framework::FormHelper {
public:
    engine::Value InstantiateUIForm(const std::shared_ptr<engine::Asset>& asset) override;
    engine::Ref<framework::Form> CreateUIForm(const engine::Value& instance, framework::FormGroup& group,
                                              const engine::Value& userData) override;
    void ReleaseUIForm(const std::shared_ptr<engine::Asset>& asset, const engine::Value& instance) override;

    void OnStart() override;

private:
    engine::Ref<framework::Resources> m_ResourceComponent;
};

class CustomUIGroupHelper final : public framework::FormGroupHelper {
public:
    /// Each form sorts its own canvas.
    void SetDepth(int) override {}
};

class CustomSoundGroupHelper final : public framework::SoundGroupHelper {};

/// Sends the framework's log to the script log. A fatal message is thrown.
class CustomLogHelper final : public framework::LogHelper {
public:
    void Log(framework::Severity level, const std::string& message) override;
};

/// Posts as JSON. A request does nothing unless both handlers are set.
class WebRequestAgentHelperCustom final : public framework::WebAgentHelper {
public:
    void Request(const std::string& address, const engine::Value& userData) override;
    void Request(const std::string& address, const std::string& postData, const engine::Value& userData) override;
    void Reset() override { _request.Stop(); }
    void Dispose();

private:
    void Send(engine::WebRequest request);
    engine::Routine Await(engine::WebRequest request);

    engine::RoutineHandle _request;
    bool _disposed = false;
};

}  // namespace host
