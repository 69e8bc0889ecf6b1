#include "host/startup/FrameworkHelpers.h"

#include "engine/net/Web.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "framework/resources/Resources.h"
#include "host/base/ScriptLog.h"
#include "host/script/CLuaTableBehaviour.h"

namespace host {

using namespace engine;
using namespace framework;

namespace {

Value Instantiate(const std::shared_ptr<Asset>& asset) {
    const auto original = std::dynamic_pointer_cast<Template>(asset);
    return original ? original->Create() : nullptr;
}

void Release(Ref<Resources> resources, const std::shared_ptr<Asset>& asset, const Value& instance) {
    if (resources)
        resources->UnloadAsset(asset);
    Destroy(instance.AsObject());
}

}  // namespace

void CustomEntityHelper::OnStart() {
    m_ResourceComponent = FindService<Resources>();
}

Value CustomEntityHelper::InstantiateEntity(const std::shared_ptr<Asset>& asset) {
    return Instantiate(asset);
}

Ref<Entity> CustomEntityHelper::CreateEntity(const Value& instance, EntityGroup& group, const Value&) {
    const Ref<Node> node = instance.AsObject<Node>();
    if (!node)
        return nullptr;
    node->SetParent(group.Owner(), true);
    return node->GetOrAdd<Entity>();
}

void CustomEntityHelper::ReleaseEntity(const std::shared_ptr<Asset>& asset, const Value& instance) {
    Release(m_ResourceComponent, asset, instance);
}

void CustomUIFormHelper::OnStart() {
    m_ResourceComponent = FindService<Resources>();
}

Value CustomUIFormHelper::InstantiateUIForm(const std::shared_ptr<Asset>& asset) {
    return Instantiate(asset);
}

Ref<Form> CustomUIFormHelper::CreateUIForm(const Value& instance, FormGroup& group, const Value&) {
    const Ref<Node> node = instance.AsObject<Node>();
    if (!node)
        return nullptr;
    node->SetParent(group.helper->Owner());
    node->SetLocalScale(1);
    node->GetOrAdd<CUIBase>();
    // A new canvas is an overlay that takes the pointer, and a new scaler expands against the reference size.
    const Ref<Canvas> canvas = node->GetOrAdd<Canvas>();
    node->GetOrAdd<CanvasScaler>();
    canvas->Fit();
    return node->GetOrAdd<Form>();
}

void CustomUIFormHelper::ReleaseUIForm(const std::shared_ptr<Asset>& asset, const Value& instance) {
    Release(m_ResourceComponent, asset, instance);
}

void CustomLogHelper::Log(Severity level, const std::string& message) {
    switch (level) {
        case Severity::Debug:
        case Severity::Info: return CLuaFunction::Log(message);
        case Severity::Warning: return CLuaFunction::LogWarning(message);
        case Severity::Error: return CLuaFunction::LogError(message);
        case Severity::Fatal: throw Error(message);
    }
}

void WebRequestAgentHelperCustom::Request(const std::string& address, const Value&) {
    Send(WebRequest(address));
}

void WebRequestAgentHelperCustom::Request(const std::string& address, const std::string& postData, const Value&) {
    Send(WebRequest::Post(address, postData, "application/json"));
}

void WebRequestAgentHelperCustom::Dispose() {
    if (!std::exchange(_disposed, true))
        Reset();
}

void WebRequestAgentHelperCustom::Send(WebRequest request) {
    if (!onComplete || !onError)
        return;
    Reset();
    request.longestAnswer = WebRequest::LongestForScripts;
    _request = StartRoutine(Await(std::move(request)));
}

Routine WebRequestAgentHelperCustom::Await(WebRequest request) {
    const WebResponse response = co_await Fetch(std::move(request));
    const auto handler = response.Succeeded() ? onComplete : onError;
    handler(response.Succeeded() ? response.body : response.error);
}

}  // namespace host
