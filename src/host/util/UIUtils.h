#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {
enum class ColorFormat;
class Camera;
class Canvas;
class Image;
class RawImage;
class Sprite;
class Texture;
}  // namespace engine

namespace host {

using TextureCallback = std::function<void(std::shared_ptr<engine::Texture>)>;

/// What the scripts use to arrange UI objects, take screenshots, resample textures and reach the clipboard.
class UIUtils {
public:
    static engine::Ref<engine::Node> CreateGameObject(engine::Ref<engine::Node> parent, std::optional<std::string> name,
                                                      engine::Vec3 localPosition, engine::Vec3 localEuler);
    /// The same with a component, which it returns.
    template <class T>
    static engine::Ref<T> CreateGameObject(engine::Ref<engine::Node> parent, std::optional<std::string> name,
                                           engine::Vec3 localPosition, engine::Vec3 localEuler) {
        return CreateGameObject(parent, name.value_or(engine::TypeOf<T>().name), localPosition, localEuler)
            ->template Add<T>();
    }

    /// Puts a rectangle under a parent, with the offsets of `model`, or with none.
    static void AttachAndReset(engine::Node& node, engine::Ref<engine::Node> parent, engine::Ref<engine::Node> model);
    static void DestroyChildren(engine::Node& parent);
    static void SetAllChildrenActive(engine::Node& parent, bool active);
    /// The node and its children, but not theirs.
    static void SetAllChildrenLayer(engine::Node& node, int layer);
    static void SetActive(engine::Ref<engine::Node> node, bool active);
    static engine::Ref<engine::Image> AddImage(engine::Node& node, std::shared_ptr<engine::Sprite> sprite);
    static engine::Rect GetRectInCanvas(engine::Canvas& canvas, engine::Node& rectangle);
    static engine::Vec2 ScreenPointToLocalPoint(engine::Canvas& canvas, engine::Vec2 screenPoint);

    static std::shared_ptr<engine::Sprite> TextureToSprite(std::shared_ptr<engine::Texture> texture);
    static std::shared_ptr<engine::Texture> ScaleTextureBilinear(const engine::Texture& texture, float factor);
    static std::shared_ptr<engine::Texture> SizeTextureBilinear(const engine::Texture& texture, engine::Vec2 size);
    static std::shared_ptr<engine::Texture> RotateTexture(const engine::Texture& texture, float degrees);
    /// Lets the camera draw into the image, through a render texture of that format, smoothed with four samples.
    static void GetCameraRawImage(engine::Ref<engine::RawImage> image, engine::Ref<engine::Camera> camera,
                                  int depthBits, engine::ColorFormat format);
    static std::shared_ptr<engine::Texture> PrintScreen(engine::Rect area, engine::Vec2 destination);
    /// At the end of this frame. An all-zero area is the whole screen.
    static void PrintScreenNextFrame(engine::Component& host, TextureCallback callback, engine::Rect area,
                                     engine::Vec2 destination);

    static engine::Vec2 AngleToVector2D(float degrees);
    /// In degrees; negative when `to` lies anticlockwise of `from`.
    static float VectorAngle(engine::Vec2 from, engine::Vec2 to);

    static void CopyStr(const std::string& text);
    static std::string GetCopyStr();
    static void CopyWord(const std::string& text) { CopyStr(text); }
};

/// Captures a part of the screen at the end of the frame.
class CScreenShot : public engine::Component {
public:
    void ScreenShot(engine::Rect area, TextureCallback callback);
};

}  // namespace host
