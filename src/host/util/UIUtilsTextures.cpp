#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RawImage.h"
#include "host/util/LogUtils.h"
#include "host/util/UIUtils.h"
#include "host/util/WaitForUtils.h"

namespace host {
namespace {

using namespace engine;

template <class F>
std::shared_ptr<Texture> Paint(int width, int height, F colorAt) {
    auto texture = std::make_shared<Texture>(width, height);
    auto pixel = texture->EditPixels().begin();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *pixel++ = colorAt(x, y);
    return texture;
}

/// `step` is how many source pixels lie between two of the result.
std::shared_ptr<Texture> Resample(const Texture& source, Vec2 size, Vec2 step) {
    return Paint(CeilToInt(size.x), CeilToInt(size.y), [&](int x, int y) {
        const Vec2 at = Vec2(x, y) * step;
        const int left = std::min(FloorToInt(at.x), source.Width() - 1);
        const int bottom = std::min(FloorToInt(at.y), source.Height() - 1);
        const Vec2 share = at - Vec2(left, bottom);
        const auto row = [&](int line) {
            return Lerp(source.Pixel(left, line).ToColor(), source.Pixel(left + 1, line).ToColor(), share.x);
        };
        return Lerp(row(bottom), row(bottom + 1), share.y);
    });
}

Routine CaptureAtEndOfFrame(Rect area, Vec2 destination, TextureCallback callback) {
    co_await WaitForUtils::WaitFrame();
    const std::shared_ptr<Texture> picture = UIUtils::PrintScreen(area, destination);
    if (callback)
        callback(picture);
}

}  // namespace

std::shared_ptr<Sprite> UIUtils::TextureToSprite(std::shared_ptr<Texture> texture) {
    if (!texture)
        return nullptr;
    std::shared_ptr<Sprite> sprite = Sprite::Create(std::move(texture));
    sprite->pivot = {};
    return sprite;
}

std::shared_ptr<Texture> UIUtils::ScaleTextureBilinear(const Texture& texture, float factor) {
    return Resample(texture, texture.Size() * factor, Vec2(1 / factor));
}

std::shared_ptr<Texture> UIUtils::SizeTextureBilinear(const Texture& texture, Vec2 size) {
    return Resample(texture, size, texture.Size() / size);
}

std::shared_ptr<Texture> UIUtils::RotateTexture(const Texture& texture, float degrees) {
    const float c = std::cos(degrees / 57.295776f);
    const float s = std::sin(degrees / 57.295776f);
    const Vec2 middle = Vec2i(texture.Width(), texture.Height()) / 2;
    return Paint(texture.Width(), texture.Height(), [&](int x, int y) {
        const Vec2 d = Vec2(x, y) - middle;
        const int column = ToInt(s * d.y + c * d.x + middle.x);
        const int row = ToInt(c * d.y - s * d.x + middle.y);
        const bool inside = column >= 0 && column < texture.Width() && row >= 0 && row < texture.Height();
        return inside ? texture.Pixel(column, row) : Color32(Color::Clear());
    });
}

void UIUtils::GetCameraRawImage(Ref<RawImage> image, Ref<Camera> camera, int depthBits, ColorFormat format) {
    constexpr int Samples = 4;
    if (!image || !camera)
        return LogUtils::Log("RowImage或Camera不存在！", true);
    const Vec2 size = image->Owner().Size();
    camera->target = std::make_shared<RenderTexture>(ToInt(size.x), ToInt(size.y), depthBits, format, Samples);
    camera->target->filter = FilterMode::Bilinear;
    image->SetTexture(camera->target);
}

std::shared_ptr<Texture> UIUtils::PrintScreen(Rect area, Vec2 destination) {
    const std::shared_ptr<Texture> screen = The<Renderer>().Capture();
    return Paint(ToInt(area.width), ToInt(area.height), [&](int x, int y) {
        const Vec2 inArea = Vec2(x, y) - glm::trunc(destination);
        const Vec2 onScreen = inArea + glm::trunc(area.Min());
        const bool read = Rect::Between({}, area.Size()).Contains(inArea) && The<Screen>().Bounds().Contains(onScreen);
        Color32 color = read ? screen->Pixel(ToInt(onScreen.x), ToInt(onScreen.y)) : Color32(Color::Black());
        color.a = 255;
        return color;
    });
}

void UIUtils::PrintScreenNextFrame(Component& host, TextureCallback callback, Rect area, Vec2 destination) {
    host.StartRoutine(
        CaptureAtEndOfFrame(area == Rect() ? The<Screen>().Bounds() : area, destination, std::move(callback)));
}

void CScreenShot::ScreenShot(Rect area, TextureCallback callback) {
    StartRoutine(CaptureAtEndOfFrame(area, {}, std::move(callback)));
}

}  // namespace host
