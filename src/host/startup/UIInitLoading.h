#pragma once

#include <functional>
#include <string>

#include "host/base/MonoSingleton.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine
namespace widgets {
class RichText;
}

namespace host {

/// The loading screen. The launch fills its bar to 40 %, and the scripts do the rest.
class UIInitLoading final : public MonoSingleton<UIInitLoading> {
public:
    static void Describe(engine::TypeBuilder<UIInitLoading>& type);

    /// A fraction of 1 or more changes nothing.
    void UpdateProgress(float fraction, std::string_view text);
    void SetCanvasOrder(int order);
    void SetVisible(bool visible) { Owner().SetActive(visible); }
    bool IsVisible() const { return IsAlive() && Owner().IsActiveSelf(); }
    void HideSelf() { SetVisible(false); }
    void DestroySelf() { engine::Destroy(Owner()); }
    engine::Ref<engine::Node> GetSceneObject() const { return Owner(); }
    /// Wipes the saved data and quits, unless the click missed the link.
    void OnClean(const std::string& link);

    void OnWake() override { instance().Init(); }
    void OnStart() override;

    engine::Ref<engine::Image> imgProgress;
    engine::Ref<engine::Text> txtProgress;
    engine::Ref<engine::Node> progress;
    engine::Ref<widgets::RichText> txtClean;
    engine::Ref<engine::Canvas> canvas;
};

/// Calls back one second after it is shown.
class UISplash final : public engine::Component {
public:
    void Show(std::function<void()> onClosed);
    void OnClose();

private:
    std::function<void()> callback;
};

/// A button that opens the address of the application's package, the setting `AppPackageUrl`, in the browser.
class UIAppUpgrade final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIAppUpgrade>& type);

    void OnStart() override;

    engine::Ref<engine::Button> upgradeBtn;
};

}  // namespace host
