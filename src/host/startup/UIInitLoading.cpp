/*
 * Runs the screens around the launch: a loading bar with a link that wipes the saved data, a
 * splash that reports back after a delay, and an upgrade button. Their nodes come from the
 * described fields, and clicks and the timer lead into the handlers here.
 */
#include "host/startup/UIInitLoading.h"

#include "engine/device/Device.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "host/util/FileOperations.h"
#include "host/util/WXPlayerPrefs.h"
#include "widgets/ui/RichText.h"

namespace host {

using namespace engine;

void UIInitLoading::Describe(TypeBuilder<UIInitLoading>& type) {
    type.Base<Component>()
        .Field("imgProgress", &UIInitLoading::imgProgress)
        .Field("txtProgress", &UIInitLoading::txtProgress)
        .Field("progress", &UIInitLoading::progress)
        .Field("txtClean", &UIInitLoading::txtClean)
        .Field("canvas", &UIInitLoading::canvas);
}

void UIInitLoading::OnStart() {
    if (txtClean)
        txtClean->onHrefClick().Add<&UIInitLoading::OnClean>(this);
}

void UIInitLoading::UpdateProgress(float fraction, std::string_view text) {
    // Written as a negation so that a NaN is turned away too.
    if (!(fraction < 1) || !progress)
        return;
    progress->SetActive(true);
    if (imgProgress)
        imgProgress->SetFillAmount(fraction);
    // A fraction of 0.256 is shown as "(25.60%)" after the text.
    if (txtProgress)
        txtProgress->SetText(fmt::format("{}({:.2f}%)", text, fraction * 100));
}

void UIInitLoading::SetCanvasOrder(int order) {
    if (canvas)
        canvas->SetSortingOrder(order);
}

void UIInitLoading::OnClean(const std::string& link) {
    if (link.empty())
        return;
    // Quitting comes last, after both the files and the preferences are gone.
    CLuaFunction::ClearFolder(The<Environment>().PersistentFolder());
    WXPlayerPrefs::DeleteAll();
    Engine::Current().Quit();
}

void UISplash::Show(std::function<void()> onClosed) {
    callback = std::move(onClosed);
    Tween::After(*this, 1, [this] { OnClose(); });
}

void UISplash::OnClose() {
    // Calls a copy, so the callback may replace `callback` or destroy this component while it
    // runs.
    if (const std::function<void()> call = callback)
        call();
}

void UIAppUpgrade::Describe(TypeBuilder<UIAppUpgrade>& type) {
    type.Base<Component>().Field("upgradeBtn", &UIAppUpgrade::upgradeBtn);
}

void UIAppUpgrade::OnStart() {
    // The address is looked up at the click, so a setting that changes after the start still
    // counts.
    upgradeBtn->onClick.Add(this, [] { The<Device>().OpenUrl(The<Environment>().settings["AppPackageUrl"].ToText()); });
}

}  // namespace host
