/*
 * Builds small off-screen stages, each a holder node with a camera, a render texture and a cloned
 * model, and keeps them by name. The manager sets the holders side by side under one root node
 * that outlives scene changes.
 */
#include "widgets/effects/Render3DModelInUIMgr.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/render/Camera.h"
#include "engine/scene/Template.h"

namespace widgets {

using namespace engine;

// The node takes its name before `name` is moved into `_name`, so the body must read `_name`.
ModelInUIInfo::ModelInUIInfo(std::string name, Ref<Node> model, Vec3 localPosition, Ref<Node> parent)
    : GO(Node::Create(name, parent)),
      RenderTexture(std::make_shared<engine::RenderTexture>(256, 256, 16)),
      _name(std::move(name)),
      _cam(GO->Add<Camera>()) {
    GO->SetLocalPosition(localPosition);
    RenderTexture->name = _name;
    _cam->main = false;
    _cam->background = Color::Clear();
    _cam->nearPlane = 0.3f;
    _cam->farPlane = 1000;
    _cam->orthographic = true;
    _cam->orthographicSize = 0.5f;
    _cam->target = RenderTexture;
    // Without a model the stage still has its camera and texture, and TriggerAnim does nothing.
    if (!model)
        return;

    _modelGO = model->Clone(GO);
    _modelGO->SetLocalScale(1);
    // Measured from the holder, or all the models would stand in front of the first one's camera.
    if (const Ref<Camera> main = Camera::Main()) {
        _modelGO->SetLocalPosition(main->Owner().Position());
        _modelGO->SetLocalRotation(main->Owner().Rotation());
    }
    _anim = _modelGO->GetInChildren<Animator>();
}

void ModelInUIInfo::TriggerAnim(std::string_view trigger) {
    if (_anim)
        _anim->SetTrigger(trigger);
}

void ModelInUIInfo::Destroy() {
    // Gives up only this object's share of the texture. The model and the camera go with the
    // holder node.
    RenderTexture.reset();
    engine::Destroy(GO);
}

Render3DModelInUIMgr::Render3DModelInUIMgr()
    : _rootGo(Node::Create("Render3DModelInUIMgr")),
      _prefabTemplate(The<Assets>().Find<Template>(PrefabTemplateResourcePath)) {
    _rootGo->KeepAcrossScenes();
}

std::shared_ptr<ModelInUIInfo> Render3DModelInUIMgr::GetModelInUIInfo(const std::string& name, Ref<Node> model) {
    // A known name returns its existing stage, even when another model is passed.
    if (const auto known = _uiModelInfoDict.find(name); known != _uiModelInfoDict.end())
        return known->second;
    if (!model && _prefabTemplate)
        model = _prefabTemplate->Root();
    // The first three stages stand at x 0, 50 and 100.
    const Vec3 place(PosXInterval * static_cast<float>(_curCnt++), 0, 0);
    return _uiModelInfoDict[name] = std::make_shared<ModelInUIInfo>(name, model, place, _rootGo);
}

void Render3DModelInUIMgr::Clear() {
    _curCnt = 0;
    // The map is emptied before the stages are destroyed. A caller that still holds one is left
    // with a null RenderTexture.
    for (const auto& [name, info] : std::exchange(_uiModelInfoDict, {}))
        info->Destroy();
}

}  // namespace widgets
