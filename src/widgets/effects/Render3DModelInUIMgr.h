#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {
class Animator;
class Camera;
class Template;
}  // namespace engine

namespace widgets {

/// A model, and a camera of its own that draws it into a texture for a `RawImage` to show.
class ModelInUIInfo {
public:
    ModelInUIInfo(std::string name, engine::Ref<engine::Node> model, engine::Vec3 localPosition,
                  engine::Ref<engine::Node> parent);

    void TriggerAnim(std::string_view trigger);
    void Destroy();

    engine::Ref<engine::Node> GO;
    std::shared_ptr<engine::RenderTexture> RenderTexture;

private:
    std::string _name;
    engine::Ref<engine::Node> _modelGO;
    engine::Ref<engine::Camera> _cam;
    engine::Ref<engine::Animator> _anim;
};

/// Keeps the models that the interface shows, by name, far enough apart that no camera sees another's.
class Render3DModelInUIMgr {
public:
    static constexpr float PosXInterval = 50;
    static constexpr std::string_view PrefabTemplateResourcePath = "Actors/Actor2001";

    static Render3DModelInUIMgr& Instance() { return engine::The<Render3DModelInUIMgr>(); }
    Render3DModelInUIMgr();

    /// A new name gets a copy of `model`, or of the default model when there is none.
    std::shared_ptr<ModelInUIInfo> GetModelInUIInfo(const std::string& name, engine::Ref<engine::Node> model = {});
    void Clear();

private:
    std::map<std::string, std::shared_ptr<ModelInUIInfo>> _uiModelInfoDict;
    engine::Ref<engine::Node> _rootGo;
    int _curCnt = 0;
    std::shared_ptr<engine::Template> _prefabTemplate;
};

}  // namespace widgets
