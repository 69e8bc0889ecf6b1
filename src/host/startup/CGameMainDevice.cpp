/*
 * Carries out the controller's work on the screen and the Android system: orientation, render
 * scale, screenshots, installed packages and the OpenGL version. What must wait for the end of the
 * frame runs in a routine, so `ScreenHorizontal` and `ScreenShotByRect` return before their work
 * is complete. The Android calls name Java methods and fields as text and set out from an
 * activity.
 */
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/device/Android.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "framework/services/Core.h"
#include "host/startup/CGameMain.h"

namespace host {

using namespace engine;

namespace {

constexpr Screen::Rotations Landscape{.portrait = false, .landscapeLeft = true, .landscapeRight = true};

Routine RotateFreely() {
    co_await EndOfFrame();
    Screen& screen = The<Screen>();
    if (screen.GetOrientation() != Orientation::LandscapeLeft)  // the scripts have changed their mind meanwhile
        co_return;
    screen.autoRotation = Landscape;
    screen.SetOrientation(Orientation::AutoRotation);
}

Routine SaveScreenshot(Rect rect, std::string path, int quality) {
    co_await EndOfFrame();
    const std::shared_ptr<Texture> picture =
        The<Renderer>().Capture()->Crop(ToInt(rect.x), ToInt(rect.y), ToInt(rect.width), ToInt(rect.height));
    // A PNG keeps the alpha channel, so whatever alpha the frame has left behind would make the
    // picture see-through.
    for (Color32& pixel : picture->EditPixels())
        pixel.a = 255;
    // `quality` matters to a JPEG alone and is brought into range: 0 becomes 1, and 150 becomes
    // 100.
    ReplaceFile(path, path.ends_with(".png") ? picture->EncodePng() : picture->EncodeJpeg(Clamp(quality, 1, 100)),
                The<Environment>().dataFolder);
}

}  // namespace

// Works in two steps: the fixed orientation turns the screen out of portrait now, and at the end
// of the frame `RotateFreely` allows both landscape sides. A call of `ScreenVertital` in between
// wins, because the routine then finds another orientation and leaves it.
void CGameMain::ScreenHorizontal() {
    The<Screen>().autoRotation = Landscape;
    The<Screen>().SetOrientation(Orientation::LandscapeLeft);
    StartRoutine(RotateFreely());
}

void CGameMain::ScreenVertital() {
    The<Screen>().autoRotation = {.portrait = true};
    The<Screen>().SetOrientation(Orientation::Portrait);
}

void CGameMain::SetRenderScale(float scale) {
    if (!renderPipelineAsset)
        throw Error("There are no render settings");
    renderPipelineAsset->SetRenderScale(scale);
}

void CGameMain::ScreenShotByRect(Rect rect, std::string path, int quality) {
    StartRoutine(SaveScreenshot(rect, std::move(path), quality));
}

// Needs an exact match of the package name. For apps that target Android 11 or later the system
// lists only the packages visible to them, so false can also mean that the package is hidden.
bool CGameMain::CanHaveSomeOneApp(std::string_view apkName) const {
    const auto packages = AndroidObject::Activity()->Fetch("getPackageManager")->Fetch("getInstalledPackages", {0});
    for (std::int64_t i = 0, count = packages->Call("size").AsInteger(); i < count; ++i)
        if (packages->Fetch("get", {i})->Field("packageName").AsString() == apkName)
            return true;
    return false;
}

void CGameMain::OpenPackage(const std::string& pkgName, std::shared_ptr<AndroidObject> activity) const {
    if (!activity)
        activity = AndroidObject::Activity();
    // Android answers null for a package that is not installed or has nothing to launch; then
    // nothing happens.
    if (const auto intent = activity->Fetch("getPackageManager")->CallForObject("getLaunchIntentForPackage", {pkgName}))
        activity->Call("startActivity", {intent});
}

std::string CGameMain::GetOpenGL() const {
    try {
        const auto manager =
            AndroidObject::Activity()->Fetch("getApplication")->Fetch("getSystemService", {"activity"});
        const Value version = manager->Fetch("getDeviceConfigurationInfo")->Field("reqGlEsVersion");
        // The version holds the major number in its upper 16 bits and the minor in its lower: 3.2
        // is 0x00030002, which gives "30002".
        return AndroidObject::Class("java.lang.Integer")->Call("toString", {version, 16}).AsString();
    } catch (const std::exception& error) {
        framework::WriteInfo(", GetOpenGL, Exception: {}", error.what());
        return "0";
    }
}

void CGameMain::SafeAreaDataCallBack(const std::string& message) {
    framework::WriteInfo("获取安全区域成功：{}", message);
    safeDataMessage = message;
}

}  // namespace host
